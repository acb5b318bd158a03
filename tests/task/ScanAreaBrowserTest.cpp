// The scan-area browser driven through the framework's automation over a
// real folder tree (the home folder of the test), with the shipped language
// modules.
#include "ProductFolder.h"

#include <base/kivBase.h>
#include <framework/Automation.h>
#include <framework/ModuleState.h>
#include <framework/TreeCtrl.h>
#include <task/TaskResource.h>
#include <task/kivTask.h>
#include <ui/kivUInt.h>
#include <win32/FileInfo.h>
#include <win32/ResourceModule.h>

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A macro, because ASSERT_TRUE returns from the function it stands in. It can therefore be used
// only where the return type is void, and inside a driver it ends that lambda alone, not the test.
// #step puts the source text of the failed step into the message.
#define CHECK_STEP(step)                                                                           \
    do {                                                                                           \
        CAutoResult r_ = (step);                                                                   \
        ASSERT_TRUE(r_) << #step << ": " << r_.error;                                              \
    } while (false)

using Texts = std::vector<std::string>;

constexpr int kTree = IDC_TASK_AREAS_TREE;
// The text of the home folder's item. Tree paths in these tests are item texts joined with "/",
// not paths on disk.
const std::string kHome = "Home folder";

QApplication* g_app = nullptr;

// What one run of the browser gave, copied out so that a test can look at it after the list itself
// has been freed.
struct CBrowsed {
    DWORD code = 0;
    bool bListNull = true;
    Texts areas;   // the list's texts, in its order
    Texts entries; // what the exclusions page makes of them
};

// How the exclusions page turns picked areas into entries: a folder gets
// "/*" ("*" alone after a "/"), anything else stays as it is; its buffer
// grows through basAdjustBuffer.
Texts AsExclusionEntries(const TSK_AREA* pAreas) {
    Texts entries;
    LPSTR buffer = nullptr;
    DWORD size = 0;
    for (const TSK_AREA* pArea = pAreas; pArea != nullptr; pArea = pArea->pNext) {
        const std::size_t length = std::strlen(pArea->szArea);
        if (basAdjustBuffer(&buffer, &size, static_cast<DWORD>(length + 3)) != 0) {
            ADD_FAILURE() << "no buffer";
            break;
        }
        std::strcpy(buffer, pArea->szArea);
        DWORD attributes = GetFileAttributesA(buffer);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            if (length == 0 || buffer[length - 1] != '/')
                std::strcat(buffer, "/");
            std::strcat(buffer, "*");
        }
        entries.emplace_back(buffer);
    }
    basFreeBuffer(&buffer, &size);
    return entries;
}

class ScanAreaBrowser : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Qt allows one application object at a time, so a suite that runs again keeps the one it
        // has.
        if (g_app != nullptr)
            return;
        // Has to be set before the QApplication is made, which picks its platform plugin then.
        // With "offscreen" the tests need no display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Static because QApplication keeps references to argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "task_tests";
        static char* argv[] = {name, nullptr};
        g_app = new QApplication(argc, argv);
    }
    void SetUp() override {
        ASSERT_TRUE(m_product.Ok()) << m_product.Error();
        m_home = m_product.Root() + "/home/anna";
        // A small tree with both kinds of entries, shown and hidden, at the top level and below.
        // The tests compare whole lists of children, so a new entry here changes what they have to
        // expect.
        for (const char* folder : {"Documents/Letters", "Music", ".cache"})
            fs::create_directories(m_home + "/" + folder);
        for (const char* file : {"Documents/report.txt", "notes.txt", ".profile", ".cache/inner"})
            std::ofstream(m_home + "/" + file) << "x";
        // Set before the libraries start and before a browser opens, so that the home item shows
        // this tree and not the real home folder.
        setenv("HOME", m_home.c_str(), 1);
        InitLibraries();
    }
    void TearDown() override {
        // Lets events still waiting be handled first, so that a window about to close is not
        // counted as left open. The libraries are freed only after that.
        QApplication::processEvents();
        EXPECT_EQ(AfxCloseLeftWindows(), "") << "windows left open";
        FreeLibraries();
    }
    void InitLibraries() {
        ASSERT_EQ(basInitLibrary(1), 0u);
        ASSERT_EQ(usiInitLibrary(0), 0u);
        m_bInitialised = true;
    }
    void FreeLibraries() {
        // FailuresGiveTheirCodes frees the libraries in the middle of the test; the flag keeps
        // TearDown from freeing them a second time.
        if (!m_bInitialised)
            return;
        // In the reverse order of InitLibraries.
        usiFreeLibrary();
        basFreeLibrary();
        m_bInitialised = false;
    }

    // Runs the browser while driver acts on it.
    CBrowsed Browse(const std::function<void(CAutomation&)>& driver) {
        CBrowsed browsed;
        // Whatever the caller's pointer held is replaced.
        auto* pAreas = reinterpret_cast<TSK_AREA*>(static_cast<std::uintptr_t>(0x10));
        // Started before the browse call, which does not come back until the dialog has closed.
        // Waiting for the dialog first means that a driver can act on the tree at once.
        CDriverHandle handle = RunDriver([&](CAutomation& a) {
            CHECK_STEP(a.WaitForDialog(IDD_TASK_SCANAREAS));
            driver(a);
        });
        browsed.code = tskBrowseForScanAreas(nullptr, &pAreas);
        // The driver has to be finished before its problems are read, and before this function
        // returns, since its lambda refers to driver here.
        handle.Join();
        EXPECT_EQ(handle.Problems(), "");
        browsed.bListNull = pAreas == nullptr;
        // The texts are copied before tskFreeAreas takes the list away.
        for (const TSK_AREA* p = pAreas; p != nullptr; p = p->pNext)
            browsed.areas.emplace_back(p->szArea);
        browsed.entries = AsExclusionEntries(pAreas);
        EXPECT_EQ(tskFreeAreas(&pAreas), 0u);
        EXPECT_EQ(pAreas, nullptr);
        return browsed;
    }

    // The tree's items directly below path, in their order.
    static Texts ChildrenOf(CAutomation& a, const std::string& path) {
        Texts children;
        CAutoValue<Texts> all = a.GetTreeItems(kTree);
        EXPECT_TRUE(all) << all.error;
        for (const std::string& item : all.value) {
            // Takes items that start with path and "/" and have no further "/". Below "Home
            // folder", "Home folder/Documents" gives "Documents", while "Home
            // folder/Documents/report.txt" is left out.
            if (item.size() > path.size() + 1 &&
                item.compare(0, path.size() + 1, path + "/") == 0 &&
                item.find('/', path.size() + 1) == std::string::npos)
                children.push_back(item.substr(path.size() + 1));
        }
        return children;
    }

    CProductFolder m_product;
    std::string m_home;
    bool m_bInitialised = false;
};

TEST_F(ScanAreaBrowser, OkGivesTheCheckedFoldersAndFilesInTreeOrder) {
    CBrowsed b = Browse([](CAutomation& a) {
        CAutoValue<Texts> items = a.GetTreeItems(kTree);
        ASSERT_TRUE(items) << items.error;
        ASSERT_GE(items.value.size(), 2u);
        EXPECT_EQ(items.value[0], "File system");
        // The home folder is open from the start; folders come first, hidden
        // names are left out.
        CHECK_STEP(a.WaitForTreeItem(kTree, kHome + "/notes.txt"));
        EXPECT_EQ(ChildrenOf(a, kHome), (Texts{"Documents", "Music", "notes.txt"}));
        // Checked in another order than the tree's.
        CHECK_STEP(a.CheckTreeItem(kTree, kHome + "/notes.txt"));
        CHECK_STEP(a.ExpandTreeItem(kTree, kHome + "/Documents"));
        // Expanding does not mean that the folder has been read, so each step that needs an item
        // waits for it first.
        CHECK_STEP(a.WaitForTreeItem(kTree, kHome + "/Documents/report.txt"));
        CHECK_STEP(a.CheckTreeItem(kTree, kHome + "/Documents/report.txt"));
        CHECK_STEP(a.CheckTreeItem(kTree, kHome + "/Documents"));
        CHECK_STEP(a.CheckTreeItem(kTree, "File system"));
        // A box checked and unchecked again is not picked.
        CHECK_STEP(a.CheckTreeItem(kTree, kHome + "/Music"));
        CHECK_STEP(a.CheckTreeItem(kTree, kHome + "/Music", false));
        CHECK_STEP(a.SelectTreeItem(kTree, kHome + "/Documents/report.txt"));
        CHECK_STEP(a.Click(IDOK));
    });
    EXPECT_EQ(b.code, 0u);
    // Each checked item is listed for itself, even when a checked folder above it already covers
    // it: "/" does not swallow Documents, nor Documents its report. The order is that of the tree
    // from top to bottom, not that of the checks.
    EXPECT_EQ(b.areas, (Texts{"/", m_home + "/Documents", m_home + "/Documents/report.txt",
                              m_home + "/notes.txt"}));
    EXPECT_EQ(b.entries, (Texts{"/*", m_home + "/Documents/*", m_home + "/Documents/report.txt",
                                m_home + "/notes.txt"}));
}

TEST_F(ScanAreaBrowser, AFolderReachedTwiceIsPickedOnce) {
    const std::string home = m_home;
    CBrowsed b = Browse([&home](CAutomation& a) {
        // The home folder below "/" is the same folder as the home item.
        std::string path = "File system";
        std::size_t start = 1;
        // Opens one level for each part of the path. For "/tmp/t" the first round takes "tmp" and
        // sets start to 5; the second finds no slash, takes "t" and sets start to 6, the length,
        // which ends the loop. No part may be a hidden name, as the tree leaves those out.
        while (start < home.size()) {
            std::size_t slash = home.find('/', start);
            std::string name =
                home.substr(start, slash == std::string::npos ? slash : slash - start);
            CHECK_STEP(a.ExpandTreeItem(kTree, path));
            path += "/" + name;
            CHECK_STEP(a.WaitForTreeItem(kTree, path));
            start = slash == std::string::npos ? home.size() : slash + 1;
        }
        CHECK_STEP(a.CheckTreeItem(kTree, path));
        // Now two items with the same path on disk are checked, and the list must name that path
        // once.
        CHECK_STEP(a.CheckTreeItem(kTree, kHome));
        CHECK_STEP(a.SelectTreeItem(kTree, path));
        CHECK_STEP(a.ExpectText(IDC_TASK_AREAS_PATH, home)); // the selected item's path
        CHECK_STEP(a.Click(IDOK));
    });
    EXPECT_EQ(b.code, 0u);
    EXPECT_EQ(b.areas, Texts{m_home});
}

TEST_F(ScanAreaBrowser, CancelGivesTheCancelCodeAndNothing) {
    // The ways to leave the dialog without OK. Each is a function that returns its result, so that
    // CHECK_STEP can report it like any other step.
    const struct {
        const char* how;
        std::function<CAutoResult(CAutomation&)> close;
    } cases[] = {
        {"Cancel", [](CAutomation& a) { return a.Click(IDCANCEL); }},
        {"Escape", [](CAutomation& a) { return a.PressKey(0, VK_ESCAPE); }},
        {"close box", [](CAutomation& a) { return a.CloseActiveWindow(); }},
    };
    for (const auto& c : cases) {
        CBrowsed b = Browse([&c](CAutomation& a) {
            CHECK_STEP(a.WaitForTreeItem(kTree, kHome + "/notes.txt"));
            // Something is checked first, so that a null list proves the pick was dropped and not
            // that there was none.
            CHECK_STEP(a.CheckTreeItem(kTree, kHome + "/notes.txt"));
            CHECK_STEP(c.close(a));
        });
        EXPECT_EQ(b.code, TSK_E_CANCELLED) << c.how;
        EXPECT_TRUE(b.bListNull) << c.how;
    }
    // OK with nothing checked is no failure, and no list.
    CBrowsed none = Browse([](CAutomation& a) { CHECK_STEP(a.Click(IDOK)); });
    // A cancelled run gives a null list too, so a caller has to tell the two apart by the code.
    EXPECT_EQ(none.code, 0u);
    EXPECT_TRUE(none.bListNull);
}

TEST_F(ScanAreaBrowser, HiddenEntriesOnlyWhenAskedFor) {
    CBrowsed b = Browse([](CAutomation& a) {
        CHECK_STEP(a.WaitForTreeItem(kTree, kHome + "/notes.txt"));
        CHECK_STEP(a.SetCheck(IDC_TASK_AREAS_HIDDEN, true));
        // Folders still come before files: .cache stands with the folders, and .profile comes
        // after Music as the first of the files.
        CHECK_STEP(a.WaitForTreeItem(kTree, kHome + "/.cache"));
        // In their places among the others, and a hidden folder opens too.
        EXPECT_EQ(ChildrenOf(a, kHome),
                  (Texts{".cache", "Documents", "Music", ".profile", "notes.txt"}));
        CHECK_STEP(a.ExpandTreeItem(kTree, kHome + "/.cache"));
        CHECK_STEP(a.WaitForTreeItem(kTree, kHome + "/.cache/inner"));
        CHECK_STEP(a.CheckTreeItem(kTree, kHome + "/.cache/inner"));
        CHECK_STEP(a.CheckTreeItem(kTree, kHome + "/.profile"));
        CHECK_STEP(a.CheckTreeItem(kTree, kHome + "/notes.txt"));
        // Hidden away, they take their checks with them...
        CHECK_STEP(a.SetCheck(IDC_TASK_AREAS_HIDDEN, false));
        EXPECT_EQ(ChildrenOf(a, kHome), (Texts{"Documents", "Music", "notes.txt"}));
        // ...and come back unchecked.
        CHECK_STEP(a.SetCheck(IDC_TASK_AREAS_HIDDEN, true));
        CHECK_STEP(a.WaitForTreeItem(kTree, kHome + "/.profile"));
        CAutoValue<UINT> state = a.GetTreeItemState(kTree, kHome + "/.profile");
        ASSERT_TRUE(state) << state.error;
        // State image 1 is the empty box and 2 the checked one. The index sits in bits 12 to 15 of
        // the state, so the mask cuts it out and 0x1000 is expected.
        EXPECT_EQ(state.value & TVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1));
        CHECK_STEP(a.CheckTreeItem(kTree, kHome + "/.cache"));
        CHECK_STEP(a.Click(IDOK));
    });
    EXPECT_EQ(b.code, 0u);
    // The checks on .profile and .cache/inner went when the items were hidden. notes.txt stayed in
    // view and kept its check, and .cache was checked after it came back.
    EXPECT_EQ(b.areas, (Texts{m_home + "/.cache", m_home + "/notes.txt"}));
}

TEST_F(ScanAreaBrowser, AFolderOfThousandsFillsWholeAndInOrder) {
    const std::string big = m_home + "/big";
    fs::create_directories(big + "/sub");
    // The folder leads the list because folders come before files, although "f0000" sorts before
    // "sub".
    Texts expected{"sub"};
    for (int i = 0; i < 5000; ++i) {
        char name[16];
        // Four digits with leading zeros make the order of the texts that of the numbers, from
        // f0000 to f4999.
        std::snprintf(name, sizeof name, "f%04d", i);
        expected.push_back(name);
    }
    // The files are made from last to first, so a tree that showed them in the order of their
    // making would fail the comparison.
    for (auto it = expected.rbegin(); it != expected.rend(); ++it) {
        if (*it != "sub")
            std::ofstream(big + "/" + *it) << "";
    }
    CBrowsed b = Browse([&expected](CAutomation& a) {
        // The home folder is read on its own thread when the dialog opens.
        CHECK_STEP(a.WaitForTreeItem(kTree, kHome + "/big"));
        CHECK_STEP(a.ExpandTreeItem(kTree, kHome + "/big"));
        // The last name in order is awaited before the whole list of 5001 children is compared.
        CHECK_STEP(a.WaitForTreeItem(kTree, kHome + "/big/f4999"));
        EXPECT_EQ(ChildrenOf(a, kHome + "/big"), expected); // no "Reading" note left
        CHECK_STEP(a.CheckTreeItem(kTree, kHome + "/big/f4999"));
        CHECK_STEP(a.Click(IDOK));
    });
    EXPECT_EQ(b.code, 0u);
    EXPECT_EQ(b.areas, Texts{big + "/f4999"});
}

TEST_F(ScanAreaBrowser, FolderThatCannotBeReadSaysSoAndAnEmptyOneLosesItsButton) {
    const std::string gone = m_home + "/gone";
    fs::create_directories(gone);
    fs::create_directories(m_home + "/empty");
    CBrowsed b = Browse([&gone](CAutomation& a) {
        CHECK_STEP(a.WaitForTreeItem(kTree, kHome + "/gone"));
        std::error_code ec;
        // Removed only after its item has appeared, so the tree offers a folder that is no longer
        // there. It is empty, which fs::remove needs, and the error code keeps a failure from
        // throwing inside the driver.
        fs::remove(gone, ec); // away before it is opened
        CHECK_STEP(a.ExpandTreeItem(kTree, kHome + "/gone"));
        CHECK_STEP(a.WaitForTreeItem(kTree, kHome + "/gone/This folder cannot be read."));
        // The note is nothing to pick.
        EXPECT_FALSE(a.CheckTreeItem(kTree, kHome + "/gone/This folder cannot be read."));

        // The dialog is already open; this only fetches its handle, from which the tree control is
        // found.
        CAutoValue<HWND> dlg = a.WaitForDialog(IDD_TASK_SCANAREAS);
        ASSERT_TRUE(dlg) << dlg.error;
        CHECK_STEP(a.ExpandTreeItem(kTree, kHome + "/empty"));
        // Once read, the empty folder has nothing to open any more.
        HWND hTree = GetDlgItem(dlg.value, kTree);
        CHECK_STEP(a.WaitUntil(
            [hTree] {
                auto* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(hTree));
                // The first item at the top is "File system" and the next one the home folder,
                // whose children are searched here.
                HTREEITEM h = tree->GetChildItem(tree->GetNextSiblingItem(tree->GetRootItem()));
                while (h != nullptr && tree->GetItemText(h) != "empty")
                    h = tree->GetNextSiblingItem(h);
                // When no item is named "empty" the loop ends with null. That counts as not yet
                // done, so a missing item cannot pass for one without a button.
                return h != nullptr && !tree->ItemHasChildren(h);
            },
            "the empty folder's button to go"));
        CHECK_STEP(a.Click(IDOK));
    });
    EXPECT_EQ(b.code, 0u);
}

// The picture of docs/screenshots/browser-scan-areas.png: with
// CFGP_SCREENSHOT_DIR set, the test leaves it there.
TEST_F(ScanAreaBrowser, ScreenshotOfTheBrowser) {
    // Added to the tree that SetUp made. Documents/Letters is there already, which
    // create_directories accepts.
    for (const char* folder :
         {"Documents/Invoices", "Documents/Letters", "Downloads", "Pictures/Holidays", "Projects"})
        fs::create_directories(m_home + "/" + folder);
    for (const char* file : {"Documents/cv.odt", "todo.txt"})
        std::ofstream(m_home + "/" + file) << "x";
    const std::string picture = m_product.Root() + "/browser.png";
    CBrowsed b = Browse([&picture](CAutomation& a) {
        CHECK_STEP(a.WaitForTreeItem(kTree, kHome + "/todo.txt"));
        CHECK_STEP(a.ExpandTreeItem(kTree, kHome + "/Documents"));
        CHECK_STEP(a.WaitForTreeItem(kTree, kHome + "/Documents/cv.odt"));
        CHECK_STEP(a.CheckTreeItem(kTree, kHome + "/Downloads"));
        CHECK_STEP(a.CheckTreeItem(kTree, kHome + "/Documents/Letters"));
        CHECK_STEP(a.SelectTreeItem(kTree, kHome + "/Documents/Letters"));
        CHECK_STEP(a.Screenshot(picture));
        CHECK_STEP(a.Click(IDCANCEL));
    });
    EXPECT_EQ(b.code, TSK_E_CANCELLED);
    std::ifstream in(picture, std::ios::binary);
    // Zeros at first, so a picture that is missing or too short fails the comparison below. A PNG
    // file has the letters "PNG" in its second to fourth bytes.
    char signature[8] = {};
    in.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    if (const char* dir = std::getenv("CFGP_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
        std::error_code ec;
        // An existing picture is replaced. A folder that cannot be written to fails the test with
        // the system's message.
        fs::copy_file(picture, std::string(dir) + "/browser-scan-areas.png",
                      fs::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << ec.message();
    }
}

TEST_F(ScanAreaBrowser, FailuresGiveTheirCodes) {
    TSK_AREA* pAreas = nullptr;
    EXPECT_EQ(tskBrowseForScanAreas(nullptr, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(tskFreeAreas(nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(tskFreeAreas(&pAreas), 0u); // an empty list

    // Without the UI library there is no language module.
    FreeLibraries();
    // A pointer that is not null, to show that a failed call clears it as well.
    pAreas = reinterpret_cast<TSK_AREA*>(static_cast<std::uintptr_t>(0x10));
    EXPECT_EQ(tskBrowseForScanAreas(nullptr, &pAreas), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(pAreas, nullptr);

    // A language module without the browser's template.
    const std::vector<BYTE> bytes = res::WriteModule(res::ModuleData{});
    fs::create_directories(m_product.Home() + "/Lang/1040");
    std::ofstream(m_product.Home() + "/Lang/1040/Lang.dll", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // The section goes in front of the profile's own text, which is kept.
    std::string profile = m_product.ReadProfile();
    m_product.WriteProfile("[Languages]\nEngine=1040\n" + profile);
    // Started again only now that the module and the profile are in place, so that the libraries
    // start with the new language. TearDown frees them.
    InitLibraries();
    EXPECT_EQ(tskBrowseForScanAreas(nullptr, &pAreas), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(pAreas, nullptr);
}

} // namespace
