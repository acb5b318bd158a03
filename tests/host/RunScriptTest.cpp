// scripts/run.sh on a machine without a display: it says so and how to go on,
// and stops with a failure before it installs or builds anything, instead of
// aborting in Qt or waiting for a person who cannot see the dialog.
#include "ProcessRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kRunScript = std::string(CFGP_SOURCE_DIR) + "/scripts/run.sh";

struct SEnding {
    bool bEnded = false;
    int status = -1;
    std::string err;
};

// Runs run.sh with args; gives up (and kills it) if it has not ended after a
// minute, which only a hang takes.
SEnding RunScript(const std::vector<std::string>& args) {
    std::vector<std::string> argv{kRunScript};
    argv.insert(argv.end(), args.begin(), args.end());
    int err[2];
    SEnding out;
    if (!OpenPipe(err))
        return out;
    const pid_t pid = SpawnRedirected("/bin/bash", argv, -1, -1, err[1]);
    close(err[1]);
    if (pid < 0) {
        close(err[0]);
        return out;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd fd{err[0], POLLIN, 0};
        if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) == 0)
            break;
        char buf[4096];
        const ssize_t n = read(err[0], buf, sizeof buf);
        if (n <= 0) {
            out.bEnded = true;
            break;
        }
        out.err.append(buf, static_cast<std::size_t>(n));
    }
    close(err[0]);
    if (!out.bEnded)
        kill(pid, SIGKILL);
    out.status = WaitProgram(pid);
    return out;
}

class RunScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override { setenv("QT_QPA_PLATFORM", "offscreen", 1); }
};

// What every refusal tells a newcomer.
void ExpectHowToGoOn(const SEnding& r) {
    EXPECT_TRUE(r.bEnded) << "run.sh did not end";
    EXPECT_EQ(r.status, 1) << r.err;
    for (const char* hint : {"X or Wayland", "xvfb-run -a scripts/run.sh",
                             "QT_QPA_PLATFORM=offscreen scripts/run.sh --script FILE"})
        EXPECT_NE(r.err.find(hint), std::string::npos) << hint << " in:\n" << r.err;
}

TEST_F(RunScriptTest, WithoutADisplayItSaysSoAndHowToGoOn) {
    unsetenv("QT_QPA_PLATFORM");
    const SEnding r = RunScript({});
    EXPECT_EQ(r.err.rfind("run.sh: there is no display", 0), 0u) << r.err;
    ExpectHowToGoOn(r);
    // A display that names no X server counts as none.
    setenv("DISPLAY", ":93", 1);
    const SEnding gone = RunScript({"--page", "336"});
    EXPECT_NE(gone.err.find("DISPLAY=:93"), std::string::npos) << gone.err;
    ExpectHowToGoOn(gone);
}

TEST_F(RunScriptTest, TheOffscreenPlatformWithoutAScriptIsRefused) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const SEnding r = RunScript({"--home", "/nonexistent"});
    EXPECT_NE(r.err.find("shows the dialog to nobody"), std::string::npos) << r.err;
    ExpectHowToGoOn(r);
}

} // namespace
