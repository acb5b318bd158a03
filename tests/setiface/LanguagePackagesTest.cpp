// Language packages: what is installed and what can be, installing as one
// rename (a failed copy leaves nothing), removing, and the two languages that
// are never removed.
#include "SetifaceTestSupport.h"

#include <CLanguagePackages.h>

#include <win32/ResourceModule.h>
#include <win32/Sync.h>
#include <win32/WinError.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Exercises CLanguagePackages on real files in a product folder: installed languages lie in
// Lang/<id>, packages in Setup/Packages/<id>. The tests add valid and faulty folders with
// WriteFile and Module, call the listing, install and remove functions, and then check both the
// returned code and what is on disk. Changes pass through hidden work folders inside Lang, so
// WorkFolders is used after them to see that none is left, on success as well as on failure.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates missing parent folders and replaces an existing file. The stream is a temporary, so the
// file is closed when the statement ends and the next call finds it complete.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Gives the bytes of a valid module whose single string, number 74, is the name. The result is
// binary and may hold zero bytes, which std::string keeps.
std::string Module(const std::string& name) {
    res::ModuleData data;
    data.strings = {{74, name}};
    const std::vector<BYTE> bytes = res::WriteModule(data);
    return std::string(bytes.begin(), bytes.end());
}

// Keeps the order of the list, so comparing ids checks the sorting too.
std::vector<WORD> Ids(const std::vector<SLanguage>& languages) {
    std::vector<WORD> ids;
    for (const SLanguage& l : languages)
        ids.push_back(l.wId);
    return ids;
}

// Hidden work folders of changes, which must never stay behind.
std::vector<std::string> WorkFolders(const fs::path& root) {
    std::vector<std::string> names;
    // Looks only at the direct entries of root, which must exist, or the iterator throws.
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (name[0] == '.')
            names.push_back(name);
    }
    return names;
}

class LanguagePackagesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_product.Ok()) << m_product.Error(); }
    fs::path Home() const { return m_product.Home(); }
    // The folder name is the plain decimal id without leading zeros.
    fs::path Lang(WORD wId) const { return Home() / "Lang" / std::to_string(wId); }
    fs::path Package(WORD wId) const { return Home() / "Setup" / "Packages" / std::to_string(wId); }

    CProductFolder m_product;
};

TEST_F(LanguagePackagesTest, TheDemoShipsEnglishAndGermanAndAFrenchPackage) {
    const std::vector<SLanguage> installed = CLanguagePackages::Installed();
    // The sizes must match before the entries are indexed below.
    ASSERT_EQ(Ids(installed), (std::vector<WORD>{1031, 1033}));
    EXPECT_EQ(installed[0].name, "Deutsch");
    EXPECT_EQ(installed[1].name, "English");
    const std::vector<SLanguage> available = CLanguagePackages::Available();
    ASSERT_EQ(Ids(available), (std::vector<WORD>{1036}));
    EXPECT_EQ(available[0].name, "Français");
}

TEST_F(LanguagePackagesTest, OnlyLanguageFoldersWithAModuleCount) {
    WriteFile(Lang(1029) / "Lang.dll", Module("Čeština"));
    WriteFile(Lang(1040) / "Help" / "Help.chm", "no module"); // not a language
    // The literal is split because a hex escape takes in all hex digits that follow: written as
    // one, the E would become part of the escape.
    WriteFile(Lang(1045) / "Lang.dll", "\x7f"
                                       "ELF not a resource module"); // nor this
    // As a number this would be 1034, but only the exact decimal spelling counts as a language
    // folder.
    WriteFile(Home() / "Lang" / "01034" / "Lang.dll", Module("leading zero"));
    // Larger than a WORD can hold; cut to 16 bits it would turn up as language 4464.
    WriteFile(Home() / "Lang" / "70000" / "Lang.dll", Module("too big"));
    WriteFile(Home() / "Lang" / "abc" / "Lang.dll", Module("no number"));
    WriteFile(Package(1053) / "Help" / "Help.chm", "a package without its module");
    WriteFile(Package(1031) / "Lang.dll", Module("Deutsch")); // installed already
    EXPECT_EQ(Ids(CLanguagePackages::Installed()), (std::vector<WORD>{1029, 1031, 1033}));
    EXPECT_EQ(Ids(CLanguagePackages::Available()), (std::vector<WORD>{1036}));
    // Three refusals with different codes: 1053 has a package folder but no module in it, 1044 has
    // no package at all, and 1031 is installed even though a package for it exists.
    EXPECT_EQ(CLanguagePackages::Install(1053), ERROR_BAD_FORMAT);
    EXPECT_EQ(CLanguagePackages::Install(1044), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(CLanguagePackages::Install(1031), ERROR_ALREADY_EXISTS);
}

TEST_F(LanguagePackagesTest, InstallCopiesThePackageWhole) {
    ASSERT_EQ(CLanguagePackages::Install(1036), 0u);
    EXPECT_EQ(ReadFile(Lang(1036) / "Lang.dll"), ReadFile(Package(1036) / "Lang.dll"));
    EXPECT_EQ(ReadFile(Lang(1036) / "Help" / "Help.chm"),
              ReadFile(Package(1036) / "Help" / "Help.chm"));
    EXPECT_TRUE(fs::exists(Package(1036))) << "the package stays for a later install";
    EXPECT_EQ(Ids(CLanguagePackages::Installed()), (std::vector<WORD>{1031, 1033, 1036}));
    // A package whose language is installed is no longer offered, although its folder remains.
    EXPECT_TRUE(CLanguagePackages::Available().empty());
    EXPECT_TRUE(WorkFolders(Home() / "Lang").empty());
}

TEST_F(LanguagePackagesTest, AFailedCopyLeavesNoHalfFolder) {
    // The copy gets through Help/ and Lang.dll, then meets a link, which a
    // package may not hold.
    fs::create_symlink("/etc/passwd", Package(1036) / "zz-link");
    EXPECT_EQ(CLanguagePackages::Install(1036), ERROR_BAD_FORMAT);
    // symlink_status does not follow links, so even a dangling link in that place would be
    // noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Lang(1036))));
    EXPECT_TRUE(WorkFolders(Home() / "Lang").empty());
    EXPECT_EQ(Ids(CLanguagePackages::Available()), (std::vector<WORD>{1036}));

    // A pipe is refused the same way.
    fs::remove(Package(1036) / "zz-link");
    // Opening a pipe for reading normally blocks until a writer appears, so a copy that simply
    // opened it could hang. With the link gone, the pipe is the only thing left to refuse.
    ASSERT_EQ(mkfifo((Package(1036) / "zz-pipe").c_str(), 0600), 0);
    EXPECT_EQ(CLanguagePackages::Install(1036), ERROR_BAD_FORMAT);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Lang(1036))));
    EXPECT_TRUE(WorkFolders(Home() / "Lang").empty());
}

TEST_F(LanguagePackagesTest, InstallTakesThePlaceOfAFolderWithoutModuleAndOfLeftovers) {
    // The folder exists but has no Lang.dll, so it does not count as installed and the install
    // goes ahead instead of returning ERROR_ALREADY_EXISTS.
    WriteFile(Lang(1036) / "Help" / "Help.chm", "left from an old removal by hand");
    WriteFile(Lang(1036) / "stray.txt", "x");
    // What an interrupted change of another run left behind.
    WriteFile(Home() / "Lang" / ".1036.install-abc123" / "Lang.dll", "half");
    // A leftover of another language; installing 1036 has to clear this one away too.
    WriteFile(Home() / "Lang" / ".1031.remove-def456" / "Lang.dll", "going");
    ASSERT_EQ(CLanguagePackages::Install(1036), 0u);
    // The old folder is replaced as a whole, not merged with the package.
    EXPECT_FALSE(fs::exists(Lang(1036) / "stray.txt"));
    EXPECT_EQ(ReadFile(Lang(1036) / "Help" / "Help.chm"),
              ReadFile(Package(1036) / "Help" / "Help.chm"));
    EXPECT_TRUE(WorkFolders(Home() / "Lang").empty());
}

// CanRemove gives the reason, Remove acts on it. English is tested before the shown language, so
// 1033 while 1033 is shown yields English and not Shown.
TEST_F(LanguagePackagesTest, RemoveDeletesButNeverEnglishNorTheShownLanguage) {
    struct {
        WORD wId;
        WORD wShown;
        CLanguagePackages::ERemoval expected;
    } cases[] = {
        {1033, 1031, CLanguagePackages::ERemoval::English},
        {1033, 1033, CLanguagePackages::ERemoval::English},
        {1031, 1031, CLanguagePackages::ERemoval::Shown},
        {1031, 1033, CLanguagePackages::ERemoval::Allowed},
        {1036, 1033, CLanguagePackages::ERemoval::NotInstalled},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLanguagePackages::CanRemove(c.wId, c.wShown), c.expected)
            << c.wId << " shown " << c.wShown;

    // Both reasons for refusing come back as the same code, and the files must stay in place.
    EXPECT_EQ(CLanguagePackages::Remove(1033, 1031), ERROR_ACCESS_DENIED);
    EXPECT_EQ(CLanguagePackages::Remove(1031, 1031), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(fs::exists(Lang(1033) / "Lang.dll"));
    EXPECT_TRUE(fs::exists(Lang(1031) / "Lang.dll"));
    EXPECT_EQ(CLanguagePackages::Remove(1036, 1033), ERROR_FILE_NOT_FOUND);

    // The same language that was refused above can go once another one is shown.
    EXPECT_EQ(CLanguagePackages::Remove(1031, 1033), 0u);
    EXPECT_FALSE(fs::exists(Lang(1031)));
    EXPECT_TRUE(WorkFolders(Home() / "Lang").empty());
    EXPECT_EQ(Ids(CLanguagePackages::Installed()), (std::vector<WORD>{1033}));
}

TEST_F(LanguagePackagesTest, AChangeWaitsForTheSetupInterfaceMutex) {
    // TRUE makes this thread the owner from the start, so the worker's install cannot get past the
    // mutex yet.
    HANDLE hMutex = CreateMutexA(nullptr, TRUE, "Setiface");
    ASSERT_NE(hMutex, nullptr);
    // 99 is a marker that differs from the expected 0, so a worker that never stored its result is
    // noticed.
    std::atomic<DWORD> code{99};
    {
        CWorkerThread worker([&] { code = CLanguagePackages::Install(1036); });
        // The worker waits; it installs once the mutex is free.
        EXPECT_FALSE(fs::exists(Lang(1036)));
        // Only the owning thread can release a mutex, so this has to happen here and not in the
        // worker.
        ReleaseMutex(hMutex);
    }
    CloseHandle(hMutex);
    EXPECT_EQ(code.load(), 0u);
    EXPECT_TRUE(fs::exists(Lang(1036) / "Lang.dll"));
}

TEST_F(LanguagePackagesTest, TheLanguageOfAModuleFile) {
    EXPECT_EQ(CLanguagePackages::LanguageOfModule((Lang(1031) / "Lang.dll").string()), 1031);
    // The number in the path is not enough: a module in the packages folder gives 0, and so does a
    // Lang/1031 path outside this product folder.
    EXPECT_EQ(CLanguagePackages::LanguageOfModule((Package(1036) / "Lang.dll").string()), 0);
    EXPECT_EQ(CLanguagePackages::LanguageOfModule("/elsewhere/Lang/1031/Lang.dll"), 0);
}

} // namespace
