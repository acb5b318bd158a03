/*
 * Builds a throwaway product on disk for each test and runs the base and UI libraries against it.
 * The CUiProduct constructor points the environment at new folders, and its writers all end in
 * WriteFile, which puts the profile, modules, help and skins in place. SetUp writes the language
 * files before InitLibraries, and a test that changes the profile afterwards goes through
 * FreeLibraries and InitLibraries again. The QApplication is shared by all tests of the process,
 * while the libraries are brought up and freed around each one.
 */
#include "UiTestSupport.h"
#include "QtWait.h"

#include <DialogItem.h>
#include <TempFolder.h>

#include <base/kivBase.h>
#include <ui/HelpWindow.h>
#include <ui/UiResource.h>
#include <ui/kivUInt.h>
#include <win32/WinStyles.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

// Qt allows one QApplication at a time, so the first suite creates it and later suites find it
// set.
QApplication* g_app = nullptr;

} // namespace

// Each topic starts with its number in brackets and its title, and the number may be hexadecimal
// or decimal. The tests look for these titles and phrases, so change both together.
const char* const kHelpEnglish = "Test help.\n"
                                 "[0x10004] Sounds\n"
                                 "<p>The sounds page switches sounds on.</p>\n"
                                 "[0x10000] General\n"
                                 "<p>General options.</p>\n"
                                 "[1029] Memory test\n"
                                 "<p>The memory test at start.</p>\n";

// Under the test's own temporary folder, so that the folders go with it.
std::string CUiProduct::TempDir() {
    return NewTempFolder("cfgp-ui").string();
}

CUiProduct::CUiProduct() : m_home(TempDir()), m_config(TempDir()) {
    // The folders must be in the environment before the libraries start. That holds because the
    // product is a member of UiTest and is constructed before SetUp runs.
    setenv("TARVO_HOME", m_home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
    WriteProfile("[Languages]\nEngine=1033\n");
}

CUiProduct::~CUiProduct() {
    std::error_code ec;
    // With the error code argument a failed removal does not throw out of the destructor, and the
    // test result stays as it was.
    std::filesystem::remove_all(m_home, ec);
    std::filesystem::remove_all(m_config, ec);
}

void CUiProduct::WriteFile(const std::string& relative, const std::string& text) const {
    const std::filesystem::path path = std::filesystem::path(m_home) / relative;
    std::filesystem::create_directories(path.parent_path());
    // Replaces earlier content. The stream is a temporary, so the file is closed and complete when
    // this statement ends. Binary mode keeps module bytes as they are.
    std::ofstream(path, std::ios::binary) << text;
}

void CUiProduct::WriteProfile(const std::string& text) const {
    WriteFile("Tarvo.ini", text);
}

// The modules of all languages are the same except for string 30099, which tells a test which one
// was loaded.
res::ModuleData CUiProduct::TestModule(int nLanguage) {
    res::ModuleData data;
    data.strings = {
        {IDS_UI_ERROR, "Error"},
        {IDS_UI_MESSAGE, "Message"},
        {IDS_UI_ERRORCODE, "Error code %1: %2"},
        {IDS_UI_HELP, "Help"},
        {IDS_UI_NOTOPIC, "The help topic %1 is not available."},
        {IDS_UI_CLOSE, "Close"},
        {IDS_UI_NOHELPFILE, "The help file %1 cannot be read."},
        {IDS_UI_ERRORCODEONLY, "Error code %1"},
        {30099, "lang " + std::to_string(nLanguage)},
        {kIdsTestError, "The sounds cannot be played."},
    };
    res::DialogTemplate dlg;
    dlg.id = kTestDialog;
    dlg.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dlg.cx = 300;
    dlg.cy = 200;
    dlg.caption = "Test dialog";
    dlg.items = {
        Item("Static", "", kIdCaption, SS_LEFT, 7, 7, 200, 16),
        Item("SysListView32", "", kIdList, LVS_REPORT | WS_BORDER | WS_TABSTOP, 7, 30, 200, 80),
        Item("Static", "Change &packages", kIdLink, SS_NOTIFY, 7, 115, 100, 10),
        Item("Button", "&Test the memory", kIdCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 130, 150, 10),
        Item("Edit", "", kIdEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 145, 100, 12),
        Item("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 190, 175, 50, 14),
        Item("Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 245, 175, 50, 14),
    };
    data.dialogs.push_back(dlg);

    res::DialogTemplate page;
    page.id = kTestPage;
    page.style = DS_CONTROL | WS_CHILD;
    page.cx = 200;
    page.cy = 100;
    // The check box and the edit field carry the same IDs as those in the test dialog.
    page.items = {
        Item("Button", "&Test the memory", kIdCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 7, 150, 10),
        Item("Edit", "", kIdEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 22, 100, 12),
    };
    data.dialogs.push_back(page);

    res::Menu menu;
    menu.id = kTestMenu;
    res::MenuItem first;
    first.text = "First";
    first.children = {res::MenuItem{"&Unused", 100, false, false, false, {}}};
    res::MenuItem second;
    second.text = "Add";
    second.children = {res::MenuItem{"&Computer", 365, false, false, false, {}},
                       res::MenuItem{"&User", 350, false, false, false, {}},
                       res::MenuItem{"&ICQ", 57680, false, false, false, {}}};
    // "Add" comes second, so its submenu is at position 1, not 0.
    menu.items = {first, second};
    data.menus.push_back(menu);
    return data;
}

void CUiProduct::WriteLanguage(int nLanguage) const {
    const std::vector<BYTE> bytes = res::WriteModule(TestModule(nLanguage));
    WriteFile("Lang/" + std::to_string(nLanguage) + "/Lang.dll",
              std::string(bytes.begin(), bytes.end()));
}

void CUiProduct::WriteBrokenLanguage(int nLanguage) const {
    WriteFile("Lang/" + std::to_string(nLanguage) + "/Lang.dll", "this is not a module\n");
}

void CUiProduct::WriteHelp(int nLanguage, const std::string& text) const {
    WriteFile("Lang/" + std::to_string(nLanguage) + "/Help/Help.chm", text);
}

void CUiProduct::WriteSkin(const std::string& name, const std::string& text) const {
    WriteFile("Skins/" + name + ".qss", text);
}

void UiTest::SetUpTestSuite() {
    if (g_app != nullptr)
        return;
    // Qt picks its platform when the QApplication is constructed, so this has to be set before
    // that.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string runtime = CUiProduct::TempDir();
    chmod(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // QApplication keeps references to argc and argv for its whole life, so they must outlive this
    // function.
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    g_app = new QApplication(argc, argv);
}

void UiTest::SetUp() {
    m_product.WriteLanguage(1033);
    m_product.WriteLanguage(1031);
    m_product.WriteHelp(1033, kHelpEnglish);
    m_product.WriteHelp(1031, "[0x10004] Klänge\n<p>Klänge ein.</p>\n");
    InitLibraries();
}

void UiTest::InitLibraries() {
    // The base library comes up before the UI library, and FreeLibraries takes them down in
    // reverse. A failed assertion leaves m_bInitialised false, so FreeLibraries then does nothing.
    ASSERT_EQ(basInitLibrary(1), 0u);
    ASSERT_EQ(usiInitLibrary(0), 0u);
    AfxSetResourceHandle(usiGetLang());
    m_bInitialised = true;
}

void UiTest::FreeLibraries() {
    if (!m_bInitialised)
        return;
    // The resource handle is cleared first, since it came from the UI library that is about to be
    // freed.
    AfxSetResourceHandle(nullptr);
    usiFreeLibrary();
    basFreeLibrary();
    m_bInitialised = false;
}

void UiTest::TearDown() {
    QApplication::processEvents();
    // The help window outlives the requests that opened it, so it is closed before the count of
    // windows left open.
    ui::CloseHelpWindow();
    const std::string left = AfxCloseLeftWindows();
    EXPECT_EQ(left, "") << "windows left open";
    FreeLibraries();
}

bool UiTest::WaitFor(const std::function<bool()>& pred, int timeoutMs) {
    return WaitForCondition(pred, timeoutMs);
}
