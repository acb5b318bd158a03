// The update details dialog, opened from the update page of the running
// configuration dialog in a fresh copy of the demo folder: what it shows of
// the profile's iNOR keys and what OK writes, the push controls, the setup
// interface's last check and part versions (set through the state file with
// tarvo-settings, as an admin does) under the Setiface mutex, the link's
// address, and the proxy button with and without the setup interface.
#include "OneStringPattern.h"
#include "PagesFixture.h"

#include <UpdateDetails.h>
#include <base/kivBase.h>
#include <cfgp/CfgResource.h>
#include <setiface/SetifaceIds.h>
#include <toolkit/HyperLink.h>
#include <win32/Sync.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace {

// StoredKeys returns its values in this order, and the expected lists below rely on it.
const char* const kKeys[] = {"RunningMode", "Progress", "TrayIcon", "AskReboot", "Push", "AddInfo"};

class UpdateDetailsTest : public PagesFixture {
protected:
    void TearDown() override {
        // The link test installs an opener that refers to its own local variables. Those are gone
        // once the test body ends, so the opener is removed here, which also happens after a
        // failed assertion.
        CorvHyperLink::SetUrlOpener({});
        PagesFixture::TearDown();
    }
    // Appends to the demo profile before the dialog reads it.
    void AddProfile(const std::string& text) {
        // The line break in between makes the added text start on its own line, even if the
        // profile does not end with one.
        m_product.WriteProfile(m_product.ReadProfile() + "\n" + text);
    }
    // What the profile file holds now ("<absent>" when the key is not there).
    static std::string Stored(const char* section, const char* key) {
        char sz[MAX_PATH] = "";
        // The call returns 0 when the key was found. The marker keeps a missing key apart from one
        // stored with an empty value, which the tests treat differently.
        return basGetStoredProfileStringA(section, key, sz, sizeof(sz)) == 0 ? std::string(sz)
                                                                             : "<absent>";
    }
    static std::vector<std::string> StoredKeys() {
        std::vector<std::string> v;
        for (const char* key : kKeys)
            v.push_back(Stored("iNOR", key));
        return v;
    }
    // The state file through the admin tool.
    void SetState(const std::string& name, const std::string& value) {
        SRunResult r = RunProgram(BuildProgram("tarvo-settings"),
                                  {"--home", m_product.Home(), "setup", "set", name, value});
        // The tool runs as a process of its own, so its error output is added to the failure
        // message.
        ASSERT_EQ(r.status, 0) << r.err;
    }
    void RemoveSetupInterface() {
        // Only the library goes. The state file stays, and tests use that to show that its values
        // no longer count.
        std::filesystem::remove(m_product.Home() + "/Setup/libsetiface.so");
    }
    // Opens the details dialog from the update page (the driver's side).
    void OpenDetails(CAutomation& am) {
        ShowPage(am, IDD_PAGE_UPDATE);
        ASSERT_TRUE(am.Click(IDC_UPDATE_DETAILS));
        ASSERT_TRUE(am.WaitForDialog(IDD_UPDATEDETAILS)) << "the details did not open";
    }
    // Runs the configuration dialog; driver works in the details dialog,
    // which it leaves with closeDetails; the configuration dialog then ends
    // with configEnd.
    INT_PTR WithDetails(const std::function<void(CAutomation&)>& driver, int closeDetails = IDOK,
                        int configEnd = IDCANCEL) {
        // The settings are loaded once, so a test that calls this in a loop keeps the same data
        // from one dialog to the next.
        if (!m_pData)
            LoadSettings(0x1);
        return RunDialog([&](CAutomation& am) {
            OpenDetails(am);
            driver(am);
            EXPECT_TRUE(am.Click(closeDetails));
            // Both dialogs have OK and Cancel buttons with the same IDs. Without this wait the
            // last click could still reach the details dialog.
            EXPECT_TRUE(am.WaitForDialog(IDD_CONFIG));
            EXPECT_TRUE(am.Click(configEnd));
        });
    }
    // The window of the details dialog now open (from the driver).
    static HWND DetailsWindow(CAutomation& am) {
        CAutoValue<HWND> h = am.WaitForDialog(IDD_UPDATEDETAILS);
        EXPECT_TRUE(h) << h.error;
        return h ? h.value : nullptr;
    }
    // Waits until the details dialog takes input again and its worker is gone.
    static void ExpectBackFromProxy(CAutomation& am, HWND hDetails) {
        // Both conditions are needed, since an enabled window alone does not show that the worker
        // has ended. The window is looked up from its handle on each try, so a dialog that has
        // gone gives a null pointer and the wait goes on.
        EXPECT_TRUE(am.WaitUntil(
            [hDetails] {
                auto* p = dynamic_cast<CUpdateDetails*>(CWnd::FromHandle(hDetails));
                return p != nullptr && p->IsWindowEnabled() && p->m_hProxyWorker == nullptr;
            },
            "the details enabled again and the worker gone"));
    }
    static std::string LastCheck(DWORD dwTime) {
        char sz[MAX_PATH];
        // The time is formatted by the base library's own function, so the expected text does not
        // depend on a format written out here.
        basTime2String(sz, sizeof(sz), dwTime, 0);
        return "Last check for updates: " + std::string(sz);
    }
};

TEST_F(UpdateDetailsTest, WithoutKeysTheDefaultsShowAndOkWritesThemEvenWhenTheDialogIsCancelled) {
    // The demo profile must not have the key already, or the values shown would not be the
    // defaults.
    ASSERT_EQ(Stored("iNOR", "Progress"), "<absent>");
    const INT_PTR result = WithDetails([&](CAutomation& am) {
        EXPECT_TRUE(am.ExpectChecked(IDC_UPDATEDETAILS_NORMAL));
        EXPECT_TRUE(am.ExpectChecked(IDC_UPDATEDETAILS_SILENT, false));
        EXPECT_TRUE(am.ExpectChecked(IDC_UPDATEDETAILS_PROGRESS));
        EXPECT_TRUE(am.ExpectChecked(IDC_UPDATEDETAILS_TRAYICON, false));
        EXPECT_TRUE(am.ExpectChecked(IDC_UPDATEDETAILS_ASKREBOOT));
        EXPECT_TRUE(am.ExpectChecked(IDC_UPDATEDETAILS_PUSH));
        EXPECT_TRUE(am.ExpectChecked(IDC_UPDATEDETAILS_ADDINFO));
        EXPECT_TRUE(am.ExpectEnabled(IDC_UPDATEDETAILS_ADDINFO));
        EXPECT_TRUE(am.ExpectEnabled(IDC_UPDATEDETAILS_LINK));
        EXPECT_TRUE(am.ExpectVisible(IDC_UPDATEDETAILS_PUSHGROUP));
    });
    EXPECT_EQ(result, IDCANCEL);
    // In the order of kKeys: mode Normal, progress on, tray icon off, then reboot question, push
    // and additional information on. These match the boxes checked above.
    EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"Normal", "1", "0", "1", "1", "1"}))
        << "written by OK of the details, kept through Cancel of the configuration dialog";
}

TEST_F(UpdateDetailsTest, AProfileThatCannotBeWrittenKeepsTheDialogOpenAndGetsNoneOfTheKeys) {
    LoadSettings(0x1);
    // Read only: refused for every user, root included.
    ASSERT_EQ(chmod(m_product.ProfilePath().c_str(), 0444), 0);
    WithDetails(
        [&](CAutomation& am) {
            EXPECT_TRUE(am.Click(IDC_UPDATEDETAILS_SILENT));
            // This OK is the one that fails. The details are left later through the IDCANCEL
            // passed to WithDetails.
            EXPECT_TRUE(am.Click(IDOK));
            CAutoValue<std::string> text = am.WaitForMessageBox();
            ASSERT_TRUE(text) << text.error;
            EXPECT_NE(text.value.find("The settings of the update service could not be saved."),
                      std::string::npos)
                << text.value;
            EXPECT_TRUE(am.AnswerMessageBox(IDOK));
            ASSERT_TRUE(am.WaitForDialog(IDD_UPDATEDETAILS)) << "the details stay open";
            EXPECT_TRUE(am.ExpectChecked(IDC_UPDATEDETAILS_SILENT)) << "with what the user chose";
        },
        IDCANCEL);
    // The file is made writable again before the keys are read back.
    ASSERT_EQ(chmod(m_product.ProfilePath().c_str(), 0600), 0);
    // No key may have got through, so a failed save does not leave a mixture of old and new
    // settings.
    for (const char* key : kKeys)
        EXPECT_EQ(Stored("iNOR", key), "<absent>") << key;
}

TEST_F(UpdateDetailsTest, CancelWritesNothing) {
    WithDetails(
        [&](CAutomation& am) {
            EXPECT_TRUE(am.Click(IDC_UPDATEDETAILS_SILENT));
            EXPECT_TRUE(am.Click(IDC_UPDATEDETAILS_TRAYICON));
        },
        IDCANCEL, IDOK);
    // The configuration dialog was ended with OK here, so the Cancel of the details has to be
    // enough to keep the keys out of the profile.
    for (const char* key : kKeys)
        EXPECT_EQ(Stored("iNOR", key), "<absent>") << key;
}

TEST_F(UpdateDetailsTest, RunningModeNormalInAnyCaseElseSilent) {
    struct Case {
        const char* stored;
        int nChecked;
        const char* written;
    };
    // The whole word counts, in any case: "nORMAL" is Normal, but "Normal2" is not. An empty value
    // means Silent, whereas a missing key shows Normal, as the first test expects. OK writes the
    // clean spelling, so "Background" comes back as "Silent".
    const Case kCases[] = {
        {"Normal", IDC_UPDATEDETAILS_NORMAL, "Normal"},
        {"nORMAL", IDC_UPDATEDETAILS_NORMAL, "Normal"},
        {"Silent", IDC_UPDATEDETAILS_SILENT, "Silent"},
        {"Background", IDC_UPDATEDETAILS_SILENT, "Silent"},
        {"Normal2", IDC_UPDATEDETAILS_SILENT, "Silent"},
        {"", IDC_UPDATEDETAILS_SILENT, "Silent"},
    };
    LoadSettings(0x1);
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string("RunningMode=") + c.stored);
        // Written while the libraries are up. The details dialog reads the key when it opens, so
        // no restart is needed between cases.
        ASSERT_EQ(basWriteProfileStringA("iNOR", "RunningMode", c.stored), 0u);
        WithDetails([&](CAutomation& am) {
            EXPECT_TRUE(am.ExpectChecked(c.nChecked));
            // The other button is checked as well, so a state with both or neither selected would
            // fail.
            EXPECT_TRUE(am.ExpectChecked(c.nChecked == IDC_UPDATEDETAILS_NORMAL
                                             ? IDC_UPDATEDETAILS_SILENT
                                             : IDC_UPDATEDETAILS_NORMAL,
                                         false));
        });
        EXPECT_EQ(Stored("iNOR", "RunningMode"), c.written);
    }
}

TEST_F(UpdateDetailsTest, PushEnablesItsControlsAndOkWritesTheBoxesAsShown) {
    AddProfile("[iNOR]\nRunningMode=Silent\nProgress=0\nTrayIcon=7\nAskReboot=0\nPush=1\n"
               "AddInfo=1\n");
    WithDetails([&](CAutomation& am) {
        EXPECT_TRUE(am.ExpectChecked(IDC_UPDATEDETAILS_TRAYICON)) << "any number but 0";
        EXPECT_TRUE(am.Click(IDC_UPDATEDETAILS_PUSH));
        EXPECT_TRUE(am.ExpectEnabled(IDC_UPDATEDETAILS_ADDINFO, false));
        EXPECT_TRUE(am.ExpectEnabled(IDC_UPDATEDETAILS_LINK, false));
        EXPECT_TRUE(am.ExpectChecked(IDC_UPDATEDETAILS_ADDINFO)) << "disabled, not cleared";
        EXPECT_TRUE(am.Click(IDC_UPDATEDETAILS_PUSH));
        EXPECT_TRUE(am.ExpectEnabled(IDC_UPDATEDETAILS_ADDINFO));
        // The box can be clicked only while push is on, so it is cleared between the second and
        // third click on push. The three clicks take push from 1 to 0, to 1 and to 0 again.
        EXPECT_TRUE(am.Click(IDC_UPDATEDETAILS_ADDINFO));
        EXPECT_TRUE(am.Click(IDC_UPDATEDETAILS_PUSH));
    });
    // The tray icon was loaded as 7 and is written as 1, because OK stores the state of the box
    // and not the number it came from.
    EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"Silent", "0", "1", "0", "0", "0"}));
}

TEST_F(UpdateDetailsTest, NoPushGuiHidesThePushControlsAndOkWritesThemAsLoaded) {
    // The two values differ from each other, and Push also differs from its default of 1. OK
    // writing defaults, or one box for both, would show in the profile.
    AddProfile("[iNOR]\nPush=0\nAddInfo=1\n");
    // The switch is in the Common section, not among the iNOR keys.
    ASSERT_EQ(basWriteProfileStringA("Common", "NoPushGui", "1"), 0u);
    WithDetails([&](CAutomation& am) {
        for (int id : {IDC_UPDATEDETAILS_PUSH, IDC_UPDATEDETAILS_ADDINFO, IDC_UPDATEDETAILS_LINK,
                       IDC_UPDATEDETAILS_PUSHGROUP})
            EXPECT_TRUE(am.ExpectVisible(id, false)) << id;
        EXPECT_TRUE(am.ExpectVisible(IDC_UPDATEDETAILS_PROGRESS));
    });
    EXPECT_EQ(Stored("iNOR", "Push"), "0");
    EXPECT_EQ(Stored("iNOR", "AddInfo"), "1");
}

TEST_F(UpdateDetailsTest, TheNewVersionNoteShowsOnlyWhenTheInstalledPartIsOlder) {
    struct Case {
        const char* server;
        const char* installed;
        bool bShown;
    };
    // Equal versions give no note. The last pair uses the largest 32-bit number: compared as
    // signed values it would be -1 against 0, and the note would be missing.
    const Case kCases[] = {
        {"5", "4", true}, {"5", "5", false}, {"5", "6", false}, {"4294967295", "0", true}};
    LoadSettings(0x1);
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.server) + " / " + c.installed);
        // The state file keeps its values between cases, so both versions are set each time.
        SetState("ServerVersion", c.server);
        SetState("InstalledVersion", c.installed);
        WithDetails([&](CAutomation& am) {
            EXPECT_TRUE(am.ExpectVisible(IDC_UPDATEDETAILS_NEWVERSION, c.bShown));
        });
    }
    // Without the setup interface both versions are 0.
    RemoveSetupInterface();
    // The server version is still 4294967295 from the last case, so the state file taken alone
    // would call for the note. It must stay hidden because, without the library, 0 is compared
    // with 0.
    SetState("InstalledVersion", "4");
    WithDetails([&](CAutomation& am) {
        EXPECT_TRUE(am.ExpectVisible(IDC_UPDATEDETAILS_NEWVERSION, false));
    });
}

TEST_F(UpdateDetailsTest, ThePartVersionsAreReadOnlyWhenNoOneElseHoldsTheSetifaceMutex) {
    LoadSettings(0x1);
    RunDialog([&](CAutomation& am) {
        ShowPage(am, IDD_PAGE_UPDATE);
        // This thread holds the mutex while the dialog opens; what the state
        // file says once it is given back is what the dialog must show.
        HANDLE hMutex = CreateMutexA(nullptr, TRUE, "Setiface");
        ASSERT_NE(hMutex, nullptr);
        // Asking for ownership at creation works only when the mutex is new. Had it existed
        // already, this thread would not own it and the test would prove nothing.
        ASSERT_NE(GetLastError(), ERROR_ALREADY_EXISTS);
        EXPECT_TRUE(am.Click(IDC_UPDATE_DETAILS));
        // The versions are set after the click, while the dialog has to wait. A dialog that read
        // them without waiting could miss the 7 and 6 that make the note visible.
        SetState("ServerVersion", "7");
        SetState("InstalledVersion", "6");
        // A mutex can be released only by the thread that owns it, so this happens in the driver,
        // which created it. It comes before the wait for the dialog, which could not finish
        // opening otherwise.
        ReleaseMutex(hMutex);
        CloseHandle(hMutex);
        ASSERT_TRUE(am.WaitForDialog(IDD_UPDATEDETAILS));
        EXPECT_TRUE(am.ExpectVisible(IDC_UPDATEDETAILS_NEWVERSION));
        EXPECT_TRUE(am.Click(IDCANCEL));
        EXPECT_TRUE(am.WaitForDialog(IDD_CONFIG));
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    // And the dialog gave it back: it can be had at once.
    HANDLE hMutex = CreateMutexA(nullptr, FALSE, "Setiface");
    ASSERT_NE(hMutex, nullptr);
    // With a time-out of 0 the wait succeeds only if the mutex is free now. An owner that ended
    // without releasing it would give WAIT_ABANDONED, which also fails here.
    EXPECT_EQ(WaitForSingleObject(hMutex, 0), WAIT_OBJECT_0);
    ReleaseMutex(hMutex);
    CloseHandle(hMutex);
}

TEST_F(UpdateDetailsTest, TheLastCheckIsPutIntoTheTemplatesText) {
    struct Case {
        const char* name;
        const char* value; // null: no setup interface
        DWORD dwShown;
    };
    // The case without the setup interface must stay last, because the removed library is not put
    // back.
    const Case kCases[] = {{"never checked", "0", 0},
                           {"a real time", "1735689600", 1735689600u},
                           {"not a number", "soon", 0},
                           {"no setup interface", nullptr, 0}};
    LoadSettings(0x1);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.value == nullptr) {
            // A real time is stored before the library goes, so the 0 shown must come from the
            // missing interface and not from an empty state.
            SetState("LastCheck", "1735689600");
            RemoveSetupInterface();
        } else if (std::string(c.value) == "soon") {
            // Written straight to the file, replacing its content, so that a value that is not a
            // number gets there without the admin tool.
            std::ofstream(m_product.Home() + "/Setup/setiface.state") << "LastCheck=soon\n";
        } else {
            SetState("LastCheck", c.value);
        }
        WithDetails([&](CAutomation& am) {
            EXPECT_TRUE(am.ExpectText(IDC_UPDATEDETAILS_LASTCHECK, LastCheck(c.dwShown)));
        });
    }
    // The expected texts in the loop come from the same function the test uses to build them, so
    // this line pins one of them to fixed words: time 0 reads "Never".
    EXPECT_EQ(LastCheck(0), "Last check for updates: Never");
}

TEST_F(UpdateDetailsTest, ThePatternTakesTheValueOnceAndNoFormatOfItsOwn) {
    struct Case {
        const char* pattern;
        const char* filled;
    };
    // The first %s takes the value and a later one stays as text. "%%" becomes one percent sign,
    // so "100%% at %s" gives "100% at NOW". Other codes such as %d and %n are copied unchanged, as
    // is a single % at the end.
    const Case kCases[] = {
        {"Last check: %s", "Last check: NOW"},
        {"%s and %s", "NOW and %s"},
        {"100%% at %s", "100% at NOW"},
        {"%d %n %x %s", "%d %n %x NOW"},
        {"no place", "no place"},
        {"ends in %", "ends in %"},
        {"", ""},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(FillOneStringPattern(c.pattern, "NOW"), c.filled) << c.pattern;
}

TEST_F(UpdateDetailsTest, TheLinkLeadsToThePageAddressJoinedToTheHomePage) {
    struct Case {
        const char* home; // null: the default
        const char* page; // null: the default
        const char* opened;
    };
    // The page is resolved against the home page as a relative web address. With home
    // ".../de/start.html" and page "../en/push.html?v=2", the file name is dropped, ".." leaves
    // "de", and ".../en/push.html?v=2" remains. A page with its own scheme and host replaces the
    // home page altogether.
    const Case kCases[] = {
        {nullptr, nullptr, "https://www.example.com/i_idt_112.html"},
        {"https://updates.example.org/product/index.html", nullptr,
         "https://updates.example.org/i_idt_112.html"},
        {"https://www.example.net/de/", "push.html", "https://www.example.net/de/push.html"},
        {"https://www.example.net/de/start.html", "../en/push.html?v=2",
         "https://www.example.net/en/push.html?v=2"},
        {nullptr, "http://push.example.org/info", "http://push.example.org/info"},
    };
    std::mutex lock;
    std::vector<std::string> opened;
    // The opener only records the address and reports success, so no browser starts. The lock is
    // needed because the driver reads the list while the dialog's side may be adding to it.
    CorvHyperLink::SetUrlOpener([&](const std::string& url) {
        std::lock_guard<std::mutex> g(lock);
        opened.push_back(url);
        return true;
    });
    LoadSettings(0x1);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.opened);
        basWriteProfileStringA("UserInterface", "HomePage", c.home);
        basWriteProfileStringA("UserInterface", "UpdateLink", c.page);
        WithDetails(
            [&](CAutomation& am) {
                EXPECT_TRUE(am.Click(IDC_UPDATEDETAILS_LINK));
                // The click may return before the address has been handed over, so the driver
                // waits for it before the dialog is closed.
                EXPECT_TRUE(am.WaitUntil(
                    [&] {
                        std::lock_guard<std::mutex> g(lock);
                        return !opened.empty();
                    },
                    "the link opened"));
            },
            IDCANCEL);
        std::lock_guard<std::mutex> g(lock);
        // Compared with a list of one, so a click that opened the address twice would fail too.
        EXPECT_EQ(opened, std::vector<std::string>{c.opened});
        // Emptied for the next case, whose wait would otherwise be satisfied by this address.
        opened.clear();
    }
}

TEST_F(UpdateDetailsTest, TheProxyButtonDisablesTheDialogUntilTheProxyDialogIsClosed) {
    WithDetails([&](CAutomation& am) {
        // The handle is taken before the button is pressed, while the details dialog is the one in
        // front.
        const HWND hDetails = DetailsWindow(am);
        EXPECT_TRUE(am.Click(IDC_UPDATEDETAILS_PROXY));
        ASSERT_TRUE(am.WaitForDialog(IDD_SETIFACE_PROXY)) << "no proxy dialog";
        // Starts as true, so the check below fails if the question was never put on the UI thread.
        bool bEnabled = true;
        OnUiThread(am, [&] { bEnabled = IsWindowEnabled(hDetails); });
        EXPECT_FALSE(bEnabled) << "the details take no input while the proxy dialog runs";
        EXPECT_TRUE(am.Click(IDCANCEL));
        // Waits for the details to be in front again, then for the worker to end, before
        // WithDetails clicks OK in them.
        ASSERT_TRUE(am.WaitForDialog(IDD_UPDATEDETAILS));
        ExpectBackFromProxy(am, hDetails);
    });
}

TEST_F(UpdateDetailsTest, WithoutTheSetupInterfaceTheProxyButtonDisablesAndEnablesAtOnce) {
    RemoveSetupInterface();
    WithDetails([&](CAutomation& am) {
        const HWND hDetails = DetailsWindow(am);
        bool bDisabledAfterClick = false;
        // The click and the check run in one call on the UI thread. As two separate calls, the
        // event loop could enable the dialog again in between, and the brief disabled state would
        // be missed.
        OnUiThread(am, [&] {
            CWnd* p = CWnd::FromHandle(hDetails);
            ASSERT_NE(p, nullptr);
            CWnd* pButton = p->GetDlgItem(IDC_UPDATEDETAILS_PROXY);
            // SendMessage returns after the handler has run, so the state can be read straight
            // away.
            p->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_UPDATEDETAILS_PROXY, BN_CLICKED),
                           reinterpret_cast<LPARAM>(pButton->GetSafeHwnd()));
            // The worker's message comes through the event loop, after this.
            bDisabledAfterClick = !p->IsWindowEnabled();
        });
        EXPECT_TRUE(bDisabledAfterClick);
        ExpectBackFromProxy(am, hDetails);
        // By now the worker has ended, so a time-out of 0 is enough and the test does not have to
        // sit out a wait for a box that should not come.
        EXPECT_FALSE(am.WaitForMessageBox(0)) << "nothing is shown";
    });
}

} // namespace
