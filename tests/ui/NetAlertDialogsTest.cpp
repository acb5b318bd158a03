// The UI library's dialogs of the alerts page on real widgets, from the
// templates of the product's language modules: the recipient dialog's prompt
// per alert type, the MAPI dialog's masked password, what OK and Cancel leave
// in the caller's texts, and the texts both refuse.
#include "ProductFolder.h"

#include <base/kivBase.h>
#include <framework/Afx.h>
#include <framework/Automation.h>
#include <ui/EnterNetAlert.h>
#include <ui/MAPISettings.h>
#include <ui/UiResource.h>
#include <ui/kivUInt.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Opens the two alert dialogs modally while a driver types and clicks in them, then compares the
// caller's strings with what was typed. The dialogs work on pointers to those strings: OK writes
// the new text through them, Cancel leaves them as they were. Run ties the two sides together,
// starting the driver before the modal loop and collecting its problems afterwards. The last test
// needs no window, because the refusal rules are static functions that return 0 or the ID of a
// message.
class NetAlertDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_product.Ok()) << m_product.Error();
        ASSERT_EQ(basInitLibrary(1), 0u);
        ASSERT_EQ(usiInitLibrary(0), 0u);
        // No resource module of the caller's: the dialogs find their own.
    }
    void TearDown() override {
        // Checks for windows left open while the libraries are still up. They are then released in
        // the reverse order of SetUp.
        EXPECT_EQ(AfxCloseLeftWindows(), "");
        usiFreeLibrary();
        basFreeLibrary();
    }

    // Runs the dialog modally while driver acts on it; its result.
    static INT_PTR Run(CTarvoDlg& dlg, int nTemplate,
                       const std::function<void(CAutomation&)>& driver) {
        // The driver has to be started first, because DoModal does not return until the driver has
        // closed the dialog.
        CDriverHandle h = RunDriver([&](CAutomation& am) {
            ASSERT_TRUE(am.WaitForDialog(nTemplate)) << "the dialog did not open";
            driver(am);
        });
        const INT_PTR result = dlg.DoModal();
        // The driver's lambda refers to this function's arguments, so it must have ended before
        // Run returns.
        h.Join();
        EXPECT_EQ(h.Problems(), "");
        return result;
    }

    CProductFolder m_product;
};

TEST_F(NetAlertDialogsTest, ThePromptSaysWhatTheTypeNeeds) {
    const struct {
        const char* keyword;
        const char* says;
    } cases[] = {
        {"WINPOPUP", "host name"},
        {"MAPI", "desktop's mail system"},
        {"SMTP", "server of the SMTP page"},
        {"smtp", "server of the SMTP page"},
        {"PRNT", "printer queue"},
        {"ICQ", "can no longer be sent"},
        {"Messenger", "can no longer be sent"},
    };
    // "SMTP" and "smtp" must give the same prompt, so the keyword's case does not matter. Types
    // that can no longer be sent still open the dialog and say so.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        std::string text = "before";
        CEnterNetAlert dlg(&text, c.keyword, nullptr);
        const INT_PTR result = Run(dlg, IDD_UI_ENTERNETALERT, [&](CAutomation& am) {
            CAutoValue<std::string> prompt = am.GetText(IDC_UI_ENTERNETALERT_PROMPT);
            ASSERT_TRUE(prompt) << prompt.error;
            EXPECT_NE(prompt.value.find(c.says), std::string::npos) << prompt.value;
            EXPECT_TRUE(am.ExpectText(IDC_UI_ENTERNETALERT_TEXT, "before"));
            // The focus starts in the text field, so the user can type at once.
            CAutoValue<int> focus = am.GetFocusID();
            EXPECT_TRUE(focus && focus.value == IDC_UI_ENTERNETALERT_TEXT);
            EXPECT_TRUE(am.Type(IDC_UI_ENTERNETALERT_TEXT, "changed"));
            EXPECT_TRUE(am.Click(IDCANCEL));
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(text, "before") << "Cancel leaves the text";
    }
    std::string text;
    CEnterNetAlert dlg(&text, "PRNT", nullptr);
    EXPECT_EQ(Run(dlg, IDD_UI_ENTERNETALERT,
                  [](CAutomation& am) {
                      EXPECT_TRUE(am.Type(IDC_UI_ENTERNETALERT_TEXT, "office/duplex"));
                      EXPECT_TRUE(am.Click(IDOK));
                  }),
              IDOK);
    EXPECT_EQ(text, "office/duplex");
}

TEST_F(NetAlertDialogsTest, TheMapiDialogMasksThePasswordAndKeepsCancelledTexts) {
    std::string profile = "Default", password = "old secret";
    {
        // The inner block ends this dialog before a second one is built on the same two strings.
        CMAPISettings dlg(&profile, &password, nullptr);
        Run(dlg, IDD_UI_MAPISETTINGS, [&](CAutomation& am) {
            EXPECT_TRUE(am.ExpectText(IDC_UI_MAPISETTINGS_PROFILE, "Default"));
            EXPECT_TRUE(am.ExpectText(IDC_UI_MAPISETTINGS_PASSWORD, "old secret"));
            DWORD dwStyle = 0;
            // The condition holds only once the edit control was found, so the style tested below
            // comes from a real control and not from the initial 0.
            ASSERT_TRUE(am.WaitUntil(
                [&] {
                    CWnd* pDlg = CWnd::FromHandle(am.WaitForDialog(0, 0).value);
                    CWnd* pEdit = pDlg ? pDlg->GetDlgItem(IDC_UI_MAPISETTINGS_PASSWORD) : nullptr;
                    dwStyle = pEdit ? pEdit->GetStyle() : 0;
                    return pEdit != nullptr;
                },
                "password field"));
            EXPECT_NE(dwStyle & ES_PASSWORD, 0u) << "the password is masked";
            EXPECT_TRUE(am.Type(IDC_UI_MAPISETTINGS_PROFILE, "Other"));
            EXPECT_TRUE(am.Type(IDC_UI_MAPISETTINGS_PASSWORD, "new"));
            EXPECT_TRUE(am.Click(IDCANCEL));
        });
    }
    EXPECT_EQ(profile, "Default");
    EXPECT_EQ(password, "old secret");
    CMAPISettings dlg(&profile, &password, nullptr);
    EXPECT_EQ(Run(dlg, IDD_UI_MAPISETTINGS,
                  [](CAutomation& am) {
                      EXPECT_TRUE(am.Type(IDC_UI_MAPISETTINGS_PROFILE, "Team"));
                      EXPECT_TRUE(am.Type(IDC_UI_MAPISETTINGS_PASSWORD, "p;a&s s"));
                      EXPECT_TRUE(am.Click(IDOK));
                  }),
              IDOK);
    EXPECT_EQ(profile, "Team");
    EXPECT_EQ(password, "p;a&s s") << "a password may hold anything printable";
}

TEST_F(NetAlertDialogsTest, OnlyWhatTheListCannotCarryIsRefused) {
    // sizeof counts the closing null, so the prefix gives 11 and the text gets 32767 - 11 + 1 =
    // 32757 characters. With the 10 characters of "Messenger:" that makes exactly 32767, and one
    // more "x" is refused.
    const std::string longest(32767 - sizeof "Messenger:" + 1, 'x');
    const struct {
        std::string text;
        const char* keyword;
        UINT refusal;
    } recipients[] = {
        {"ops@example.com", "SMTP", 0},
        {"", "SMTP", 0},
        {"not an address", "MAPI", 0},
        {"a:b&c", "WINPOPUP", 0},
        {"Jörg's printer", "PRNT", 0},
        {"a@example.com;b@example.com", "SMTP", IDS_UI_ALERT_SEMICOLON},
        {";", "PRNT", IDS_UI_ALERT_SEMICOLON},
        {"line\nbreak", "SMTP", IDS_UI_ALERT_CONTROL},
        {"tab\there", "PRNT", IDS_UI_ALERT_CONTROL},
        {longest, "Messenger", 0},
        {longest + "x", "Messenger", IDS_UI_ALERT_TOO_LONG},
    };
    // Only semicolons, control characters and excess length are refused. An empty text, a colon,
    // an ampersand, letters outside ASCII and something that is no mail address all pass.
    for (const auto& r : recipients) {
        SCOPED_TRACE(r.text.substr(0, 40));
        EXPECT_EQ(CEnterNetAlert::RefusalOf(r.text, r.keyword), r.refusal);
    }
    // The two fields have different rules: a semicolon or ampersand is refused in the profile but
    // allowed in the password, while control characters are refused in both. The length limit
    // covers both together: a profile of 32753 characters passes with a password of one character
    // and is refused with two.
    const struct {
        std::string profile;
        std::string password;
        UINT refusal;
    } logins[] = {
        {"Default", "", 0},
        {"", "", 0},
        {"Default", "p;a&ss word", 0},
        {"Team&Co", "x", IDS_UI_MAPI_BAD_PROFILE},
        {"Team;Co", "x", IDS_UI_MAPI_BAD_PROFILE},
        {"Default", "two\nlines", IDS_UI_MAPI_CONTROL},
        {"De\rfault", "x", IDS_UI_MAPI_CONTROL},
        {std::string(32767 - 14, 'p'), "x", 0},
        {std::string(32767 - 14, 'p'), "xy", IDS_UI_MAPI_TOO_LONG},
    };
    for (const auto& l : logins) {
        // The profile is cut to 40 characters to keep the trace readable for the very long cases.
        SCOPED_TRACE(l.profile.substr(0, 40) + " / " + l.password);
        EXPECT_EQ(CMAPISettings::RefusalOf(l.profile, l.password), l.refusal);
    }
}

} // namespace
