// Loading shared objects by the target system's module names.
#include "Win32Fixture.h"

#include <win32/Module.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

// Checks how module names in the target system's style become files on disk, and how the loaded
// objects are counted, queried and released. Path resolution is tested on its own with placeholder
// files, as it picks a file by name without looking at the content; the other tests go through the
// loading calls. Failures are reported in two places, the last error code and a readable text, and
// both are read right after the call concerned. The search path comes from an environment variable
// that the whole process shares.
class Module : public CWin32Fixture {};

TEST_F(Module, NamesMapToFiles) {
    const std::string dir = MakeFolder("prog");
    WriteFile("prog/Setup/libsetiface.so", "x");
    WriteFile("prog/Setup/Exact.dll", "x");
    // Both spellings of this module exist, so the lookup has to choose between them.
    WriteFile("prog/Setup/libExact.so", "x");
    WriteFile("prog/Help/Help.chm", "x");
    WriteFile("sys1/libother.so", "x");
    WriteFile("sys2/libmmsys.so", "x");
    WriteFile("sys2/libother.so", "x");
    // The two colons enclose an empty entry, which must not end the search: mmsys.cpl is found
    // only in sys2, behind it.
    setenv("WIN32_MODULE_PATH", (m_base + "/sys1::" + m_base + "/sys2").c_str(), 1);

    const struct {
        std::string name;
        // Empty when nothing matches. A folder in the wrong letter case, as in "\\setup\\", counts
        // as no match.
        std::string expected;
    } cases[] = {
        {dir + "\\Setup\\setiface.dll", dir + "/Setup/libsetiface.so"},
        {dir + "/Setup/setiface.DLL", dir + "/Setup/libsetiface.so"},
        {dir + "\\Setup\\Exact.dll", dir + "/Setup/Exact.dll"}, // the file as given comes first
        {dir + "\\Help\\Help.chm", dir + "/Help/Help.chm"},
        {dir + "\\Setup\\missing.dll", ""},
        // Names of the target system ignore letter case, in the file name.
        {dir + "\\Setup\\SetIFace.dll", dir + "/Setup/libsetiface.so"},
        {dir + "\\setup\\setiface.dll", ""},
        {dir + "\\Help\\HELP.CHM", dir + "/Help/Help.chm"},
        {dir + "/Setup/exact.dll", dir + "/Setup/Exact.dll"},
        {dir + "\\Setup\\libsetiface.so", dir + "/Setup/libsetiface.so"},
        {"mmsys.cpl", m_base + "/sys2/libmmsys.so"},
        {"other.dll", m_base + "/sys1/libother.so"}, // the first folder wins
        {"nothing.dll", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Win32ResolveModulePath(c.name.c_str()), c.expected) << c.name;
    }
    EXPECT_EQ(Win32ResolveModulePath(nullptr), "");

    // The variable would outlive this test, and the next check needs it gone: other.dll, found in
    // sys1 above, must now be missing.
    unsetenv("WIN32_MODULE_PATH");
    EXPECT_FALSE(Win32SystemModuleFolder().empty());
    EXPECT_EQ(Win32ResolveModulePath("other.dll"), "")
        << "without the override only the system module folder is searched";
}

// Loads one file under two names, once as a .dll and once by its real path. Both calls must give
// the same handle with a count of 2, so two releases are needed before the module is gone.
TEST_F(Module, LoadsASharedObjectOnceWithACount) {
    const std::string file = WIN32_TEST_MODULE; // .../libwin32testmodule.so
    const std::string folder = std::filesystem::path(file).parent_path().string();
    const std::string name = folder + "\\win32testmodule.dll";

    HMODULE module = LoadLibraryA(name.c_str());
    ASSERT_NE(module, nullptr) << Win32ModuleLoadError();
    HMODULE again = LoadLibraryExA(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    EXPECT_EQ(again, module);

    // GetProcAddress returns an untyped function pointer, so the cast must match the real
    // signature, and the pointer is checked before the call.
    auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "win32TestAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    auto increment = reinterpret_cast<int (*)(int)>(GetProcAddress(module, "win32TestIncrement"));
    ASSERT_NE(increment, nullptr);
    EXPECT_EQ(increment(1), 2);
    EXPECT_EQ(GetProcAddress(module, "win32testanswer"), nullptr) << "names are exact";
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    // The decorated form of an exported name is not reduced to the plain one.
    EXPECT_EQ(GetProcAddress(module, "_win32TestIncrement@4"), nullptr);

    char path[PATH_MAX];
    char canonical[PATH_MAX];
    // The module reports its path with links and relative parts resolved, so the expected path is
    // put through realpath first.
    ASSERT_NE(realpath(file.c_str(), canonical), nullptr);
    EXPECT_EQ(GetModuleFileNameA(module, path, sizeof(path)), std::string(canonical).size());
    EXPECT_STREQ(path, canonical);
    char small[8];
    // A path that does not fit returns the full buffer size, 8, though only 7 characters and the
    // terminator are stored; a path that fits returns its length without the terminator.
    EXPECT_EQ(GetModuleFileNameA(module, small, sizeof(small)), sizeof(small));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), std::string(canonical).substr(0, 7));

    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_NE(GetProcAddress(module, "win32TestAnswer"), nullptr) << "one reference left";
    EXPECT_TRUE(FreeLibrary(module));
    // The count went from 2 to 1 to 0, so a third release finds no module. The old handle value is
    // refused from then on, also for symbol lookups.
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetProcAddress(module, "win32TestAnswer"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(Module, FailuresSayWhy) {
    EXPECT_EQ(LoadLibraryA((m_base + "\\Setup\\setiface.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_NE(Win32ModuleLoadError().find("setiface"), std::string::npos);

    EXPECT_EQ(LoadLibraryA("not-there.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

    // The name resolves to an existing file, so the failure comes from its content and gives
    // another error than a missing module does.
    const std::string broken = WriteFile("libbroken.so", "this is not a shared object");
    EXPECT_EQ(LoadLibraryA((m_base + "\\broken.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT);
    EXPECT_NE(Win32ModuleLoadError().find("libbroken.so"), std::string::npos)
        << Win32ModuleLoadError();

    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    // The file itself can be loaded, so only the reserved second argument, which must be null, can
    // cause the refusal.
    EXPECT_EQ(LoadLibraryExA(WIN32_TEST_MODULE, reinterpret_cast<HANDLE>(1), 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // The address is valid memory, but no load ever returned it.
    int local = 0;
    EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(&local))) << "a foreign pointer is refused";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST_F(Module, NullModuleNamesTheProgram) {
    char path[PATH_MAX];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
    // Without a result the path would be uninitialised, so the test stops here.
    ASSERT_GT(n, 0u);
    EXPECT_NE(std::string(path).find("win32_tests"), std::string::npos);
}
