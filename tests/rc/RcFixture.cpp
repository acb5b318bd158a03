#include "RcFixture.h"

#include <fstream>
#include <random>

void CRcFixture::SetUp() {
    std::random_device rd;
    m_dir = std::filesystem::temp_directory_path() /
            ("cfgp-rc-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(m_dir);
}

void CRcFixture::TearDown() {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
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
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\0", 12);
}
