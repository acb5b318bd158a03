// The shipped language modules: each script compiles, the built module file
// matches it, the templates hold the controls the plug-in addresses, and every
// translation has exactly the dialogs, controls and strings of English.
#include <rc/RcParser.h>

#include <win32/ResourceModule.h>
#include <win32/WinStyles.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

const int kLanguages[] = {1033, 1031, 1036};

std::string ScriptPath(int lang) {
    return std::string(CFGP_SOURCE_DIR) + "/lang/" + std::to_string(lang) + "/Lang.rc";
}

res::ModuleData Compile(int lang) {
    // The include folders the build gives cfgp-rc (lang/CMakeLists.txt).
    rc::CRcParser parser({std::string(CFGP_SOURCE_DIR) + "/platform/task/include"});
    res::ModuleData m;
    EXPECT_TRUE(parser.ParseFile(ScriptPath(lang), m)) << parser.Error().Text();
    for (const rc::Diagnostic& w : parser.Warnings())
        ADD_FAILURE() << "warning in a shipped script: " << w.Text();
    return m;
}

const res::DialogTemplate* FindDialog(const res::ModuleData& m, int id) {
    for (const auto& d : m.dialogs) {
        if (d.id == id)
            return &d;
    }
    return nullptr;
}

const res::DialogItem* FindItem(const res::DialogTemplate& d, int id) {
    for (const auto& item : d.items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

std::map<UINT, std::string> Strings(const res::ModuleData& m) {
    return {m.strings.begin(), m.strings.end()};
}

// What a control must be: its class, the kind bits under mask, and bits that
// must be set or must be clear.
struct SControl {
    int dialog;
    int id;
    const char* windowClass;
    DWORD mask;
    DWORD kind;
    DWORD required;
    DWORD forbidden;
};

const DWORD kListStyles =
    LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP;
const DWORD kTreeStyles =
    TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

#define CHECK_BOX(dlg, id)                                                                         \
    { dlg, id, "Button", BS_TYPEMASK, BS_AUTOCHECKBOX, 0, 0 }
#define EDIT(dlg, id, req, forb)                                                                   \
    { dlg, id, "Edit", 0, 0, req, forb }

const SControl kControls[] = {
    // Configuration dialog
    {1034, 1023, "SysTreeView32", 0, 0, kTreeStyles, 0},
    {1034, 1126, "Static", SS_TYPEMASK, SS_LEFT, SS_CENTERIMAGE, 0},
    {1034, 1027, "Static", SS_TYPEMASK, SS_ETCHEDFRAME, 0, 0},
    {1034, 1160, "Static", SS_TYPEMASK, SS_ETCHEDHORZ, 0, 0},
    {1034, 1, "Button", BS_TYPEMASK, BS_DEFPUSHBUTTON, WS_TABSTOP, 0},
    {1034, 2, "Button", BS_TYPEMASK, BS_PUSHBUTTON, WS_TABSTOP, 0},
    {1034, 1026, "Button", BS_TYPEMASK, BS_PUSHBUTTON, WS_TABSTOP, 0},
    // General
    CHECK_BOX(1071, 1043),
    CHECK_BOX(1071, 1046),
    CHECK_BOX(1071, 1047),
    CHECK_BOX(1071, 1048),
    CHECK_BOX(1071, 1049),
    CHECK_BOX(1071, 1089),
    CHECK_BOX(1071, 1090),
    // Simple skin
    CHECK_BOX(243, 1043),
    // Confirmations
    {1073, 1076, "SysListView32", LVS_TYPEMASK, LVS_REPORT, kListStyles, 0},
    {1073, 1075, "SysListView32", LVS_TYPEMASK, LVS_REPORT, kListStyles, 0},
    // Sounds
    CHECK_BOX(1072, 1125),
    {1072, 1073, "Button", BS_TYPEMASK, BS_PUSHBUTTON, WS_TABSTOP, 0},
    // Enhanced interface: the edit takes any text, the page converts it.
    CHECK_BOX(381, 1045),
    CHECK_BOX(381, 1044),
    CHECK_BOX(381, 1043),
    EDIT(381, 1171, WS_TABSTOP, ES_NUMBER),
    // Connection
    CHECK_BOX(12534, 1043),
    CHECK_BOX(12534, 1044),
    // Logging
    {336, 1214, "msctls_trackbar32", TBS_VERT, TBS_HORZ, TBS_AUTOTICKS | WS_TABSTOP, TBS_TOP},
    // Chest: 1043 is hidden by the page.
    EDIT(12533, 1169, WS_TABSTOP, ES_NUMBER),
    {12533, 1043, "Static", 0, 0, 0, 0},
    // SMTP server: the password is masked.
    EDIT(12543, 1155, WS_TABSTOP, 0),
    EDIT(12543, 1131, WS_TABSTOP, ES_NUMBER),
    EDIT(12543, 1157, WS_TABSTOP, 0),
    CHECK_BOX(12543, 1184),
    EDIT(12543, 1049, WS_TABSTOP, ES_PASSWORD),
    EDIT(12543, 1156, WS_TABSTOP | ES_PASSWORD, 0),
    // Proxy: two radio groups, each starting with WS_GROUP.
    {256, 1128, "Button", BS_TYPEMASK, BS_AUTORADIOBUTTON, WS_GROUP, 0},
    {256, 1129, "Button", BS_TYPEMASK, BS_AUTORADIOBUTTON, 0, WS_GROUP},
    {256, 1132, "Button", BS_TYPEMASK, BS_AUTORADIOBUTTON, WS_GROUP, 0},
    {256, 1133, "Button", BS_TYPEMASK, BS_AUTORADIOBUTTON, 0, WS_GROUP},
    EDIT(256, 1130, WS_TABSTOP, 0),
    EDIT(256, 1131, WS_TABSTOP, ES_NUMBER),
};

#undef CHECK_BOX
#undef EDIT

const int kPages[] = {1071, 243, 1073, 1072, 381, 12534, 336, 12533, 12543, 256};

const UINT kStrings[] = {48,    49,    74,    1057,  3012,  16000, 16001, 16002, 16003,
                         16005, 16006, 16007, 16009, 16010, 16011, 16012, 16013, 16014,
                         20300, 21001, 30000, 30001, 30002, 30003, 30004, 30005};

class LangModules : public ::testing::TestWithParam<int> {};

TEST_P(LangModules, TemplatesHoldTheControlsThePagesAddress) {
    res::ModuleData m = Compile(GetParam());
    for (const SControl& c : kControls) {
        SCOPED_TRACE("dialog " + std::to_string(c.dialog) + " control " + std::to_string(c.id));
        const res::DialogTemplate* d = FindDialog(m, c.dialog);
        ASSERT_NE(d, nullptr);
        const res::DialogItem* item = FindItem(*d, c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->windowClass, c.windowClass);
        EXPECT_EQ(item->style & c.mask, c.kind);
        EXPECT_EQ(item->style & c.required, c.required);
        EXPECT_EQ(item->style & c.forbidden, 0u);
        EXPECT_EQ(item->style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    }
    // Controls that no code addresses are labels with IDC_STATIC.
    for (int page : kPages) {
        const res::DialogTemplate* d = FindDialog(m, page);
        ASSERT_NE(d, nullptr) << page;
        for (const auto& item : d->items) {
            bool named = item.id == -1;
            for (const SControl& c : kControls)
                named = named || (c.dialog == page && c.id == item.id);
            EXPECT_TRUE(named) << "page " << page << " has unexpected control " << item.id;
        }
    }
}

TEST_P(LangModules, ConfigurationDialogLayout) {
    res::ModuleData m = Compile(GetParam());
    const res::DialogTemplate* d = FindDialog(m, 1034);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->style & (WS_THICKFRAME | WS_CAPTION | WS_SYSMENU),
              WS_THICKFRAME | WS_CAPTION | WS_SYSMENU);
    EXPECT_TRUE((d->style & DS_MODALFRAME) || (d->exStyle & WS_EX_DLGMODALFRAME));
    const auto* tree = FindItem(*d, 1023);
    const auto* caption = FindItem(*d, 1126);
    const auto* frame = FindItem(*d, 1027);
    const auto* line = FindItem(*d, 1160);
    ASSERT_TRUE(tree && caption && frame && line);
    // The tree is on the left, the caption to its right at the top.
    EXPECT_LE(tree->x + tree->cx, caption->x);
    EXPECT_EQ(caption->y, tree->y);
    // The placeholder covers the page area the dialog computes.
    EXPECT_EQ(frame->x, caption->x);
    EXPECT_EQ(frame->cx, caption->cx);
    EXPECT_EQ(frame->y, caption->y + caption->cy + 1);
    EXPECT_EQ(frame->y + frame->cy, tree->y + tree->cy);
    // The line spans the dialog above the buttons; the buttons sit at the bottom right.
    EXPECT_GT(line->y, tree->y + tree->cy);
    EXPECT_GE(line->cx, d->cx - 2 * line->x);
    int right = 0;
    for (int id : {1, 2, 1026}) {
        const auto* b = FindItem(*d, id);
        ASSERT_NE(b, nullptr);
        EXPECT_GT(b->y, line->y);
        EXPECT_LE(b->y + b->cy, d->cy);
        EXPECT_GT(b->x, d->cx / 2);
        right = std::max(right, b->x + b->cx);
    }
    EXPECT_EQ(right, caption->x + caption->cx);

    // Every page fits the page area, and its controls lie within the page.
    for (int page : kPages) {
        SCOPED_TRACE("page " + std::to_string(page));
        const res::DialogTemplate* p = FindDialog(m, page);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->style & (DS_CONTROL | WS_CHILD | DS_SETFONT),
                  DS_CONTROL | WS_CHILD | DS_SETFONT);
        EXPECT_EQ(p->style & (WS_POPUP | WS_CAPTION), 0u);
        EXPECT_LE(p->cx, frame->cx);
        EXPECT_LE(p->cy, frame->cy);
        for (const auto& item : p->items) {
            EXPECT_GE(item.x, 0) << item.id;
            EXPECT_GE(item.y, 0) << item.id;
            EXPECT_LE(item.x + item.cx, p->cx) << item.id;
            EXPECT_LE(item.y + item.cy, p->cy) << item.id;
        }
    }
}

// Within one dialog no two controls share a mnemonic, or Alt+key would reach
// only the first.
TEST_P(LangModules, MnemonicsAreUniquePerDialog) {
    res::ModuleData m = Compile(GetParam());
    for (const auto& d : m.dialogs) {
        std::map<char, std::string> seen;
        for (const auto& item : d.items) {
            const std::string& t = item.text;
            for (std::size_t i = 0; i + 1 < t.size(); ++i) {
                if (t[i] != '&')
                    continue;
                if (t[i + 1] == '&') {
                    ++i;
                    continue;
                }
                char key = static_cast<char>(std::tolower(static_cast<unsigned char>(t[i + 1])));
                auto [it, inserted] = seen.emplace(key, t);
                EXPECT_TRUE(inserted)
                    << "dialog " << d.id << ": \"" << t << "\" and \"" << it->second << "\"";
            }
        }
    }
}

TEST_P(LangModules, StringsAndIconArePresent) {
    res::ModuleData m = Compile(GetParam());
    std::map<UINT, std::string> strings = Strings(m);
    for (UINT id : kStrings)
        EXPECT_FALSE(strings[id].empty()) << "string " << id;
    for (UINT id = 17000; id <= 17018; ++id)
        EXPECT_FALSE(strings[id].empty()) << "string " << id;
    const char* names[] = {"English", "Deutsch", "Français"};
    int index = GetParam() == 1033 ? 0 : GetParam() == 1031 ? 1 : 2;
    EXPECT_EQ(strings[74], names[index]);

    ASSERT_EQ(m.icons.size(), 1u);
    EXPECT_EQ(m.icons[0].id, 101);
    const std::vector<BYTE>& png = m.icons[0].png;
    ASSERT_GE(png.size(), 24u);
    auto be32 = [&](std::size_t at) {
        return DWORD(png[at]) << 24 | DWORD(png[at + 1]) << 16 | DWORD(png[at + 2]) << 8 |
               DWORD(png[at + 3]);
    };
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(be32(16), 32u);
    EXPECT_EQ(be32(20), 32u);
}

// The module the build put into the demo folder is what the script says.
TEST_P(LangModules, BuiltModuleMatchesTheScript) {
    std::string path =
        std::string(CFGP_DEMO_DIR) + "/Lang/" + std::to_string(GetParam()) + "/Lang.dll";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream s;
    s << in.rdbuf();
    std::string bytes = s.str();
    res::ModuleData built;
    std::string error;
    ASSERT_TRUE(
        res::ReadModule(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), built, error))
        << error;
    std::vector<BYTE> expected = res::WriteModule(Compile(GetParam()));
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LangModules, ::testing::ValuesIn(kLanguages));

// Placeholders such as %1 in a text, in order of appearance.
std::multiset<std::string> Placeholders(const std::string& text) {
    std::multiset<std::string> out;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' && std::isdigit(static_cast<unsigned char>(text[i + 1])))
            out.insert(text.substr(i, 2));
    }
    return out;
}

TEST(LangTranslations, SameDialogsControlsAndStringsAsEnglish) {
    res::ModuleData en = Compile(1033);
    for (int lang : {1031, 1036}) {
        SCOPED_TRACE("language " + std::to_string(lang));
        res::ModuleData tr = Compile(lang);
        ASSERT_EQ(tr.dialogs.size(), en.dialogs.size());
        for (const auto& d : en.dialogs) {
            const res::DialogTemplate* t = FindDialog(tr, d.id);
            ASSERT_NE(t, nullptr) << "dialog " << d.id;
            EXPECT_EQ(t->style, d.style) << "dialog " << d.id;
            ASSERT_EQ(t->items.size(), d.items.size()) << "dialog " << d.id;
            for (std::size_t i = 0; i < d.items.size(); ++i) {
                const auto& a = d.items[i];
                const auto& b = t->items[i];
                EXPECT_EQ(std::tie(a.id, a.windowClass, a.style, a.exStyle),
                          std::tie(b.id, b.windowClass, b.style, b.exStyle))
                    << "dialog " << d.id << " item " << i;
                EXPECT_EQ(a.text.empty(), b.text.empty()) << "dialog " << d.id << " item " << i;
            }
        }
        std::map<UINT, std::string> enStrings = Strings(en);
        std::map<UINT, std::string> trStrings = Strings(tr);
        ASSERT_EQ(trStrings.size(), enStrings.size());
        for (const auto& [id, text] : enStrings) {
            auto it = trStrings.find(id);
            ASSERT_NE(it, trStrings.end()) << "string " << id << " missing";
            EXPECT_EQ(it->second.empty(), text.empty()) << "string " << id;
            EXPECT_EQ(Placeholders(it->second), Placeholders(text)) << "string " << id;
        }
        ASSERT_EQ(tr.icons.size(), en.icons.size());
        ASSERT_EQ(tr.menus.size(), en.menus.size());
    }
}

TEST(LangTranslations, EnglishConfirmationLabels) {
    std::map<UINT, std::string> s = Strings(Compile(1033));
    const char* const labels[] = {
        "Ask before deleting an infected file",
        "Ask before repairing an infected file",
        "Ask before moving an infected file to the chest",
        "Ask before renaming an infected file",
        "Ask what to do with a file that cannot be repaired",
        "Ask before deleting an infected archive",
        "Ask before scanning inside archives",
        "Ask before removing a virus from memory",
        "Ask before repairing the boot sector",
        "Ask before stopping a running scan",
        "Ask before closing the program while a scan runs",
        "Ask before restoring a file from the chest",
        "Ask before deleting a file from the chest",
        "Ask before sending a file from the chest for analysis",
        "Ask before overwriting an existing report file",
        "Ask before starting an update",
        "Ask before restarting the computer after an update",
        "Ask before turning the resident protection off",
        "Ask before discarding unsaved scan settings",
    };
    for (UINT i = 0; i < 19; ++i)
        EXPECT_EQ(s[17000 + i], labels[i]);
    EXPECT_EQ(s[1057], "Confirmation");
    EXPECT_EQ(s[21001], "The sound settings could not be opened.");
    EXPECT_EQ(s[30000], "Error");
    EXPECT_EQ(s[30002], "Error code %1: %2");
    EXPECT_EQ(s[30004], "The help topic %1 is not available.");
    EXPECT_EQ(s[30005], "Close");
}

} // namespace
