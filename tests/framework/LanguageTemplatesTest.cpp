// Every template of every language module the build ships (installed under
// Lang/, packaged under Setup/Packages/), laid out as the product shows it: a
// page inside the configuration dialog of its language, any other template as
// a dialog of its own. A translation whose text does not fit, a page whose
// Alt+letter is also the dialog's, or a control a screen reader cannot name
// fails with the language, the template, the control and its text. The
// program runs twice, as built and with QT_SCALE_FACTOR=2 (CMakeLists.txt).
#include "FrameworkTestSupport.h"

#include <DialogChecks.h>
#include <cfgp/CfgResource.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace {

struct SLanguage {
    std::string id;
    std::string path;
};

// The language modules of the demo product folder, installed or packaged.
std::vector<SLanguage> ShippedLanguages() {
    std::vector<SLanguage> out;
    for (const char* folder : {"/Lang", "/Setup/Packages"}) {
        std::error_code ec;
        for (const fs::directory_entry& e :
             fs::directory_iterator(std::string(CFGP_DEMO_DIR) + folder, ec)) {
            const fs::path module = e.path() / "Lang.dll";
            if (fs::exists(module))
                out.push_back({e.path().filename().string(), module.string()});
        }
    }
    std::sort(out.begin(), out.end(),
              [](const SLanguage& a, const SLanguage& b) { return a.id < b.id; });
    return out;
}

// One template as the product shows it: its window, and for a page the
// configuration dialog around it.
struct SShown {
    const SLanguage& language;
    const res::DialogTemplate& t;
    HWND hDlg;
    HWND hConfig; // the configuration dialog a page sits in, or null
    std::string Where() const {
        return "language " + language.id + ", template " + std::to_string(t.id) +
               (hConfig != nullptr ? " (a page of the configuration dialog)" : "");
    }
};

class LanguageTemplates : public FrameworkTest {
protected:
    // Runs check on every template of every shipped language.
    void ForEachTemplate(const std::function<void(const SShown&)>& check) {
        const std::vector<SLanguage> languages = ShippedLanguages();
        ASSERT_GE(languages.size(), 3u) << "English and two translations at least";
        for (const SLanguage& language : languages) {
            SCOPED_TRACE("language " + language.id);
            std::ifstream in(language.path, std::ios::binary);
            std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            res::ModuleData data;
            std::string error;
            ASSERT_TRUE(res::ReadModule(bytes.data(), bytes.size(), data, error)) << error;
            HMODULE hModule = LoadLibraryA(language.path.c_str());
            ASSERT_NE(hModule, nullptr) << language.path;
            HINSTANCE hPrevious = AfxGetResourceHandle();
            AfxSetResourceHandle(hModule);
            WalkModule(language, data, check);
            AfxSetResourceHandle(hPrevious);
            FreeLibrary(hModule);
        }
    }

private:
    static void WalkModule(const SLanguage& language, const res::ModuleData& data,
                           const std::function<void(const SShown&)>& check) {
        CDialog config(IDD_CONFIG);
        ASSERT_TRUE(config.Create(IDD_CONFIG, nullptr)) << "language " << language.id;
        config.ShowWindow(SW_SHOW);
        RECT area{};
        if (CWnd* pArea = config.GetDlgItem(IDC_CONFIG_PLACEHOLDER)) {
            pArea->GetWindowRect(&area);
            config.ScreenToClient(&area);
            // The configuration dialog removes its placeholder; a page then
            // covers its place.
            pArea->DestroyWindow();
        }
        for (const res::DialogTemplate& t : data.dialogs) {
            const bool page = (t.style & WS_CHILD) != 0;
            CDialog dlg(static_cast<UINT>(t.id));
            ASSERT_TRUE(dlg.Create(static_cast<UINT>(t.id), page ? &config : nullptr))
                << "template " << t.id;
            if (page)
                dlg.MoveWindow(&area);
            dlg.ShowWindow(SW_SHOW);
            QApplication::processEvents();
            check(SShown{language, t, dlg.m_hWnd,
                         page && t.id != IDD_CONFIG ? config.m_hWnd : nullptr});
            dlg.DestroyWindow();
        }
        config.DestroyWindow();
    }
};

// A run under QT_SCALE_FACTOR must really be scaled, or the layout check
// would prove nothing about scaling.
TEST_F(LanguageTemplates, RunsAtTheScaleAskedFor) {
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    EXPECT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(),
                     factor ? std::atof(factor) : 1.0);
}

TEST_F(LanguageTemplates, EveryTextIsShownWholeAndNoControlCoversAnother) {
    ForEachTemplate([](const SShown& shown) {
        for (const std::string& problem : LayoutProblems(shown.hDlg))
            ADD_FAILURE() << shown.Where() << ": " << problem;
    });
}

// Within a page, the dialog's own buttons (Help) count too: they share the
// keyboard with the page shown.
TEST_F(LanguageTemplates, EveryAltLetterReachesOneControl) {
    ForEachTemplate([](const SShown& shown) {
        std::vector<SMnemonic> letters = Mnemonics(shown.hDlg);
        if (shown.hConfig != nullptr) {
            const std::vector<SMnemonic> dialog = Mnemonics(shown.hConfig);
            letters.insert(letters.end(), dialog.begin(), dialog.end());
        }
        for (const std::string& clash : MnemonicClashes(letters))
            ADD_FAILURE() << shown.Where() << ": " << clash;
        for (const std::string& dead : DeadMnemonics(shown.hDlg))
            ADD_FAILURE() << shown.Where() << ": " << dead;
    });
}

TEST_F(LanguageTemplates, EveryControlTheKeyboardReachesHasAName) {
    ForEachTemplate([](const SShown& shown) {
        for (const std::string& unnamed : UnnamedControls(shown.hDlg))
            ADD_FAILURE() << shown.Where() << ": " << unnamed;
    });
}

} // namespace
