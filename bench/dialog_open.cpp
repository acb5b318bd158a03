// Opening and closing the configuration dialog for caller flags 0x3: from the
// call of cfpDoConfig until the dialog is shown with every page made, and from
// pressing OK until cfpDoConfig returns (the pages' Update and the Save of
// every setting included). The floor is a plain Qt dialog made in the same run
// from the same templates of the same language module: the same widgets, tree
// items and hidden pages, without the framework, the pages' work or the stores.
#include <PageClasses.h>
#include <PageRegistry.h>
#include <PageTable.h>
#include <cfgp/CfgResource.h>
#include <framework/Automation.h>
#include <kivCfgP.h>
#include <win32/Module.h>
#include <win32/ResourceModule.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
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

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr DWORD kFlags = 0x3;

struct CTimes {
    double open = 0;  // seconds
    double close = 0; // seconds
};

// A private product folder, per-user store and runtime folder for the run.
void MakeProduct() {
    static const std::string root = [] {
        std::string pattern = fs::temp_directory_path().string() + "/cfgp-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        fs::copy(CFGP_DEMO_DIR, pattern + "/product", fs::copy_options::recursive);
        fs::copy_file(std::string(CFGP_SOURCE_DIR) + "/demo/Tarvo.ini",
                      pattern + "/product/Tarvo.ini", fs::copy_options::overwrite_existing);
        fs::create_directories(pattern + "/config");
        fs::create_directories(pattern + "/runtime");
        chmod((pattern + "/runtime").c_str(), 0700);
        setenv("TARVO_HOME", (pattern + "/product").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (pattern + "/runtime").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return pattern;
    }();
    (void)root;
}

struct CPlugin {
    uint32_t (*init)() = nullptr;
    uint32_t (*doConfig)(const CFP_PARAMS*) = nullptr;
    uint32_t (*free)() = nullptr;
};

CPlugin& Plugin() {
    static CPlugin p = [] {
        MakeProduct();
        CPlugin q;
        void* lib = dlopen(CFGP_LIB_DIR "/libkivCfgP.so", RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr)
            std::abort();
        q.init = reinterpret_cast<uint32_t (*)()>(dlsym(lib, "cfpInitLibrary"));
        q.doConfig = reinterpret_cast<uint32_t (*)(const CFP_PARAMS*)>(dlsym(lib, "cfpDoConfig"));
        q.free = reinterpret_cast<uint32_t (*)()>(dlsym(lib, "cfpFreeLibrary"));
        if (q.init() != 0) // brings up the Qt application object; kept for the run
            std::abort();
        return q;
    }();
    return p;
}

// One pass of the plug-in: the first event of the dialog's modal loop marks
// it shown (every page has been made inside OnInitDialog before that) and
// presses OK there.
CTimes PluginPass() {
    CPlugin& p = Plugin();
    CTimes t;
    Clock::time_point t0, t1, t2;
    QTimer::singleShot(0, [&] {
        t1 = Clock::now();
        CAutomation am(1000);
        if (!am.WaitForDialog(IDD_CONFIG, 0))
            std::abort();
        t2 = Clock::now();
        am.Click(IDOK);
    });
    CFP_PARAMS params{kFlags, nullptr, 0};
    t0 = Clock::now();
    if (p.doConfig(&params) != 0)
        std::abort();
    const Clock::time_point t3 = Clock::now();
    t.open = std::chrono::duration<double>(t1 - t0).count();
    t.close = std::chrono::duration<double>(t3 - t2).count();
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

QWidget* MakeControl(const res::DialogItem& item, QWidget* parent) {
    const DWORD kind = item.style & 0xF;
    const QString text = QString::fromUtf8(item.text.c_str());
    if (item.windowClass == "Button") {
        if (kind == 2 || kind == 3 || kind == 5 || kind == 6)
            return new QCheckBox(text, parent);
        if (kind == 4 || kind == 9)
            return new QRadioButton(text, parent);
        return new QPushButton(text, parent);
    }
    if (item.windowClass == "Edit")
        return new QLineEdit(text, parent);
    if (item.windowClass == "msctls_trackbar32")
        return new QSlider(Qt::Horizontal, parent);
    if (item.windowClass == "SysTreeView32" || item.windowClass == "SysListView32")
        return new QTreeWidget(parent);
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

CTimes FloorPass() {
    static HMODULE lang = [] {
        MakeProduct();
        RegisterCfgPageClasses(); // which pages the plug-in builds
        Plugin();                 // the same Qt application object
        return LoadLibraryA(
            (std::string(std::getenv("TARVO_HOME")) + "/Lang/1033/Lang.dll").c_str());
    }();
    CTimes t;
    const Clock::time_point t0 = Clock::now();
    Clock::time_point t1, t2;
    QDialog dlg;
    Populate(dlg, *FindDialogTemplate(lang, IDD_CONFIG));
    auto* tree = dlg.findChild<QTreeWidget*>(QString::number(IDC_CONFIG_TREE));
    for (const CFP_PAGE& row : g_cfgPages) {
        if (!(row.dwCallerMask & kFlags) || FindPageClass(row.nTemplateID) == nullptr)
            continue;
        const res::DialogTemplate* pt = FindDialogTemplate(lang, static_cast<int>(row.nTemplateID));
        if (pt == nullptr)
            continue;
        auto* page = new QWidget(&dlg);
        Populate(*page, *pt);
        page->hide();
        char label[260] = {};
        LoadStringA(lang, row.nLabelID, label, sizeof label);
        if (tree)
            tree->addTopLevelItem(new QTreeWidgetItem(QStringList(QString::fromUtf8(label))));
    }
    QTimer::singleShot(0, &dlg, [&] {
        t1 = Clock::now();
        t2 = Clock::now();
        dlg.accept();
    });
    dlg.exec();
    const Clock::time_point t3 = Clock::now();
    t.open = std::chrono::duration<double>(t1 - t0).count();
    t.close = std::chrono::duration<double>(t3 - t2).count();
    return t;
}

template <CTimes (*Pass)(), bool bOpen> void BM_Dialog(benchmark::State& state) {
    for (auto _ : state) {
        const CTimes t = Pass();
        state.SetIterationTime(bOpen ? t.open : t.close);
    }
}

BENCHMARK(BM_Dialog<&PluginPass, true>)
    ->Name("plugin/open_until_shown")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dialog<&FloorPass, true>)
    ->Name("qt_floor/open_until_shown")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dialog<&PluginPass, false>)
    ->Name("plugin/ok_until_return")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dialog<&FloorPass, false>)
    ->Name("qt_floor/ok_until_return")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
