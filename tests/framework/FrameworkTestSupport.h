// Fixture of the framework tests: one Qt application on the offscreen
// platform for the whole program (private runtime and config folders), test
// templates built in memory and loaded as a real module file, and the check
// that a test leaves no window open.
#pragma once

#include <framework/Afx.h>
#include <framework/Automation.h>

#include <win32/Module.h>
#include <win32/ResourceModule.h>

#include <gtest/gtest.h>

#include <DialogItem.h>

#include <functional>
#include <string>

res::DialogItem PushButton(const std::string& text, int id, int x, int y, bool bDefault = false);

// Writes the module to a fresh temporary file, loads it with LoadLibraryA and
// makes it the resource module; frees it at the end of the test.
class CTestModule {
public:
    explicit CTestModule(const res::ModuleData& data);
    ~CTestModule();
    HMODULE m_hModule = nullptr;
    std::string m_path;

private:
    HINSTANCE m_hPrevious = nullptr;
};

class FrameworkTest : public ::testing::Test {
public:
    static std::string TempDir();

protected:
    static void SetUpTestSuite();
    void TearDown() override;
    // Spins the event loop until pred holds; false at the time-out.
    static bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 5000);
};
