// A private folder for scripts, headers and icons that a test writes, removed
// again when the test ends.
#pragma once

#include <TempFolder.h>
#include <rc/RcParser.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class CRcFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file below the folder and returns its full path.
    std::string Write(const std::string& name, const std::string& text);
    // Compiles a script written as "test.rc" in the folder.
    bool Compile(const std::string& script, res::ModuleData& out);
    // Compiles a script that must fail and returns its error message.
    rc::Diagnostic CompileError(const std::string& script);

    std::unique_ptr<CTempFolder> m_folder;
    std::filesystem::path m_dir;
    rc::CRcParser m_parser;
};

// The PNG signature and a few bytes: enough for the compiler, which checks
// the signature and leaves decoding to the loader.
std::string MinimalPng();
