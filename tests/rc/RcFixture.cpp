/*
 * Backs the resource-script tests: a script is written to a temporary folder made for each test,
 * compiled from there, and the folder dropped at the end.
 */
#include "RcFixture.h"

#include <fstream>

void CRcFixture::SetUp() {
    m_folder = std::make_unique<CTempFolder>("cfgp-rc-test");
    ASSERT_TRUE(m_folder->Ok());
    m_dir = m_folder->Path();
}

void CRcFixture::TearDown() {
    m_folder.reset();
}

std::string CRcFixture::Write(const std::string& name, const std::string& text) {
    std::filesystem::path p = m_dir / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

bool CRcFixture::Compile(const std::string& script, res::ModuleData& out) {
    return m_parser.ParseFile(Write("test.rc", script), out);
}

rc::Diagnostic CRcFixture::CompileError(const std::string& script) {
    res::ModuleData out;
    EXPECT_FALSE(Compile(script, out)) << script;
    return m_parser.Error();
}

std::string MinimalPng() {
    // The explicit length of 12, eight signature bytes and four NULs, keeps the string from ending
    // at the first NUL.
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\0", 12);
}
