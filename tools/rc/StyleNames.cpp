/*
 * Resolves the names a script may use without defining them, by a linear search through two
 * constant tables. Numeric names must match exactly and yield a 64-bit value, while window classes
 * yield a string and some of their entries match in any letter case. A miss returns false and
 * leaves the output argument untouched, so the caller decides whether an unknown name is an error;
 * CTokenStream::Unary, for one, stops with a message. The tables are the only shared state and are
 * never modified, so calls may come in any order.
 */
#include "StyleNames.h"

#include <win32/WinStyles.h>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace rc {

namespace {

// The value is 64 bits wide so that the negative IDC_STATIC and unsigned 32-bit styles with the
// top bit set can stand in the same table without either changing sign.
struct SName {
    const char* name;
    std::int64_t value;
};

// The # operator takes its argument before macro expansion, so an entry keeps the spelling used in
// scripts even where the header defines the name as a macro. The second use of n yields the value,
// and a name the header lacks stops the build.
#define CFGP_NAME(n)                                                                               \
    { #n, static_cast < std::int64_t>(n) }

// One table for every predefined name, so that a name the header gains is added
// in one place.
const SName kNames[] = {
    CFGP_NAME(WS_OVERLAPPED),
    CFGP_NAME(WS_POPUP),
    CFGP_NAME(WS_CHILD),
    CFGP_NAME(WS_MINIMIZE),
    CFGP_NAME(WS_VISIBLE),
    CFGP_NAME(WS_DISABLED),
    CFGP_NAME(WS_CLIPSIBLINGS),
    CFGP_NAME(WS_CLIPCHILDREN),
    CFGP_NAME(WS_MAXIMIZE),
    CFGP_NAME(WS_CAPTION),
    CFGP_NAME(WS_BORDER),
    CFGP_NAME(WS_DLGFRAME),
    CFGP_NAME(WS_VSCROLL),
    CFGP_NAME(WS_HSCROLL),
    CFGP_NAME(WS_SYSMENU),
    CFGP_NAME(WS_THICKFRAME),
    CFGP_NAME(WS_GROUP),
    CFGP_NAME(WS_TABSTOP),
    CFGP_NAME(WS_MINIMIZEBOX),
    CFGP_NAME(WS_MAXIMIZEBOX),
    CFGP_NAME(WS_EX_DLGMODALFRAME),
    CFGP_NAME(WS_EX_TRANSPARENT),
    CFGP_NAME(WS_EX_CLIENTEDGE),
    CFGP_NAME(WS_EX_STATICEDGE),
    CFGP_NAME(WS_EX_CONTROLPARENT),
    CFGP_NAME(WS_EX_APPWINDOW),
    CFGP_NAME(DS_SETFONT),
    CFGP_NAME(DS_MODALFRAME),
    CFGP_NAME(DS_3DLOOK),
    CFGP_NAME(DS_FIXEDSYS),
    CFGP_NAME(DS_CONTROL),
    CFGP_NAME(DS_CENTER),
    CFGP_NAME(DS_SHELLFONT),
    CFGP_NAME(BS_PUSHBUTTON),
    CFGP_NAME(BS_DEFPUSHBUTTON),
    CFGP_NAME(BS_CHECKBOX),
    CFGP_NAME(BS_AUTOCHECKBOX),
    CFGP_NAME(BS_RADIOBUTTON),
    CFGP_NAME(BS_3STATE),
    CFGP_NAME(BS_AUTO3STATE),
    CFGP_NAME(BS_GROUPBOX),
    CFGP_NAME(BS_AUTORADIOBUTTON),
    CFGP_NAME(BS_TYPEMASK),
    CFGP_NAME(BS_LEFTTEXT),
    CFGP_NAME(BS_MULTILINE),
    CFGP_NAME(BS_FLAT),
    CFGP_NAME(ES_LEFT),
    CFGP_NAME(ES_CENTER),
    CFGP_NAME(ES_RIGHT),
    CFGP_NAME(ES_MULTILINE),
    CFGP_NAME(ES_UPPERCASE),
    CFGP_NAME(ES_LOWERCASE),
    CFGP_NAME(ES_PASSWORD),
    CFGP_NAME(ES_AUTOVSCROLL),
    CFGP_NAME(ES_AUTOHSCROLL),
    CFGP_NAME(ES_NOHIDESEL),
    CFGP_NAME(ES_READONLY),
    CFGP_NAME(ES_WANTRETURN),
    CFGP_NAME(ES_NUMBER),
    CFGP_NAME(SS_LEFT),
    CFGP_NAME(SS_CENTER),
    CFGP_NAME(SS_RIGHT),
    CFGP_NAME(SS_ICON),
    CFGP_NAME(SS_BLACKRECT),
    CFGP_NAME(SS_GRAYRECT),
    CFGP_NAME(SS_WHITERECT),
    CFGP_NAME(SS_BLACKFRAME),
    CFGP_NAME(SS_GRAYFRAME),
    CFGP_NAME(SS_WHITEFRAME),
    CFGP_NAME(SS_LEFTNOWORDWRAP),
    CFGP_NAME(SS_BITMAP),
    CFGP_NAME(SS_ETCHEDHORZ),
    CFGP_NAME(SS_ETCHEDVERT),
    CFGP_NAME(SS_ETCHEDFRAME),
    CFGP_NAME(SS_TYPEMASK),
    CFGP_NAME(SS_NOPREFIX),
    CFGP_NAME(SS_NOTIFY),
    CFGP_NAME(SS_CENTERIMAGE),
    CFGP_NAME(SS_SUNKEN),
    CFGP_NAME(SS_ENDELLIPSIS),
    CFGP_NAME(SS_PATHELLIPSIS),
    CFGP_NAME(SS_WORDELLIPSIS),
    CFGP_NAME(LVS_ICON),
    CFGP_NAME(LVS_REPORT),
    CFGP_NAME(LVS_SMALLICON),
    CFGP_NAME(LVS_LIST),
    CFGP_NAME(LVS_TYPEMASK),
    CFGP_NAME(LVS_SINGLESEL),
    CFGP_NAME(LVS_SHOWSELALWAYS),
    CFGP_NAME(LVS_SORTASCENDING),
    CFGP_NAME(LVS_SORTDESCENDING),
    CFGP_NAME(LVS_SHAREIMAGELISTS),
    CFGP_NAME(LVS_NOLABELWRAP),
    CFGP_NAME(LVS_AUTOARRANGE),
    CFGP_NAME(LVS_EDITLABELS),
    CFGP_NAME(LVS_NOSCROLL),
    CFGP_NAME(LVS_NOCOLUMNHEADER),
    CFGP_NAME(LVS_NOSORTHEADER),
    CFGP_NAME(LVS_EX_GRIDLINES),
    CFGP_NAME(LVS_EX_SUBITEMIMAGES),
    CFGP_NAME(LVS_EX_CHECKBOXES),
    CFGP_NAME(LVS_EX_TRACKSELECT),
    CFGP_NAME(LVS_EX_HEADERDRAGDROP),
    CFGP_NAME(LVS_EX_FULLROWSELECT),
    CFGP_NAME(TVS_HASBUTTONS),
    CFGP_NAME(TVS_HASLINES),
    CFGP_NAME(TVS_LINESATROOT),
    CFGP_NAME(TVS_EDITLABELS),
    CFGP_NAME(TVS_DISABLEDRAGDROP),
    CFGP_NAME(TVS_SHOWSELALWAYS),
    CFGP_NAME(TVS_TRACKSELECT),
    CFGP_NAME(TVS_FULLROWSELECT),
    CFGP_NAME(TVS_CHECKBOXES),
    CFGP_NAME(TBS_AUTOTICKS),
    CFGP_NAME(TBS_VERT),
    CFGP_NAME(TBS_HORZ),
    CFGP_NAME(TBS_TOP),
    CFGP_NAME(TBS_BOTTOM),
    CFGP_NAME(TBS_BOTH),
    CFGP_NAME(TBS_NOTICKS),
    // Dialog command IDs and the label ID of the target system.
    {"IDOK", 1},
    {"IDCANCEL", 2},
    {"IDABORT", 3},
    {"IDRETRY", 4},
    {"IDIGNORE", 5},
    {"IDYES", 6},
    {"IDNO", 7},
    {"IDCLOSE", 8},
    {"IDHELP", 9},
    {"IDC_STATIC", -1},
    // Menu item types and states of MENUEX.
    {"MFT_STRING", 0x0},
    {"MFT_SEPARATOR", 0x800},
    {"MFT_RIGHTJUSTIFY", 0x4000},
    {"MFS_ENABLED", 0x0},
    {"MFS_GRAYED", 0x3},
    {"MFS_DISABLED", 0x3},
    {"MFS_CHECKED", 0x8},
    {"MFS_UNCHECKED", 0x0},
    {"MFS_DEFAULT", 0x1000},
};

#undef CFGP_NAME

// Pairs a spelling accepted in scripts with the class string handed back for it.
struct SClass {
    const char* name;
    const char* windowClass;
};

// Two kinds of entry share this table: keywords such as BUTTON and macro names such as WC_BUTTONA.
// LookupClassName tells them apart by spelling alone, so a new macro name that does not start with
// WC_ also needs an exception there, as TRACKBAR_CLASSA has.
const SClass kClasses[] = {
    {"BUTTON", WC_BUTTONA},
    {"EDIT", WC_EDITA},
    {"STATIC", WC_STATICA},
    {"WC_BUTTONA", WC_BUTTONA},
    {"WC_EDITA", WC_EDITA},
    {"WC_STATICA", WC_STATICA},
    {"WC_LISTVIEWA", WC_LISTVIEWA},
    {"WC_TREEVIEWA", WC_TREEVIEWA},
    {"TRACKBAR_CLASSA", TRACKBAR_CLASSA},
};

} // namespace

// Letter case counts: WS_CHILD is found, ws_child is not. Test the return value and not the
// number, because zero is a valid result, for instance for MFT_STRING.
bool LookupPredefinedName(const std::string& name, std::int64_t& value) {
    for (const SName& entry : kNames) {
        if (name == entry.name) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

bool LookupClassName(const std::string& name, std::string& windowClass) {
    // Work on a copy, since the macro names below are still compared with the spelling as written.
    std::string upper = name;
    // The lambda takes unsigned char because std::toupper is undefined for negative values other
    // than EOF, which a plain char above 127 can become.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const SClass& entry : kClasses) {
        // The keywords of the script language ignore letter case; the macro names do not.
        bool keyword = std::string(entry.name).rfind("WC_", 0) != 0 &&
                       std::string(entry.name) != "TRACKBAR_CLASSA";
        // For example, "button" is raised to "BUTTON" and matches the keyword entry, while
        // "wc_edita" is compared unchanged with "WC_EDITA" and fails.
        if (keyword ? upper == entry.name : name == entry.name) {
            windowClass = entry.windowClass;
            return true;
        }
    }
    return false;
}

} // namespace rc
