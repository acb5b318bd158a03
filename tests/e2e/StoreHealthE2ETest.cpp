// A setup whose stores or lock folder are wrong is reported: cfgp-host says
// why the lock objects cannot be opened when the dialog returns 1460, and
// tarvo-settings doctor names every problem of a broken setup and none of a
// healthy one.
#include "ProductFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kScripts = std::string(CFGP_SOURCE_DIR) + "/tests/e2e/";

SRunResult Host(const CProductFolder& product, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"--home", product.Home()};
    args.insert(args.end(), more.begin(), more.end());
    return RunProgram(BuildProgram("cfgp-host"), args);
}

// Adds no --home, unlike Host, so the folder and the stores the tool works on are not chosen by
// this call.
SRunResult Tool(const std::vector<std::string>& args) {
    return RunProgram(BuildProgram("tarvo-settings"), args);
}

// Compares only at the start of a line, so a summary such as "7 problems found" does not count as
// a "problem" line. For "ok a\nproblem b\nno problems found\n" and "problem" the result is 1; an
// empty text gives 0.
int CountLines(const std::string& text, const std::string& start) {
    int n = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        n += text.compare(at, start.size(), start) == 0;
        // A last line without a newline is still compared, and then the position jumps to the end
        // of the text to stop the loop.
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return n;
}

TEST(StoreHealth, HostSaysWhyTheLockObjectsCannotBeOpened) {
    CProductFolder product;
    ASSERT_TRUE(product.Ok()) << product.Error();
    // The variable has to be set by the time the product folder exists, since a std::string cannot
    // be made from a null pointer.
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    chmod(runtime.c_str(), 0755);
    SRunResult r = Host(product);
    EXPECT_EQ(r.out, "result 1460\n");
    EXPECT_NE(r.err.find("cfgp-host: the settings' lock objects cannot be opened: " + runtime +
                         " has mode 0755"),
              std::string::npos)
        << r.err;

    // Without XDG_RUNTIME_DIR the folder is under the home; one another user
    // could enter is named too, and a private one works.
    unsetenv("XDG_RUNTIME_DIR");
    const std::string home = product.Root() + "/userhome";
    // The folder's name ends in the effective user id, for example win32-1000 for user 1000. The
    // test makes the folder itself so that it can choose the mode the host will find.
    const std::string fallback = home + "/.cache/win32-" + std::to_string(geteuid());
    fs::create_directories(fallback);
    // The mode is set separately because the umask takes bits away from what create_directories
    // asks for.
    chmod(fallback.c_str(), 0777);
    const char* oldHome = std::getenv("HOME");
    // The text is copied before HOME is replaced, as setenv may invalidate the pointer. The
    // pointer itself is only compared with null later, to tell an unset HOME from an empty one.
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    r = Host(product);
    EXPECT_EQ(r.out, "result 1460\n");
    EXPECT_NE(r.err.find(fallback + " has mode 0777"), std::string::npos) << r.err;
    chmod(fallback.c_str(), 0700);
    // Now the dialog opens, so this run needs a script to close it; the two runs above end with
    // 1460 without one.
    r = Host(product, {"--script", kScripts + "dialog_cancel.txt"});
    EXPECT_EQ(r.out, "result 42011\n") << r.err;
    EXPECT_EQ(r.err.find("lock objects"), std::string::npos) << r.err;
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST(StoreHealth, DoctorNamesEveryProblemOfABrokenSetupAndNoneOfAHealthyOne) {
    CProductFolder product;
    ASSERT_TRUE(product.Ok()) << product.Error();
    // The doctor reports a profile that others can read, so the healthy half needs this mode
    // before it runs.
    chmod(product.ProfilePath().c_str(), 0600);
    ASSERT_EQ(Tool({"user", "set", "ScrollResults", "1"}).status, 0);
    ASSERT_EQ(Tool({"report", "set", "Report", "TXT"}).status, 0);
    SRunResult healthy = Tool({"doctor"});
    EXPECT_EQ(healthy.status, 0) << healthy.out << healthy.err;
    EXPECT_EQ(CountLines(healthy.out, "problem"), 0) << healthy.out;
    EXPECT_EQ(CountLines(healthy.out, "ok"), 5) << healthy.out;
    EXPECT_NE(healthy.out.find("no problems found\n"), std::string::npos) << healthy.out;

    // Break it in every way the doctor knows.
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    // The temporary stream closes at the end of the statement, so the line is in the file before
    // the doctor starts.
    std::ofstream(product.ProfilePath(), std::ios::app) << "a line without equals sign\n";
    chmod(product.ProfilePath().c_str(), 0644);
    fs::create_symlink(product.Root() + "/elsewhere", product.ProfilePath() + ".lock");
    // Opening for append can make a missing file but not a missing folder, so the tarvo folder
    // must exist by now.
    std::ofstream(config + "/tarvo/values", std::ios::app) << "Confirm3=dword:yes\n";
    chmod((config + "/tarvo").c_str(), 0755);
    chmod(std::getenv("XDG_RUNTIME_DIR"), 0755);
    std::ofstream(product.Home() + "/Storage2.db", std::ios::trunc) << "not a database at all";
    SRunResult broken = Tool({"doctor"});
    EXPECT_EQ(broken.status, 1);
    // One fragment for each breakage above. Two of them begin with "has mode 0755" and are told
    // apart only by what follows, so they must not be shortened to that.
    const char* expected[] = {
        "Tarvo.ini.lock that is a symbolic link",
        "line not understood",
        "may be read by every user (mode 0644) and it holds the SMTP password",
        "Storage2.db cannot be opened",
        "has mode 0755: other users may look into this user's values",
        "per-user value Confirm3 holds \"dword:yes\"",
        "has mode 0755: other users may enter it (it must be 0700): every settings dialog "
        "returns 1460",
    };
    for (const char* problem : expected)
        EXPECT_NE(broken.out.find(problem), std::string::npos) << problem << "\n" << broken.out;
    // The searches above would let an extra problem pass; the count does not. A new breakage needs
    // an entry in the list and a new number in the summary expected below.
    EXPECT_EQ(CountLines(broken.out, "problem"), static_cast<int>(std::size(expected)))
        << broken.out;
    EXPECT_NE(broken.out.find("7 problems found\n"), std::string::npos) << broken.out;
    // Wrong usage has its own exit status, apart from 0 for a healthy setup and 1 for problems
    // found.
    EXPECT_EQ(Tool({"doctor", "extra"}).status, 2);
}

} // namespace
