// Temporary folders of a test. They all lie below the test's own temporary
// folder: TEST_TMPDIR, which run-isolated.sh sets to a private folder that it
// removes after the test, else TMPDIR, else /tmp when a test program is run by
// hand. A fixture never picks a place of its own, so nothing it leaves behind
// outlives the test's isolated folder.
#pragma once

#include <filesystem>
#include <string>

// The folder below which a test makes its own.
std::filesystem::path TestTempRoot();

// A new, empty folder (0700) named "prefix-XXXXXX" below TestTempRoot(),
// removed with everything in it when the object goes, even folders a test
// made unwritable. Path() is empty when the folder could not be made.
class CTempFolder {
public:
    explicit CTempFolder(const std::string& prefix = "cfgp");
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    bool Ok() const { return !m_path.empty(); }
    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

    // Lets other users pass through the folder (search, never list), for
    // tests that run helpers as another user; false, with the folder that
    // stops them in why, when a folder above it keeps them out.
    bool OpenToOtherUsers(std::string* why = nullptr) const;

private:
    std::filesystem::path m_path;
};

// A new, empty folder (0700) named "prefix-XXXXXX" below TestTempRoot() for
// fixtures that hand out folders without keeping them: it lives as long as
// the test program, which removes all of them when it ends. Empty when it
// could not be made.
std::filesystem::path NewTempFolder(const std::string& prefix);

// Removes path and everything below it, first giving back the owner's rights
// on every folder a test took them from.
void RemoveTree(const std::filesystem::path& path);
