// A test with its own program folder, config folder and runtime folder (a
// fresh 0700 folder), so that named objects of parallel tests never meet.
#pragma once

#include <TempFolder.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class CWin32Fixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A folder below the test's private base folder, created with mode.
    std::string MakeFolder(const std::string& relative, unsigned mode = 0700);
    // Writes a file below the base folder and returns its path.
    std::string WriteFile(const std::string& relative, const std::string& content);
    // A name unique to this test.
    std::string UniqueName(const std::string& stem) const;

    std::unique_ptr<CTempFolder> m_folder;
    std::string m_base;
    std::string m_runtime;
};
