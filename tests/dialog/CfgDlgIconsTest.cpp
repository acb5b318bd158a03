// The icons of the page tree in every shipped language: where the icon theme
// lacks a page's icon, the one drawn instead shows the first letter of the
// page's label in that language.
#include "LanguageDialogFixture.h"

#include <CfgPage.h>
#include <UiImageFactory.h>
#include <cfgp/CfgResource.h>
#include <framework/QtBridge.h>

namespace {

using CfgDlgIcons = LanguageDialogTest;

TEST_F(CfgDlgIcons, DrawnIconsShowTheFirstLetterOfTheLabel) {
    for (WORD wLanguage : Languages()) {
        RunInLanguage(wLanguage, [&](CAutomation& am, CCfgDlg& dlg) {
            OnUiThread(am, [&] {
                CTreeCtrl& tree = dlg.m_tree;
                for (HTREEITEM h = tree.GetRootItem(); h != nullptr;
                     h = tree.GetNextSiblingItem(h)) {
                    const auto* pPage = reinterpret_cast<CCfgPage*>(tree.GetItemData(h));
                    const QString label = AfxToQString(tree.GetItemText(h));
                    ASSERT_FALSE(label.isEmpty());
                    EXPECT_EQ(QString(CUiImageFactory::FallbackLetter(pPage->m_nImage)),
                              label.left(1).toUpper())
                        << "language " << wLanguage << ", page \"" << label.toStdString()
                        << "\", image " << pPage->m_nImage;
                }
            });
        });
    }
}

} // namespace
