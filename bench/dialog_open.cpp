// Opening the configuration dialog for caller flags 0x3, against a plain Qt
// floor made in the same iteration from the same templates of the same
// language module: the same widgets, tree items and pages (the first shown
// with its tree item selected, the others hidden), without the framework, the
// pages' work or the stores. Every page the page table gives
// and the page registry knows is counted, on both sides.
//
//  - open/unskinned, open/harbour: from the call of cfpDoConfig until the
//    dialog is shown with every page made (its modal loop's first event),
//    without a skin and with the shipped Harbour skin. The counters give the
//    floor (floor_ms), the ratio of the sums (ratio), and the floor with the
//    Harbour sheet set on the plain dialog (sheet_floor_ms), which is what a
//    plain Qt program pays for the skin as a style sheet.
//  - close/unskinned: from pressing OK until cfpDoConfig returns (the pages'
//    Update and the Save of every setting), for information.
//
// Under bench/callgrind_phases.sh each phase is also counted in instructions:
// plugin_open, plugin_harbour_open, floor_open, floor_sheet_open, plugin_close.
#include "CallgrindPhase.h"
#include "RuntimeParent.h"

#include <PageClasses.h>
#include <PageRegistry.h>
#include <PageTable.h>
#include <base/kivBase.h>
#include <cfgp/CfgResource.h>
#include <framework/Automation.h>
#include <kivCfgP.h>
#include <win32/Module.h>
#include <win32/ResourceModule.h>
#include <win32/WinStyles.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr DWORD kFlags = 0x3;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct CTimes {
    Clock::duration open{};
    Clock::duration close{};
};

// A private product folder, per-user store and runtime folder for the run;
// the folders made, for removing them at the end.
std::vector<std::string> MakeProduct() {
    static const std::string runtime = [] {
        std::string pattern = BenchRuntimeParent() + "/cfgp-bench-runtime-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern;
    }();
    static const std::string root = [] {
        std::string pattern = fs::temp_directory_path().string() + "/cfgp-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        fs::copy(CFGP_DEMO_DIR, pattern + "/product", fs::copy_options::recursive);
        fs::copy_file(std::string(CFGP_SOURCE_DIR) + "/demo/Tarvo.ini",
                      pattern + "/product/Tarvo.ini", fs::copy_options::overwrite_existing);
        fs::create_directories(pattern + "/config");
        chmod(runtime.c_str(), 0700);
        setenv("TARVO_HOME", (pattern + "/product").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return pattern;
    }();
    return {root, runtime};
}

struct CPlugin {
    uint32_t (*init)() = nullptr;
    uint32_t (*doConfig)(const CFP_PARAMS*) = nullptr;
    uint32_t (*free)() = nullptr;
    int nSkinned = -1; // -1: not initialised
};

CPlugin& Plugin() {
    static CPlugin p = [] {
        CPlugin q;
        void* lib = dlopen(CFGP_LIB_DIR "/libkivCfgP.so", RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr)
            std::abort();
        q.init = reinterpret_cast<uint32_t (*)()>(dlsym(lib, "cfpInitLibrary"));
        q.doConfig = reinterpret_cast<uint32_t (*)(const CFP_PARAMS*)>(dlsym(lib, "cfpDoConfig"));
        q.free = reinterpret_cast<uint32_t (*)()>(dlsym(lib, "cfpFreeLibrary"));
        return q;
    }();
    return p;
}

// The plug-in initialised with the Harbour skin or without a skin. The UI
// library reads the skin setting when it is initialised; the application
// object is the benchmark's, so it outlives the switch.
CPlugin& PluginWithSkin(bool bSkinned) {
    CPlugin& p = Plugin();
    if (p.nSkinned == (bSkinned ? 1 : 0))
        return p;
    if (p.nSkinned >= 0)
        p.free();
    basInitLibrary(1);
    basWriteProfileStringA("UserInterface", "Skin", bSkinned ? "Harbour" : "");
    basFreeLibrary();
    if (p.init() != 0)
        std::abort();
    p.nSkinned = bSkinned ? 1 : 0;
    return p;
}

// One pass of the plug-in: the first event of the dialog's modal loop marks
// it shown (every page has been made inside OnInitDialog before that) and
// presses OK there.
CTimes PluginPass(bool bSkinned) {
    CPlugin& p = PluginWithSkin(bSkinned);
    CTimes t;
    Clock::time_point t0, t1, t2;
    QTimer::singleShot(0, [&] {
        t1 = Clock::now();
        CallgrindPhaseEnd(bSkinned ? "plugin_harbour_open" : "plugin_open");
        CAutomation am(1000);
        if (!am.WaitForDialog(IDD_CONFIG, 0))
            std::abort();
        CallgrindPhaseBegin();
        t2 = Clock::now();
        am.Click(IDOK);
    });
    CFP_PARAMS params{kFlags, nullptr, 0};
    t0 = Clock::now();
    CallgrindPhaseBegin();
    if (p.doConfig(&params) != 0)
        std::abort();
    const Clock::time_point t3 = Clock::now();
    CallgrindPhaseEnd("plugin_close");
    t.open = t1 - t0;
    t.close = t3 - t2;
    return t;
}

// ---- the floor: the same templates as plain Qt widgets.
struct CUnits {
    int baseX, baseY;
    QRect Px(int x, int y, int cx, int cy) const {
        return QRect(x * baseX / 4, y * baseY / 8, cx * baseX / 4, cy * baseY / 8);
    }
};

CUnits UnitsOf(const QWidget& w) {
    const QFontMetrics fm(w.font());
    const int avg =
        fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
    return {avg, fm.height()};
}

// The widget of the class the dialog makes for the control: group boxes,
// frames and lines, multi-line edits included.
QWidget* MakeControl(const res::DialogItem& item, QWidget* parent) {
    const DWORD kind = item.style & 0xF;
    const QString text = QString::fromUtf8(item.text.c_str());
    if (item.windowClass == "Button") {
        if (kind == BS_GROUPBOX)
            return new QGroupBox(text, parent);
        if (kind == 2 || kind == 3 || kind == 5 || kind == 6)
            return new QCheckBox(text, parent);
        if (kind == 4 || kind == 9)
            return new QRadioButton(text, parent);
        return new QPushButton(text, parent);
    }
    if (item.windowClass == "Edit") {
        if (item.style & ES_MULTILINE)
            return new QPlainTextEdit(text, parent);
        return new QLineEdit(text, parent);
    }
    if (item.windowClass == "msctls_trackbar32")
        return new QSlider(Qt::Horizontal, parent);
    if (item.windowClass == "SysTreeView32" || item.windowClass == "SysListView32")
        return new QTreeWidget(parent);
    const DWORD staticKind = item.style & SS_TYPEMASK;
    if (staticKind >= SS_BLACKRECT && staticKind <= SS_WHITEFRAME)
        return new QFrame(parent);
    if (staticKind >= SS_ETCHEDHORZ && staticKind <= SS_ETCHEDFRAME) {
        auto* f = new QFrame(parent);
        f->setFrameShape(staticKind == SS_ETCHEDFRAME  ? QFrame::Panel
                         : staticKind == SS_ETCHEDHORZ ? QFrame::HLine
                                                       : QFrame::VLine);
        return f;
    }
    return new QLabel(text, parent);
}

void Populate(QWidget& w, const res::DialogTemplate& t) {
    const CUnits u = UnitsOf(w);
    w.resize(u.Px(0, 0, t.cx, t.cy).size());
    for (const res::DialogItem& item : t.items) {
        QWidget* c = MakeControl(item, &w);
        c->setGeometry(u.Px(item.x, item.y, item.cx, item.cy));
        c->setObjectName(QString::number(item.id));
    }
}

HMODULE FloorLanguage() {
    static HMODULE lang = [] {
        RegisterCfgPageClasses(); // which pages the plug-in builds
        return LoadLibraryA(
            (std::string(std::getenv("TARVO_HOME")) + "/Lang/1033/Lang.dll").c_str());
    }();
    return lang;
}

const QString& HarbourSheet() {
    static const QString sheet = [] {
        QFile file(QString::fromUtf8(std::getenv("TARVO_HOME")) + "/Skins/Harbour.qss");
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        return QString::fromUtf8(file.readAll());
    }();
    return sheet;
}

// The floor, with the Harbour sheet set on the dialog once its own controls
// are made (where the plug-in's dialog takes the skin) when bSheet is set.
CTimes FloorPass(bool bSheet) {
    const HMODULE lang = FloorLanguage();
    const QString& sheet = HarbourSheet();
    CTimes t;
    const Clock::time_point t0 = Clock::now();
    Clock::time_point t1, t2;
    CallgrindPhaseBegin();
    QDialog dlg;
    Populate(dlg, *FindDialogTemplate(lang, IDD_CONFIG));
    if (bSheet)
        dlg.setStyleSheet(sheet);
    auto* tree = dlg.findChild<QTreeWidget*>(QString::number(IDC_CONFIG_TREE));
    // The dialog shows its first page with the tree's first item selected;
    // the other pages wait hidden.
    bool bFirst = true;
    for (const CFP_PAGE& row : g_cfgPages) {
        if (!(row.dwCallerMask & kFlags) || FindPageClass(row.nTemplateID) == nullptr)
            continue;
        const res::DialogTemplate* pt = FindDialogTemplate(lang, static_cast<int>(row.nTemplateID));
        if (pt == nullptr)
            continue;
        auto* page = new QWidget(&dlg);
        Populate(*page, *pt);
        if (!bFirst)
            page->hide();
        char label[260] = {};
        LoadStringA(lang, row.nLabelID, label, sizeof label);
        if (tree) {
            auto* item = new QTreeWidgetItem(QStringList(QString::fromUtf8(label)));
            tree->addTopLevelItem(item);
            if (bFirst)
                tree->setCurrentItem(item);
        }
        bFirst = false;
    }
    QTimer::singleShot(0, &dlg, [&] {
        t1 = Clock::now();
        CallgrindPhaseEnd(bSheet ? "floor_sheet_open" : "floor_open");
        t2 = Clock::now();
        dlg.accept();
    });
    dlg.exec();
    const Clock::time_point t3 = Clock::now();
    t.open = t1 - t0;
    t.close = t3 - t2;
    return t;
}

// Each iteration opens the plug-in's dialog and then the floor, so that both
// meet the same state of a shared machine.
void BM_Open(benchmark::State& state, bool bSkinned) {
    PluginWithSkin(bSkinned);
    Clock::duration plugin{}, floor{}, sheetFloor{};
    for (auto _ : state) {
        const CTimes p = PluginPass(bSkinned);
        const CTimes f = FloorPass(false);
        if (bSkinned)
            sheetFloor += FloorPass(true).open;
        plugin += p.open;
        floor += f.open;
        state.SetIterationTime(Seconds(p.open));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = Seconds(floor) * 1e3 / n;
    state.counters["ratio"] = Seconds(plugin) / Seconds(floor);
    if (bSkinned)
        state.counters["sheet_floor_ms"] = Seconds(sheetFloor) * 1e3 / n;
}

void BM_Close(benchmark::State& state) {
    PluginWithSkin(false);
    for (auto _ : state)
        state.SetIterationTime(Seconds(PluginPass(false).close));
}

BENCHMARK_CAPTURE(BM_Open, unskinned, false)
    ->Name("open/unskinned")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Open, harbour, true)
    ->Name("open/harbour")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Close)->Name("close/unskinned")->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> folders = MakeProduct();
    // The benchmark's own application object: the UI library uses it and
    // leaves it alone when it is released, so the skin can be switched.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (Plugin().nSkinned >= 0)
        Plugin().free();
    for (const std::string& folder : folders) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    return 0;
}
