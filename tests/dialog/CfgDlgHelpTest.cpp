// The help of every page in every shipped language, opened with the dialog's
// Help button: the topic is the page's, titled as its tree item, and it
// speaks of every control the page shows by the text the control bears.
#include "LanguageDialogFixture.h"

#include <CfgPage.h>
#include <DialogChecks.h>
#include <cfgp/CfgResource.h>
#include <framework/QtBridge.h>
#include <ui/HelpWindow.h>
#include <ui/UiResource.h>
#include <ui/kivUInt.h>
#include <win32/ResourceModule.h>

#include <QtCore/QRegularExpression>

namespace {

using CfgDlgHelp = LanguageDialogTest;

// A text as a sentence of the help uses it: no "&", no ":" or "..." at the
// end, one kind of apostrophe and blank, letter case folded.
QString Comparable(const std::string& text) {
    QString s = AfxStripMnemonic(AfxToQString(text));
    s.replace(QChar(0x2019), QLatin1Char('\''));
    s.replace(QChar(0x00A0), QLatin1Char(' '));
    s.replace(QRegularExpression(QStringLiteral("(\\s*:|\\.\\.\\.|\\x{2026})\\s*$")), QString());
    return s.simplified().toCaseFolded();
}

TEST_F(CfgDlgHelp, EveryPageHasATopicThatNamesItAndEachOfItsControls) {
    for (WORD wLanguage : Languages()) {
        RunInLanguage(wLanguage, [&](CAutomation& am, CCfgDlg& dlg) {
            CAutoValue<std::vector<std::string>> items = am.GetTreeItems(IDC_CONFIG_TREE);
            ASSERT_TRUE(items) << items.error;
            for (const std::string& label : items.value) {
                ASSERT_TRUE(am.SelectTreeItem(IDC_CONFIG_TREE, label));
                DWORD dwTopic = 0;
                std::vector<std::string> names;
                char help[64] = {};
                OnUiThread(am, [&] {
                    dwTopic = dlg.m_pCurPage->m_nHelpID;
                    names = ControlNames(dlg.m_pCurPage->GetSafeHwnd());
                    LoadStringA(usiGetLang(), IDS_UI_HELP, help, sizeof help);
                });
                const std::string where =
                    "language " + std::to_string(wLanguage) + ", page \"" + label + "\"";
                ASSERT_TRUE(am.Click(IDC_CONFIG_HELP));
                ASSERT_TRUE(am.WaitUntil([&] { return ui::HelpWindowTopic() == dwTopic; },
                                         "the page's topic"))
                    << where;
                EXPECT_EQ(ui::HelpWindowTitle(), std::string(help) + " - " + label) << where;
                const QString text = Comparable(ui::HelpWindowText());
                for (const std::string& name : names)
                    EXPECT_TRUE(text.contains(Comparable(name)))
                        << where << ": the help does not speak of \"" << name << "\"";
            }
        });
    }
}

} // namespace
