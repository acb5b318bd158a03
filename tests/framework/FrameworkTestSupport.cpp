/*
 * Sets up what the framework tests share: a QApplication created once per program, a resource
 * module per test and a check for windows left open. The suite set-up comes first, since widgets
 * need the application. A CTestModule then writes its templates to a file, loads it and makes it
 * the resource module until its destructor restores the previous one. TearDown closes whatever the
 * test left open and fails the test if there was anything.
 */
#include "FrameworkTestSupport.h"
#include "QtWait.h"
#include "TempFolder.h"

#include <win32/Module.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QApplication* g_app = nullptr;
}

res::DialogItem PushButton(const std::string& text, int id, int x, int y, bool bDefault) {
    return Item("Button", text, id, (bDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, x,
                y, 50, 14);
}

// Every folder of a test program lies below the test's own temporary folder
// and is removed when the program ends.
std::string FrameworkTest::TempDir() {
    return NewTempFolder("cfgp-framework").string();
}

CTestModule::CTestModule(const res::ModuleData& data) {
    m_path = FrameworkTest::TempDir() + "/Lang.dll";
    std::vector<BYTE> bytes = res::WriteModule(data);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadLibraryA reads it.
    std::ofstream(m_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    m_hModule = LoadLibraryA(m_path.c_str());
    m_hPrevious = AfxGetResourceHandle();
    AfxSetResourceHandle(m_hModule);
}

CTestModule::~CTestModule() {
    // Restored before the module is freed, so the resource handle does not point at an unloaded
    // module.
    AfxSetResourceHandle(m_hPrevious);
    if (m_hModule != nullptr)
        FreeLibrary(m_hModule);
}

void FrameworkTest::SetUpTestSuite() {
    if (g_app != nullptr)
        return;
    // The environment must be set before QApplication is constructed, because Qt picks its
    // platform there.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string runtime = TempDir();
    chmod(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("XDG_CONFIG_HOME", TempDir().c_str(), 1);
    setenv("TARVO_HOME", TempDir().c_str(), 1);
    // QApplication keeps references to argc and argv, so they are static and outlive this
    // function.
    static int argc = 1;
    static char name[] = "test_framework";
    static char* argv[] = {name, nullptr};
    g_app = new QApplication(argc, argv);
}

void FrameworkTest::TearDown() {
    QApplication::processEvents();
    std::string left = AfxCloseLeftWindows();
    EXPECT_EQ(left, "") << "windows left open";
}

bool FrameworkTest::WaitFor(const std::function<bool()>& pred, int timeoutMs) {
    return WaitForCondition(pred, timeoutMs);
}
