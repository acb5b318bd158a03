// The configuration dialog against other processes that write the values it
// manages while it is open:
//  - a dialog held open while another process (tarvo-settings) writes four
//    values the dialog manages, one of which the user then changes: after OK
//    the three keep the other process's values, the fourth is the user's;
//  - a writer racing four dialogs (cfgp-host processes that open the dialog,
//    switch a setting of the flag word the writer also writes, and press OK,
//    over and over) loses none of its writes.
#include "ProductFolder.h"

#include <ChildProcess.h>
#include <cfgp/CfgResource.h>
#include <framework/Automation.h>
#include <kivCfgP.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#ifndef CFGP_MERGE_RACE_SECONDS
#define CFGP_MERGE_RACE_SECONDS 30
#endif

namespace {

// The plug-in as a front end loads it, once for the process.
struct CPlugin {
    void* lib = nullptr;
    uint32_t (*init)() = nullptr;
    uint32_t (*doConfig)(const CFP_PARAMS*) = nullptr;
    uint32_t (*free)() = nullptr;
};

CPlugin& Plugin() {
    static CPlugin p = [] {
        CPlugin q;
        q.lib = dlopen(CFGP_LIB_DIR "/libkivCfgP.so", RTLD_NOW | RTLD_LOCAL);
        if (q.lib) {
            q.init = reinterpret_cast<uint32_t (*)()>(dlsym(q.lib, "cfpInitLibrary"));
            q.doConfig =
                reinterpret_cast<uint32_t (*)(const CFP_PARAMS*)>(dlsym(q.lib, "cfpDoConfig"));
            q.free = reinterpret_cast<uint32_t (*)()>(dlsym(q.lib, "cfpFreeLibrary"));
        }
        return q;
    }();
    return p;
}

class SaveMergeE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_product.Ok()) << m_product.Error(); }

    SRunResult Tool(std::vector<std::string> args) {
        args.insert(args.begin(), {"--home", m_product.Home()});
        return RunProgram(BuildProgram("tarvo-settings"), args);
    }
    std::string Setting(const std::string& group, const std::string& a, const std::string& b = "") {
        std::vector<std::string> args = {group, "get", a};
        if (!b.empty()) {
            args.push_back(b);
        }
        SRunResult r = Tool(args);
        if (r.status != 0) {
            return "<absent>";
        }
        while (!r.out.empty() && r.out.back() == '\n') {
            r.out.pop_back();
        }
        return r.out;
    }

    CProductFolder m_product;
};

TEST_F(SaveMergeE2E, ADialogHeldOpenKeepsWhatAnotherProcessWroteMeanwhile) {
    ASSERT_NE(Plugin().lib, nullptr) << dlerror();
    ASSERT_TRUE(Plugin().init && Plugin().doConfig && Plugin().free);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"profile", "set", "PELD", "CheckFloppies", "0"},
          {"profile", "set", "Common", "ProxyAddress", "proxy.old"},
          {"profile", "set", "Communication", "SMTPServer", "mail.old"},
          {"user", "set", "DisableSounds", "0"}}) {
        ASSERT_EQ(Tool(args).status, 0);
    }
    ASSERT_EQ(Plugin().init(), 0u);
    CDriverHandle h = RunDriver([this](CAutomation& am) {
        ASSERT_TRUE(am.WaitForDialog(IDD_CONFIG));
        ASSERT_TRUE(am.ExpectText(IDC_SMTP_SERVER, "mail.old"));
        // Another process, while the dialog is open.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"profile", "set", "PELD", "CheckFloppies", "1"},
              {"profile", "set", "Common", "ProxyAddress", "proxy.other"},
              {"user", "set", "DisableSounds", "1"},
              {"profile", "set", "Communication", "SMTPServer", "mail.other"}}) {
            EXPECT_EQ(Tool(args).status, 0);
        }
        // The user changes the server on the page shown.
        EXPECT_TRUE(am.Type(IDC_SMTP_SERVER, "mail.user"));
        EXPECT_TRUE(am.Click(IDOK));
    });
    // All pages of the enhanced interface; the SMTP page first.
    const CFP_PARAMS params{CFP_FLAG_ENHANCED, nullptr, IDD_PAGE_SMTP};
    EXPECT_EQ(Plugin().doConfig(&params), 0u);
    h.Join();
    EXPECT_EQ(h.Problems(), "");
    EXPECT_EQ(Plugin().free(), 0u);
    EXPECT_EQ(AfxCloseLeftWindows(), "");

    EXPECT_EQ(Setting("profile", "PELD", "CheckFloppies"), "1");
    EXPECT_EQ(Setting("profile", "Common", "ProxyAddress"), "proxy.other");
    EXPECT_EQ(Setting("user", "DisableSounds"), "1");
    EXPECT_EQ(Setting("profile", "Communication", "SMTPServer"), "mail.user");
}

// The duration is a build setting (CFGP_MERGE_RACE_SECONDS): 30 s, shorter in
// the sanitizer build, whose dialogs start several times slower.
TEST_F(SaveMergeE2E, AWriterRacingFourDialogsLosesNoneOfItsWrites) {
    constexpr int kSeconds = CFGP_MERGE_RACE_SECONDS;
    // Each dialog switches the dial-up setting, a bit of the flag word whose
    // neighbour AssumeAlwaysConnected the writer writes.
    const std::string script =
        m_product.WriteFile("toggle.txt", "wait 1034\npage 12534\nclick 1043\nok\n");

    CChildProcess writer;
    ASSERT_TRUE(writer.Start(BuildProgram("cfgp_e2e_merge_writer"), {std::to_string(kSeconds)}));
    ASSERT_EQ(writer.ReadLine(30000), "running");

    std::atomic<bool> bWriting{true};
    std::atomic<int> saved{0};
    std::vector<std::string> failures[4];
    std::vector<std::thread> dialogs;
    for (int d = 0; d < 4; ++d) {
        dialogs.emplace_back([&, d] {
            while (bWriting.load()) {
                const SRunResult r = RunProgram(BuildProgram("cfgp-host"),
                                                {"--home", m_product.Home(), "--script", script});
                if (r.status != 0 || r.out != "result 0\n") {
                    failures[d].push_back(r.out + r.err);
                } else {
                    ++saved;
                }
            }
        });
    }
    const std::string summary = writer.ReadLine(CChildProcess::kNoTimeout);
    bWriting = false;
    for (std::thread& t : dialogs) {
        t.join();
    }
    EXPECT_EQ(writer.Finish(), 0);

    unsigned writes = 0;
    unsigned lost = 1;
    ASSERT_EQ(std::sscanf(summary.c_str(), "writes %u lost %u", &writes, &lost), 2) << summary;
    EXPECT_EQ(lost, 0u) << summary;
    EXPECT_GT(writes, 0u);
    EXPECT_GE(saved.load(), 4) << "dialogs saved while the writer wrote";
    for (const std::vector<std::string>& f : failures) {
        EXPECT_TRUE(f.empty()) << f.size() << " dialogs failed, first:\n" << f.front();
    }
    std::printf("%d dialogs saved against %u writes\n", saved.load(), writes);
}
} // namespace
