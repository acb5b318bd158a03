// The shipped language modules: each script compiles, the built module file
// matches it, the templates hold the controls the plug-in addresses, and every
// translation has exactly the dialogs, controls and strings of English.
#include <rc/RcParser.h>

#include <cfgp/CfgResource.h>
#include <ui/Confirm.h>
#include <ui/UiResource.h>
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

// English, German and French, by Windows language identifier. The folder names under lang and the
// test parameters come from these numbers.
const int kLanguages[] = {1033, 1031, 1036};

std::string ScriptPath(int lang) {
    return std::string(CFGP_SOURCE_DIR) + "/lang/" + std::to_string(lang) + "/Lang.rc";
}

// Failures are recorded but do not stop the test: the caller gets whatever was parsed, so one
// broken script can cause several messages. A warning counts as a failure too.
res::ModuleData Compile(int lang) {
    rc::CRcParser parser;
    res::ModuleData m;
    EXPECT_TRUE(parser.ParseFile(ScriptPath(lang), m)) << parser.Error().Text();
    for (const rc::Diagnostic& w : parser.Warnings())
        ADD_FAILURE() << "warning in a shipped script: " << w.Text();
    return m;
}

// Returns a pointer into m, valid only while that module data lives and is not changed, or nullptr
// if the id does not occur.
const res::DialogTemplate* FindDialog(const res::ModuleData& m, int id) {
    for (const auto& d : m.dialogs) {
        if (d.id == id)
            return &d;
    }
    return nullptr;
}

// Gives the first match. That suits only ids used once in a dialog; labels all carry -1 and cannot
// be told apart this way.
const res::DialogItem* FindItem(const res::DialogTemplate& d, int id) {
    for (const auto& item : d.items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

// Turns the list of id and text pairs into a map for lookup; a repeated id collapses into one
// entry.
std::map<UINT, std::string> Strings(const res::ModuleData& m) {
    return {m.strings.begin(), m.strings.end()};
}

// What a control must be: its class, the kind bits under mask, and bits that
// must be set or must be clear.
struct SControl {
    int dialog;
    int id;
    const char* windowClass;
    // Selects the bits that form one value together. BS_AUTOCHECKBOX is 3 and BS_DEFPUSHBUTTON is
    // 1, so testing single bits would take a check box for a default button. A mask and kind of 0
    // leave the kind unchecked.
    DWORD mask;
    DWORD kind;
    // All of these bits must be set, whatever else the style holds.
    DWORD required;
    // None of these bits may be set; 0 forbids nothing.
    DWORD forbidden;
};

// The styles that both confirmation lists must have. They are tested as required bits, so a script
// may add others.
const DWORD kListStyles =
    LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP;
const DWORD kTreeStyles =
    TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

// Shorthand for an automatic check box, which toggles itself when clicked; nothing else about its
// style is checked.
#define CHECK_BOX(dlg, id)                                                                         \
    { dlg, id, "Button", BS_TYPEMASK, BS_AUTOCHECKBOX, 0, 0 }
// Shorthand for an edit field. Edit styles are separate flags and not one value, so the mask is 0
// and only the required and forbidden bits count.
#define EDIT(dlg, id, req, forb)                                                                   \
    { dlg, id, "Edit", 0, 0, req, forb }

// The contract between the scripts and the code that uses the dialogs. A control on a page with an
// id other than -1 needs a row here, or the check for unexpected controls fails. Several kinds,
// such as SS_LEFT, BS_PUSHBUTTON and TBS_HORZ, have the value 0, so for them the check means that
// the masked bits are all clear.
const SControl kControls[] = {
    // Configuration dialog
    {IDD_CONFIG, IDC_CONFIG_TREE, "SysTreeView32", 0, 0, kTreeStyles, 0},
    {IDD_CONFIG, IDC_CONFIG_CAPTION, "Static", SS_TYPEMASK, SS_LEFT, SS_CENTERIMAGE, 0},
    {IDD_CONFIG, IDC_CONFIG_PLACEHOLDER, "Static", SS_TYPEMASK, SS_ETCHEDFRAME, 0, 0},
    {IDD_CONFIG, IDC_CONFIG_LINE, "Static", SS_TYPEMASK, SS_ETCHEDHORZ, 0, 0},
    {IDD_CONFIG, 1 /* OK */, "Button", BS_TYPEMASK, BS_DEFPUSHBUTTON, WS_TABSTOP, 0},
    {IDD_CONFIG, 2 /* Cancel */, "Button", BS_TYPEMASK, BS_PUSHBUTTON, WS_TABSTOP, 0},
    {IDD_CONFIG, IDC_CONFIG_HELP, "Button", BS_TYPEMASK, BS_PUSHBUTTON, WS_TABSTOP, 0},
    // General
    CHECK_BOX(IDD_PAGE_GENERAL, IDC_GENERAL_TESTMEMORY),
    CHECK_BOX(IDD_PAGE_GENERAL, IDC_GENERAL_FLOPPIES),
    CHECK_BOX(IDD_PAGE_GENERAL, IDC_GENERAL_CDROM),
    CHECK_BOX(IDD_PAGE_GENERAL, IDC_GENERAL_REMOVABLES),
    CHECK_BOX(IDD_PAGE_GENERAL, IDC_GENERAL_SKINS),
    CHECK_BOX(IDD_PAGE_GENERAL, IDC_GENERAL_INFECTIONEXIT),
    CHECK_BOX(IDD_PAGE_GENERAL, IDC_GENERAL_SHOWRESULTS),
    // Simple skin
    CHECK_BOX(IDD_PAGE_SIMPLESKIN, IDC_SIMPLESKIN_LAYERED),
    // Confirmations
    {IDD_PAGE_CONFIRM, IDC_CONFIRM_LIST1, "SysListView32", LVS_TYPEMASK, LVS_REPORT, kListStyles,
     0},
    {IDD_PAGE_CONFIRM, IDC_CONFIRM_LIST2, "SysListView32", LVS_TYPEMASK, LVS_REPORT, kListStyles,
     0},
    // Sounds
    CHECK_BOX(IDD_PAGE_SOUNDS, IDC_SOUNDS_OFF),
    {IDD_PAGE_SOUNDS, IDC_SOUNDS_SETTINGS, "Button", BS_TYPEMASK, BS_PUSHBUTTON, WS_TABSTOP, 0},
    // Enhanced interface: the edit takes any text, the page converts it.
    CHECK_BOX(IDD_PAGE_ENHANCED, IDC_ENHANCED_SCROLL),
    CHECK_BOX(IDD_PAGE_ENHANCED, IDC_ENHANCED_SPECIALTASKS),
    CHECK_BOX(IDD_PAGE_ENHANCED, IDC_ENHANCED_AUTODELETE),
    EDIT(IDD_PAGE_ENHANCED, IDC_ENHANCED_AUTODELETEDAYS, WS_TABSTOP, ES_NUMBER),
    // Connection
    CHECK_BOX(IDD_PAGE_CONNECTION, IDC_CONNECTION_RAS),
    CHECK_BOX(IDD_PAGE_CONNECTION, IDC_CONNECTION_ALWAYS),
    // Logging
    {IDD_PAGE_LOGGING, IDC_LOGGING_LEVEL, "msctls_trackbar32", TBS_VERT, TBS_HORZ,
     TBS_AUTOTICKS | WS_TABSTOP, TBS_TOP},
    // Chest: IDC_CHEST_HIDDEN is hidden by the page.
    EDIT(IDD_PAGE_CHEST, IDC_CHEST_SENDSIZE, WS_TABSTOP, ES_NUMBER),
    {IDD_PAGE_CHEST, IDC_CHEST_HIDDEN, "Static", 0, 0, 0, 0},
    // SMTP server: the password is masked.
    EDIT(IDD_PAGE_SMTP, IDC_SMTP_SERVER, WS_TABSTOP, 0),
    EDIT(IDD_PAGE_SMTP, IDC_SMTP_PORT, WS_TABSTOP, ES_NUMBER),
    EDIT(IDD_PAGE_SMTP, IDC_SMTP_FROM, WS_TABSTOP, 0),
    CHECK_BOX(IDD_PAGE_SMTP, IDC_SMTP_LOGIN),
    EDIT(IDD_PAGE_SMTP, IDC_SMTP_USERNAME, WS_TABSTOP, ES_PASSWORD),
    EDIT(IDD_PAGE_SMTP, IDC_SMTP_PASSWORD, WS_TABSTOP | ES_PASSWORD, 0),
    // Proxy: two radio groups, each starting with WS_GROUP.
    {IDD_PAGE_PROXY, IDC_PROXY_AUTO, "Button", BS_TYPEMASK, BS_AUTORADIOBUTTON, WS_GROUP, 0},
    {IDD_PAGE_PROXY, IDC_PROXY_MANUAL, "Button", BS_TYPEMASK, BS_AUTORADIOBUTTON, 0, WS_GROUP},
    {IDD_PAGE_PROXY, IDC_PROXY_HTTP, "Button", BS_TYPEMASK, BS_AUTORADIOBUTTON, WS_GROUP, 0},
    {IDD_PAGE_PROXY, IDC_PROXY_SOCKS4, "Button", BS_TYPEMASK, BS_AUTORADIOBUTTON, 0, WS_GROUP},
    EDIT(IDD_PAGE_PROXY, IDC_PROXY_ADDRESS, WS_TABSTOP, 0),
    EDIT(IDD_PAGE_PROXY, IDC_PROXY_PORT, WS_TABSTOP, ES_NUMBER),
};

#undef CHECK_BOX
#undef EDIT

// The page templates. Each is searched for controls missing from kControls and measured against
// the page area of the configuration dialog.
const int kPages[] = {IDD_PAGE_GENERAL,  IDD_PAGE_SIMPLESKIN, IDD_PAGE_CONFIRM, IDD_PAGE_SOUNDS,
                      IDD_PAGE_ENHANCED, IDD_PAGE_CONNECTION, IDD_PAGE_LOGGING, IDD_PAGE_CHEST,
                      IDD_PAGE_SMTP,     IDD_PAGE_PROXY};

// Ids that need a text in every language. The confirmation labels are not listed because they form
// a numbered block that is checked by a loop.
const UINT kStrings[] = {
    IDS_HELP_INSTALLED, IDS_HELP_NONE,     IDS_LANGUAGE_NAME, IDS_CONFIRM_COLUMN,
    IDS_PAGE_REPORT,    IDS_PAGE_GENERAL,  IDS_PAGE_LANGUAGE, IDS_PAGE_CONFIRM,
    IDS_PAGE_SOUNDS,    IDS_PAGE_EXCLUDE,  IDS_PAGE_UPDATE,   IDS_PAGE_SIMPLESKIN,
    IDS_PAGE_LOGGING,   IDS_PAGE_NETALERT, IDS_PAGE_CHEST,    IDS_PAGE_CONNECTION,
    IDS_PAGE_SMTP,      IDS_PAGE_ENHANCED, IDS_CONFIG_TITLE,  IDS_ERR_SOUNDS,
    IDS_UI_ERROR,       IDS_UI_MESSAGE,    IDS_UI_ERRORCODE,  IDS_UI_HELP,
    IDS_UI_NOTOPIC,     IDS_UI_CLOSE};

// The parameter is the language identifier, so each TEST_P below runs once per shipped language.
class LangModules : public ::testing::TestWithParam<int> {};

// Works in both directions: first each row of kControls must be found in its dialog with the right
// class and style, then each control of a page must be either a label or a row of the table.
TEST_P(LangModules, TemplatesHoldTheControlsThePagesAddress) {
    res::ModuleData m = Compile(GetParam());
    for (const SControl& c : kControls) {
        // Adds the dialog and control to every failure in this round, as the checks themselves
        // print only values.
        SCOPED_TRACE("dialog " + std::to_string(c.dialog) + " control " + std::to_string(c.id));
        const res::DialogTemplate* d = FindDialog(m, c.dialog);
        ASSERT_NE(d, nullptr);
        const res::DialogItem* item = FindItem(*d, c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->windowClass, c.windowClass);
        EXPECT_EQ(item->style & c.mask, c.kind);
        // Comparing with the mask itself demands all the bits; a plain test for nonzero would be
        // content with one of them.
        EXPECT_EQ(item->style & c.required, c.required);
        EXPECT_EQ(item->style & c.forbidden, 0u);
        EXPECT_EQ(item->style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    }
    // Controls that no code addresses are labels with IDC_STATIC.
    for (int page : kPages) {
        const res::DialogTemplate* d = FindDialog(m, page);
        ASSERT_NE(d, nullptr) << page;
        for (const auto& item : d->items) {
            // -1 is the value of IDC_STATIC, which labels share.
            bool named = item.id == -1;
            // The dialog is compared along with the id, so a control listed for one page does not
            // excuse the same id on another.
            for (const SControl& c : kControls)
                named = named || (c.dialog == page && c.id == item.id);
            EXPECT_TRUE(named) << "page " << page << " has unexpected control " << item.id;
        }
    }
}

// Compares template coordinates with each other and not with fixed numbers, so the layout may be
// resized as long as the parts stay aligned.
TEST_P(LangModules, ConfigurationDialogLayout) {
    res::ModuleData m = Compile(GetParam());
    const res::DialogTemplate* d = FindDialog(m, IDD_CONFIG);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->style & (WS_THICKFRAME | WS_CAPTION | WS_SYSMENU),
              WS_THICKFRAME | WS_CAPTION | WS_SYSMENU);
    // The modal frame may come from the dialog style or from the extended window style; either is
    // enough.
    EXPECT_TRUE((d->style & DS_MODALFRAME) || (d->exStyle & WS_EX_DLGMODALFRAME));
    const auto* tree = FindItem(*d, IDC_CONFIG_TREE);
    const auto* caption = FindItem(*d, IDC_CONFIG_CAPTION);
    const auto* frame = FindItem(*d, IDC_CONFIG_PLACEHOLDER);
    const auto* line = FindItem(*d, IDC_CONFIG_LINE);
    ASSERT_TRUE(tree && caption && frame && line);
    // The tree is on the left, the caption to its right at the top.
    EXPECT_LE(tree->x + tree->cx, caption->x);
    EXPECT_EQ(caption->y, tree->y);
    // The placeholder covers the page area the dialog computes.
    EXPECT_EQ(frame->x, caption->x);
    EXPECT_EQ(frame->cx, caption->cx);
    // The page area starts one unit below the caption: a caption at y 7 with a height of 14 needs
    // a frame at y 22.
    EXPECT_EQ(frame->y, caption->y + caption->cy + 1);
    // The frame ends level with the bottom of the tree.
    EXPECT_EQ(frame->y + frame->cy, tree->y + tree->cy);
    // The line spans the dialog above the buttons; the buttons sit at the bottom right.
    EXPECT_GT(line->y, tree->y + tree->cy);
    // The same margin is allowed on both sides: in a dialog 300 wide, a line at x 7 must be at
    // least 286 long.
    EXPECT_GE(line->cx, d->cx - 2 * line->x);
    // Collects the right edge of the outermost button. Taking the maximum leaves the order of the
    // three buttons open.
    int right = 0;
    for (int id : {1, 2, IDC_CONFIG_HELP}) { // OK, Cancel, Help
        const auto* b = FindItem(*d, id);
        ASSERT_NE(b, nullptr);
        // The buttons must lie below the line, inside the dialog and in its right half.
        EXPECT_GT(b->y, line->y);
        EXPECT_LE(b->y + b->cy, d->cy);
        EXPECT_GT(b->x, d->cx / 2);
        right = std::max(right, b->x + b->cx);
    }
    // The outermost button ends flush with the caption and so with the page area.
    EXPECT_EQ(right, caption->x + caption->cx);

    // Every page fits the page area, and its controls lie within the page.
    for (int page : kPages) {
        SCOPED_TRACE("page " + std::to_string(page));
        const res::DialogTemplate* p = FindDialog(m, page);
        ASSERT_NE(p, nullptr);
        // A page is embedded in the configuration dialog, so it has to be a child window with the
        // control style; a popup or a caption would make it a window of its own.
        EXPECT_EQ(p->style & (DS_CONTROL | WS_CHILD | DS_SETFONT),
                  DS_CONTROL | WS_CHILD | DS_SETFONT);
        EXPECT_EQ(p->style & (WS_POPUP | WS_CAPTION), 0u);
        // Checked in every language, since a page made larger for longer texts would be cut off by
        // the frame.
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
        // Maps each mnemonic to the text that used it first. It starts empty for each dialog, so
        // pages may reuse the keys of other pages.
        std::map<char, std::string> seen;
        for (const auto& item : d.items) {
            const std::string& t = item.text;
            // Stops one short of the end because the character after '&' is read too. Writing the
            // bound as i + 1 also keeps an empty text from wrapping the unsigned size.
            for (std::size_t i = 0; i + 1 < t.size(); ++i) {
                if (t[i] != '&')
                    continue;
                // A doubled "&&" shows a plain ampersand. Both characters are skipped, or the
                // second would be taken for the start of a mnemonic.
                if (t[i + 1] == '&') {
                    ++i;
                    continue;
                }
                // Case is ignored, so "&File" and "Pro&file" clash on 'f'. The cast to unsigned
                // char is needed because tolower is undefined for negative values, which bytes of
                // UTF-8 text can have.
                char key = static_cast<char>(std::tolower(static_cast<unsigned char>(t[i + 1])));
                // emplace does not overwrite, so on a clash the iterator points to the earlier
                // text and the message can name both.
                auto [it, inserted] = seen.emplace(key, t);
                EXPECT_TRUE(inserted)
                    << "dialog " << d.id << ": \"" << t << "\" and \"" << it->second << "\"";
            }
        }
    }
}

TEST_P(LangModules, StringsAndIconArePresent) {
    res::ModuleData m = Compile(GetParam());
    // A local copy, as operator[] adds an empty text for an unknown id. A missing string and an
    // empty one therefore fail the same check.
    std::map<UINT, std::string> strings = Strings(m);
    for (UINT id : kStrings)
        EXPECT_FALSE(strings[id].empty()) << "string " << id;
    // The labels have consecutive ids, UI_CONFIRM_COUNT of them from IDS_UI_CONFIRM_FIRST on.
    for (UINT id = IDS_UI_CONFIRM_FIRST; id < IDS_UI_CONFIRM_FIRST + UI_CONFIRM_COUNT; ++id)
        EXPECT_FALSE(strings[id].empty()) << "string " << id;
    const char* names[] = {"English", "Deutsch", "Français"};
    // Picks the name that the language gives itself: 1033 is entry 0, 1031 entry 1, and the
    // remaining 1036 entry 2.
    int index = GetParam() == 1033 ? 0 : GetParam() == 1031 ? 1 : 2;
    EXPECT_EQ(strings[IDS_LANGUAGE_NAME], names[index]);

    ASSERT_EQ(m.icons.size(), 1u);
    EXPECT_EQ(m.icons[0].id, IDI_APP);
    const std::vector<BYTE>& png = m.icons[0].png;
    // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // 4 of width and 4 of height. The reads below rely on this check.
    ASSERT_GE(png.size(), 24u);
    // PNG stores numbers with the highest byte first, so the bytes 0, 0, 0 and 32 give 32. Each
    // byte is widened before the shift, so the top one cannot overflow a signed int.
    auto be32 = [&](std::size_t at) {
        return DWORD(png[at]) << 24 | DWORD(png[at + 1]) << 16 | DWORD(png[at + 2]) << 8 |
               DWORD(png[at + 3]);
    };
    // The header chunk comes first in a PNG file, which makes the fixed offsets 16 and 20 for
    // width and height valid.
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(be32(16), 32u);
    EXPECT_EQ(be32(20), 32u);
}

// The module the build put into the demo folder, installed or as a package
// of the setup interface, is what the script says.
TEST_P(LangModules, BuiltModuleMatchesTheScript) {
    const std::string id = std::to_string(GetParam());
    std::string path = std::string(CFGP_DEMO_DIR) + "/Lang/" + id + "/Lang.dll";
    // A language is either installed or offered as a package, so the second place is tried only
    // when the first file cannot be opened.
    if (!std::ifstream(path))
        path = std::string(CFGP_DEMO_DIR) + "/Setup/Packages/" + id + "/Lang.dll";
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
    // Compiles the script again and compares the bytes, so a module built from an older script
    // fails. This relies on WriteModule giving the same bytes for the same data.
    std::vector<BYTE> expected = res::WriteModule(Compile(GetParam()));
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.end()), expected);
}

// ValuesIn supplies one parameter per entry of kLanguages, so a language added there gets all the
// LangModules tests.
INSTANTIATE_TEST_SUITE_P(Shipped, LangModules, ::testing::ValuesIn(kLanguages));

// Placeholders such as %1 in a text, in order of appearance.
std::multiset<std::string> Placeholders(const std::string& text) {
    // A multiset compares how often each placeholder occurs and not where. "%1: %2" and "%2 (%1)"
    // are equal, so a translation may reorder them, while a dropped or doubled one shows up.
    std::multiset<std::string> out;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // Takes one digit after the percent sign; "%d" or a sign at the end of the text is
        // ignored.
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
        // Together with the lookup of each English dialog below, the equal count rules out an
        // extra dialog in the translation.
        ASSERT_EQ(tr.dialogs.size(), en.dialogs.size());
        for (const auto& d : en.dialogs) {
            const res::DialogTemplate* t = FindDialog(tr, d.id);
            ASSERT_NE(t, nullptr) << "dialog " << d.id;
            EXPECT_EQ(t->style, d.style) << "dialog " << d.id;
            // Must stop the test on a difference, because the loop below uses the same index for
            // both lists.
            ASSERT_EQ(t->items.size(), d.items.size()) << "dialog " << d.id;
            for (std::size_t i = 0; i < d.items.size(); ++i) {
                const auto& a = d.items[i];
                // Controls are paired by position and not by id, since labels share -1. This also
                // holds translations to the same control order, which is the tab order of a
                // dialog.
                const auto& b = t->items[i];
                // Position and size are left out, as a translation may need more room for its
                // texts.
                EXPECT_EQ(std::tie(a.id, a.windowClass, a.style, a.exStyle),
                          std::tie(b.id, b.windowClass, b.style, b.exStyle))
                    << "dialog " << d.id << " item " << i;
                // The texts differ by language, but a control must be blank in both or in neither.
                EXPECT_EQ(a.text.empty(), b.text.empty()) << "dialog " << d.id << " item " << i;
            }
        }
        std::map<UINT, std::string> enStrings = Strings(en);
        std::map<UINT, std::string> trStrings = Strings(tr);
        ASSERT_EQ(trStrings.size(), enStrings.size());
        for (const auto& [id, text] : enStrings) {
            // find is used here and not operator[], so a missing id is reported as missing and not
            // as an empty text.
            auto it = trStrings.find(id);
            ASSERT_NE(it, trStrings.end()) << "string " << id << " missing";
            EXPECT_EQ(it->second.empty(), text.empty()) << "string " << id;
            // A placeholder lost in translation would silently drop a value from the message shown
            // to the user.
            EXPECT_EQ(Placeholders(it->second), Placeholders(text)) << "string " << id;
        }
        ASSERT_EQ(tr.icons.size(), en.icons.size());
        ASSERT_EQ(tr.menus.size(), en.menus.size());
    }
}

// Pins the wording and the order: label i belongs to the id IDS_UI_CONFIRM_FIRST + i, so swapping
// two strings would put a text beside the wrong setting.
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
    // The bound is the constant and not the length of the array, so labels has to hold at least
    // UI_CONFIRM_COUNT entries; extend it together with the constant.
    for (UINT i = 0; i < UI_CONFIRM_COUNT; ++i)
        EXPECT_EQ(s[IDS_UI_CONFIRM_FIRST + i], labels[i]);
    EXPECT_EQ(s[IDS_CONFIRM_COLUMN], "Confirmation");
    EXPECT_EQ(s[IDS_ERR_SOUNDS], "The sound settings could not be opened.");
    EXPECT_EQ(s[IDS_UI_ERROR], "Error");
    // %1 and %2 are part of the stored text here; they are filled in only when a message is built.
    EXPECT_EQ(s[IDS_UI_ERRORCODE], "Error code %1: %2");
    EXPECT_EQ(s[IDS_UI_NOTOPIC], "The help topic %1 is not available.");
    EXPECT_EQ(s[IDS_UI_CLOSE], "Close");
}

} // namespace
