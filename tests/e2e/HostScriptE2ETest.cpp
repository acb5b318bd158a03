// cfgp-host as a person at a keyboard uses it: Alt+letters and the focus in
// scripts, a picture of a message box, and the mistakes it reports at once (a
// product folder that does not exist, every wrong line of a script, a check of
// a control on a page that is not shown).
#include "ProductFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

class HostScriptE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_product.Ok()) << m_product.Error(); }

    SRunResult HostInline(const std::string& script, std::vector<std::string> args = {}) {
        args.insert(args.begin(), {"--home", m_product.Home(), "--script",
                                   m_product.WriteFile("script.txt", script)});
        return RunProgram(BuildProgram("cfgp-host"), args);
    }

    CProductFolder m_product;
};

TEST_F(HostScriptE2E, AltLettersMoveTheFocusAndPressHelp) {
    SRunResult r = HostInline("wait 1034\n"
                              "page 336\n"
                              "key 1023 m alt\n"
                              "expect focus 1214\n"
                              "key 0 tab\n"
                              "expect focus 1\n"
                              "key 0 h alt\n"
                              "expect help 0x10007\n"
                              "cancel\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "result 42011\n");
}

// The applet's message box that no sound program is installed is on top.
TEST_F(HostScriptE2E, ScreenshotTakesTheMessageBoxShown) {
    const std::string png = m_product.Root() + "/box.png";
    setenv("MMSYS_SOUND_PROGRAMS", "", 1);
    SRunResult r = HostInline("wait 1034\n"
                              "page 1072\n"
                              "click 1073\n"
                              "screenshot \"" +
                              png +
                              "\"\n"
                              "message\n"
                              "cancel\n");
    unsetenv("MMSYS_SOUND_PROGRAMS");
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream in(png, std::ios::binary);
    char signature[8] = {};
    in.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature, sizeof signature), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(HostScriptE2E, HomeThatIsNoFolderIsRefusedBeforeAnythingOpens) {
    const std::string missing = m_product.Root() + "/no-such-product";
    SRunResult r = RunProgram(BuildProgram("cfgp-host"), {"--home", missing});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "cfgp-host: --home " + missing + ": no such folder\n");
}

TEST_F(HostScriptE2E, EveryWrongLineOfAScriptIsReported) {
    SRunResult r = HostInline("wait 1034\n"
                              "click\n"
                              "expect 1043 checked\n"
                              "frobnicate 3\n"
                              "key 1043 q meta\n"
                              "type 1169 \"unclosed\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    for (const char* line : {"line 2: ", "line 4: unknown command \"frobnicate\"",
                             "line 5: unknown modifier \"meta\"", "line 6: quoted text"})
        EXPECT_NE(r.err.find(line), std::string::npos) << line << " in:\n" << r.err;
    EXPECT_EQ(r.err.find("line 1: "), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("line 3: "), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 4) << r.err;
}

// The General page is shown: its check box is on a page that is not shown
// only while another page is, and no wait can change that.
TEST_F(HostScriptE2E, ACheckOfAControlOnAPageNotShownFailsWithThatReason) {
    for (const char* step :
         {"expect 1047 checked", "click 1047", "type 1169 \"5\"", "key 1047 space", "page 256"}) {
        SCOPED_TRACE(step);
        SRunResult r = HostInline(std::string("wait 1034\npage 1073\n") + step + "\nok\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "result 42011\n");
        const std::string reason =
            std::string(step) == "page 256"
                ? "line 3: no page of template 256 in the page tree"
                : "line 3: control " +
                      std::string(step).substr(std::string(step).find(' ') + 1, 4) +
                      " of dialog 1034 is on a page that is not shown";
        EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
    }
}

} // namespace
