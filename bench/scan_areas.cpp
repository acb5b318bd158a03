// A large folder in the scan-area browser and in the file-name completion:
// from opening the folder (typing its path) until every entry is shown (every
// proposal is there), and the longest time the UI thread answered no event
// meanwhile, which is what a user would feel as a freeze. The folder has
// range(0) files; it lives in the run's private home folder.
#include <base/kivBase.h>
#include <framework/Afx.h>
#include <framework/Automation.h>
#include <framework/TreeCtrl.h>
#include <task/TaskResource.h>
#include <task/kivTask.h>
#include <ui/kivUInt.h>
#include <win32/Module.h>
#include <win32/ResourceModule.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The run's product folder (a copy of the demo one), home folder and stores.
const std::string& Root() {
    // Built on the first call only, and the order matters: the folders and variables must be in
    // place before the two libraries start, since Qt reads its platform when the application is
    // created.
    static const std::string root = [] {
        std::string pattern = fs::temp_directory_path().string() + "/cfgp-bench-areas-XXXXXX";
        // mkdtemp writes the unique name over the X's in place, so from here on pattern is the
        // real path.
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        fs::copy(CFGP_DEMO_DIR, pattern + "/product", fs::copy_options::recursive);
        for (const char* sub : {"config", "runtime", "home"}) {
            fs::create_directories(pattern + "/" + sub);
            // create_directories leaves the mode to the umask; a runtime folder has to be open to
            // its owner alone.
            chmod((pattern + "/" + sub).c_str(), 0700);
        }
        setenv("TARVO_HOME", (pattern + "/product").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (pattern + "/runtime").c_str(), 1);
        setenv("HOME", (pattern + "/home").c_str(), 1);
        // The last argument 0 keeps a platform already set by the caller, while the variables
        // above are overwritten.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (basInitLibrary(1) != 0 || usiInitLibrary(0) != 0) // makes the Qt application
            std::abort();
        return pattern;
    }();
    // Registered after root is complete, so at exit the handler runs before root's destructor and
    // can still use the string.
    static const bool removed = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Root(), ec);
        });
        return true;
    }();
    (void)removed;
    return root;
}

// A folder "big<n>" of n files in the home folder; its name.
std::string BigFolder(int n) {
    std::string name = "big" + std::to_string(n);
    std::string path = Root() + "/home/" + name;
    // Both benchmarks use the same sizes, so the second finds big1000 and the others already
    // filled and creates nothing.
    if (!fs::exists(path)) {
        fs::create_directories(path);
        for (int i = 0; i < n; ++i)
            std::ofstream(path + "/file-" + std::to_string(i) + ".dat");
    }
    return name;
}

// Records the longest gap between turns of the UI thread's event loop while
// armed.
class CStallMeter {
public:
    // A timer of interval 0 fires once per turn of the event loop, so the time between two ticks
    // is how long the loop was busy. The meter has to be made on the thread whose loop is
    // measured, after Root() has made the Qt application.
    CStallMeter() {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            Clock::time_point now = Clock::now();
            // The gap is judged at the tick that ends it, and m_last moves on even while disarmed.
            // With ticks at 12 and 40 ms and Arm at 13 ms, 28 ms is recorded, not the time since
            // some much older tick.
            if (m_bArmed.load() && m_last != Clock::time_point{})
                m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start();
    }
    void Arm() { m_bArmed = true; }
    void Disarm() { m_bArmed = false; }
    double LongestMs() const {
        return std::chrono::duration<double, std::milli>(m_longest).count();
    }

private:
    QTimer m_timer;
    // Atomic because the driver's script sets it while the timer's handler reads it.
    std::atomic<bool> m_bArmed{false};
    // The clock's epoch stands for "no tick yet", so the first tick yields no gap.
    Clock::time_point m_last{};
    Clock::duration m_longest{};
};

void BM_BrowserFillsALargeFolder(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string folder = BigFolder(n);
    double stall = 0;
    for (auto _ : state) {
        CStallMeter meter;
        double seconds = 0;
        // Started before the browser opens, because the call below returns only once the dialog is
        // closed, which this script does with Cancel. The script writes to locals by reference, so
        // they must outlive it.
        CDriverHandle driver = RunDriver(
            [&](CAutomation& a) {
                CAutoValue<HWND> dlg = a.WaitForDialog(IDD_TASK_SCANAREAS);
                if (!dlg || !a.WaitForTreeItem(IDC_TASK_AREAS_TREE, "Home folder/" + folder))
                    std::abort();
                HWND hTree = GetDlgItem(dlg.value, IDC_TASK_AREAS_TREE);
                auto count = [hTree] {
                    return static_cast<CTreeCtrl*>(CWnd::FromHandle(hTree))->GetCount();
                };
                UINT before = 0;
                // The count before expanding is the base for the end condition: with 5 items shown
                // and n = 1000, the folder is complete at 1005.
                if (!a.WaitUntil([&] { return (before = count()) > 0; }, "the tree"))
                    std::abort();
                meter.Arm();
                Clock::time_point t0 = Clock::now();
                a.ExpandTreeItem(IDC_TASK_AREAS_TREE, "Home folder/" + folder);
                // Every file, and the "Reading" note gone again.
                if (!a.WaitUntil([&] { return count() == before + static_cast<UINT>(n); },
                                 "the folder", 600000))
                    std::abort();
                // Taken before Cancel, so closing the dialog is not part of the time.
                seconds = std::chrono::duration<double>(Clock::now() - t0).count();
                meter.Disarm();
                a.Click(IDCANCEL);
            },
            600000);
        TSK_AREA* pAreas = nullptr;
        tskBrowseForScanAreas(nullptr, &pAreas);
        // The script must have ended before seconds and the meter are read or go out of scope.
        driver.Join();
        state.SetIterationTime(seconds);
        // The worst stall of all iterations is kept, as a mean would hide a single freeze.
        stall = std::max(stall, meter.LongestMs());
    }
    state.counters["longest_stall_ms"] = stall;
}

// A dialog with one edit control that completes file names.
constexpr int kDialog = 700;
constexpr int kEdit = 1001;

// Completion is attached in OnInitDialog, after the base class call, because the edit control has
// no window before the dialog is created.
class CEditDlg : public CDialog {
public:
    CEditDlg() : CDialog(kDialog) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        basAutoComplete(GetDlgItem(kEdit)->m_hWnd, BAS_AUTOCOMPLETE_FILES);
        return TRUE;
    }
};

// Writes a module holding just this dialog template to the run's folder and loads it once, so that
// CEditDlg can find its template by number like any other resource dialog.
HMODULE EditModule() {
    static HMODULE module = [] {
        res::ModuleData data;
        res::DialogTemplate t;
        t.id = kDialog;
        t.style = WS_POPUP | WS_CAPTION;
        t.cx = 240;
        t.cy = 40;
        res::DialogItem edit;
        edit.windowClass = "Edit";
        edit.id = kEdit;
        edit.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
        edit.x = 5;
        edit.y = 5;
        edit.cx = 230;
        edit.cy = 12;
        t.items.push_back(edit);
        res::DialogItem cancel;
        cancel.windowClass = "Button";
        cancel.id = IDCANCEL;
        cancel.text = "Cancel";
        cancel.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        // 185 + 50 = 235 lines the button's right edge up with the edit control's, 5 + 230,
        // leaving a margin of 5 in the width of 240.
        cancel.x = 185;
        cancel.y = 22;
        cancel.cx = 50;
        cancel.cy = 14;
        t.items.push_back(cancel);
        data.dialogs.push_back(t);
        std::vector<BYTE> bytes = res::WriteModule(data);
        std::string path = Root() + "/Edit.dll";
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before it is loaded.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return LoadLibraryA(path.c_str());
    }();
    return module;
}

void BM_CompletionOfALargeFolder(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // The closing slash leaves the name part empty, so every file in the folder matches.
    const std::string folder = Root() + "/home/" + BigFolder(n) + "/";
    // Must come before DoModal, which looks the template up through this handle.
    AfxSetResourceHandle(EditModule());
    double stall = 0;
    for (auto _ : state) {
        CStallMeter meter;
        double seconds = 0;
        std::size_t shown = 0;
        CDriverHandle driver = RunDriver(
            [&](CAutomation& a) {
                if (!a.WaitForDialog(kDialog))
                    std::abort();
                meter.Arm();
                Clock::time_point t0 = Clock::now();
                a.Type(kEdit, folder);
                CAutoValue<std::vector<std::string>> proposals = a.GetCompletions(kEdit, 600000);
                seconds = std::chrono::duration<double>(Clock::now() - t0).count();
                meter.Disarm();
                shown = proposals.value.size();
                a.PressKey(0, VK_ESCAPE);
                a.Click(IDCANCEL);
            },
            600000);
        CEditDlg dlg;
        dlg.DoModal();
        driver.Join();
        // A partial list would give a time for less work, so the run is reported as an error
        // instead.
        if (shown != static_cast<std::size_t>(n))
            state.SkipWithError("not every entry was proposed");
        state.SetIterationTime(seconds);
        stall = std::max(stall, meter.LongestMs());
    }
    state.counters["longest_stall_ms"] = stall;
}

// Manual time reports only what the script measured, without opening and closing the dialog. The
// iterations are fixed at 3, so the library does not choose a count itself.
BENCHMARK(BM_BrowserFillsALargeFolder)
    ->Name("browser/open_large_folder")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_CompletionOfALargeFolder)
    ->Name("completion/propose_large_folder")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

// Root() is first called from inside a benchmark, so merely listing the benchmarks creates no
// folder and starts no Qt.
BENCHMARK_MAIN();
