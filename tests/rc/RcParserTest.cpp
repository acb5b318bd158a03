// The resource-script parser over each statement kind it accepts.
#include "RcFixture.h"

#include <win32/WinStyles.h>

#include <tuple>

namespace {

using Parser = CRcFixture;

// Opens a child dialog and stops after BEGIN, so a test appends its controls and the closing END.
const std::string kPageHead = "100 DIALOGEX 0, 0, 200, 100\n"
                              "STYLE DS_CONTROL | WS_CHILD | DS_SETFONT\n"
                              "FONT 8, \"MS Shell Dlg\"\n"
                              "BEGIN\n";

// Each short form must give the same item as a generic control with its class and default styles
// written out. Control IDs run from 1 to 12 in script order, so the item at index i has ID i + 1.
TEST_F(Parser, ShortControlFormsImplyClassAndStyle) {
    res::ModuleData m;
    ASSERT_TRUE(Compile(kPageHead + R"(
    LTEXT "l", 1, 1, 2, 3, 4
    RTEXT "r", 2, 1, 2, 3, 4
    CTEXT "c", 3, 1, 2, 3, 4
    PUSHBUTTON "p", 4, 1, 2, 3, 4
    DEFPUSHBUTTON "d", 5, 1, 2, 3, 4
    CHECKBOX "k", 6, 1, 2, 3, 4
    AUTOCHECKBOX "a", 7, 1, 2, 3, 4
    RADIOBUTTON "o", 8, 1, 2, 3, 4
    AUTORADIOBUTTON "u", 9, 1, 2, 3, 4
    GROUPBOX "g", 10, 1, 2, 3, 4
    EDITTEXT 11, 1, 2, 3, 4
    ICON 101, 12, 1, 2
    END)",
                        m))
        << m_parser.Error().Text();
    // The ASSERT forms stop the test here, before an index into a list that is too short.
    ASSERT_EQ(m.dialogs.size(), 1u);
    const auto& items = m.dialogs[0].items;
    struct Expect {
        const char* cls;
        DWORD style;
    };
    const DWORD base = WS_CHILD | WS_VISIBLE;
    // Rows follow the script's order. The three text forms start a group, the buttons and the edit
    // field are tab stops, and the group box and icon are neither.
    const Expect expected[] = {
        {"Static", base | SS_LEFT | WS_GROUP},
        {"Static", base | SS_RIGHT | WS_GROUP},
        {"Static", base | SS_CENTER | WS_GROUP},
        {"Button", base | BS_PUSHBUTTON | WS_TABSTOP},
        {"Button", base | BS_DEFPUSHBUTTON | WS_TABSTOP},
        {"Button", base | BS_CHECKBOX | WS_TABSTOP},
        {"Button", base | BS_AUTOCHECKBOX | WS_TABSTOP},
        {"Button", base | BS_RADIOBUTTON | WS_TABSTOP},
        {"Button", base | BS_AUTORADIOBUTTON | WS_TABSTOP},
        {"Button", base | BS_GROUPBOX},
        {"Edit", base | ES_LEFT | WS_BORDER | WS_TABSTOP},
        {"Static", base | SS_ICON},
    };
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].windowClass, expected[i].cls) << i;
        EXPECT_EQ(items[i].style, expected[i].style) << i;
        EXPECT_EQ(items[i].id, static_cast<int>(i + 1));
        // The ICON statement, at index 11, gives only a position and no size, so the shared 1, 2,
        // 3, 4 check does not apply to it.
        if (i != 11) {
            EXPECT_EQ(std::make_tuple(items[i].x, items[i].y, items[i].cx, items[i].cy),
                      std::make_tuple(1, 2, 3, 4))
                << i;
        }
    }
    EXPECT_EQ(items[0].text, "l");
    // The first operand of ICON is the number of an icon resource, kept apart from the control's
    // own ID, 12.
    EXPECT_EQ(items[11].iconId, 101);
    // EDITTEXT has no text operand: its first value is already the ID.
    EXPECT_TRUE(items[10].text.empty());
}

// Covers the header statements, braces in place of BEGIN and END, a control that runs over two
// lines, and NOT, which takes a bit out of the defaults.
TEST_F(Parser, DialogHeaderAndGenericControls) {
    res::ModuleData m;
    ASSERT_TRUE(Compile(R"(
LANGUAGE LANG_GERMAN, SUBLANG_GERMAN
1034 DIALOGEX 10, -20, 420, 260, 0
STYLE DS_MODALFRAME | WS_POPUP | WS_SYSMENU | WS_THICKFRAME
EXSTYLE WS_EX_CONTROLPARENT
CAPTION "Einstellungen ""neu"""
FONT 9, "DejaVu Sans", 400, 0, 0x1
{
    CONTROL "", 1023, "SysTreeView32", TVS_HASBUTTONS | 0x2 | 4 | WS_BORDER,
            7, 7, 120, 218, WS_EX_CLIENTEDGE
    CONTROL "x", 1, BUTTON, BS_AUTOCHECKBOX | NOT WS_VISIBLE, 0, 0, 1, 1
    CONTROL 101, -1, WC_STATICA, SS_ICON, 0, 0, 0, 0
    EDITTEXT 1156, 0, 0, 9, 9, ES_PASSWORD | NOT WS_BORDER | NOT WS_TABSTOP
    LTEXT "0xFFFF is the label ID", 0xFFFF, 0, 0, 9, 9, NOT WS_GROUP | SS_NOPREFIX
}
2 DIALOG 0, 0, 10, 10
BEGIN
END
)",
                        m))
        << m_parser.Error().Text();
    ASSERT_EQ(m.dialogs.size(), 2u);
    const res::DialogTemplate& d = m.dialogs[0];
    EXPECT_EQ(d.id, 1034);
    // A position may be negative, as y is here; a size may not.
    EXPECT_EQ(std::make_tuple(d.x, d.y, d.cx, d.cy), std::make_tuple(10, -20, 420, 260));
    // CAPTION adds the caption bits and FONT the set-font bit, as on the target system.
    EXPECT_EQ(d.style,
              DS_MODALFRAME | WS_POPUP | WS_SYSMENU | WS_THICKFRAME | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(d.exStyle, WS_EX_CONTROLPARENT);
    EXPECT_EQ(d.caption, "Einstellungen \"neu\"");
    EXPECT_EQ(d.fontName, "DejaVu Sans");
    EXPECT_EQ(d.fontPointSize, 9);
    ASSERT_EQ(d.items.size(), 5u);
    EXPECT_EQ(d.items[0].windowClass, "SysTreeView32");
    // Names and plain numbers mix in one style: 0x2 is TVS_HASLINES and 4 is TVS_LINESATROOT.
    // WS_CHILD and WS_VISIBLE come in without being written.
    EXPECT_EQ(d.items[0].style,
              WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_BORDER);
    EXPECT_EQ(d.items[0].exStyle, WS_EX_CLIENTEDGE);
    EXPECT_EQ(d.items[1].windowClass, "Button");
    // NOT WS_VISIBLE removes the implied bit and leaves WS_CHILD. A generic CONTROL gets no
    // WS_TABSTOP either, unlike the AUTOCHECKBOX short form.
    EXPECT_EQ(d.items[1].style, WS_CHILD | BS_AUTOCHECKBOX);
    // For a static control with SS_ICON, a number in the text position is an icon resource.
    EXPECT_EQ(d.items[2].iconId, 101);
    EXPECT_EQ(d.items[2].id, -1);
    // Both NOT terms cancel defaults that EDITTEXT would otherwise add, the border and the tab
    // stop.
    EXPECT_EQ(d.items[3].style, WS_CHILD | WS_VISIBLE | ES_PASSWORD);
    // IDs are read as signed 16-bit values, so 0xFFFF becomes 65535 - 65536 = -1, the same as a
    // written -1.
    EXPECT_EQ(d.items[4].id, -1);
    EXPECT_EQ(d.items[4].style, WS_CHILD | WS_VISIBLE | SS_NOPREFIX);
    // No STYLE: the target system's default popup style.
    EXPECT_EQ(m.dialogs[1].style, WS_POPUP | WS_BORDER | WS_SYSMENU);
    EXPECT_TRUE(m.dialogs[1].items.empty());
}

TEST_F(Parser, ShellDialogFontMeansTheDesktopFont) {
    res::ModuleData m;
    // Closing the head at once gives a dialog without controls, so only the header's FONT line
    // matters here.
    ASSERT_TRUE(Compile(kPageHead + "END\n", m)) << m_parser.Error().Text();
    EXPECT_EQ(m.dialogs.at(0).fontName, "");
    EXPECT_EQ(m.dialogs.at(0).fontPointSize, 8);
}

TEST_F(Parser, StringTableFormsAndEscapes) {
    res::ModuleData m;
    ASSERT_TRUE(Compile(R"(
#define IDS_BASE 17000
STRINGTABLE DISCARDABLE
BEGIN
    1, "comma form"
    2 "blank form"
    IDS_BASE + 18, "Tab\there\nline \\ \"quoted\" ""doubled"""
    0x10 L"Français – Größe"
END
STRINGTABLE { 3 "" }
)",
                        m))
        << m_parser.Error().Text();
    // Entries keep script order rather than ID order, and the second table adds to the same list:
    // 17000 + 18 = 17018 stands before 0x10 = 16. Comparing whole vectors also catches an extra
    // entry.
    std::vector<std::pair<UINT, std::string>> expected = {
        {1, "comma form"},
        {2, "blank form"},
        {17018, "Tab\there\nline \\ \"quoted\" \"doubled\""},
        {16, "Français – Größe"},
        {3, ""},
    };
    EXPECT_EQ(m.strings, expected);
}

// MENU puts its flags as keywords after the ID, with or without commas between them, while MENUEX
// has separate type and state columns. Both must end up in the same item fields.
TEST_F(Parser, MenusAndExtendedMenus) {
    res::ModuleData m;
    ASSERT_TRUE(Compile(R"(
1066 MENU
BEGIN
    POPUP "&Recipient"
    BEGIN
        MENUITEM "&Add...", 100
        MENUITEM "&Edit", 101, GRAYED
        MENUITEM SEPARATOR
        MENUITEM "&Test", 102, CHECKED GRAYED
        POPUP "&More"
        BEGIN
            MENUITEM "&Deep", 103
        END
    END
END
1067 MENUEX
BEGIN
    POPUP "&Pop", 0, MFT_STRING, MFS_ENABLED, 0
    BEGIN
        MENUITEM "&One", 200, MFT_STRING, MFS_CHECKED
        MENUITEM "", 0, MFT_SEPARATOR
        MENUITEM "&Two", 201, MFT_STRING, MFS_GRAYED
    END
END
)",
                        m))
        << m_parser.Error().Text();
    ASSERT_EQ(m.menus.size(), 2u);
    const res::Menu& menu = m.menus[0];
    EXPECT_EQ(menu.id, 1066);
    ASSERT_EQ(menu.items.size(), 1u);
    const auto& popup = menu.items[0];
    EXPECT_EQ(popup.text, "&Recipient");
    // The separator takes a place of its own among the children, so "&Test" is at index 3 and the
    // nested popup at index 4.
    ASSERT_EQ(popup.children.size(), 5u);
    EXPECT_EQ(popup.children[0].id, 100u);
    EXPECT_FALSE(popup.children[0].grayed);
    EXPECT_TRUE(popup.children[1].grayed);
    EXPECT_TRUE(popup.children[2].separator);
    EXPECT_TRUE(popup.children[3].checked && popup.children[3].grayed);
    ASSERT_EQ(popup.children[4].children.size(), 1u);
    EXPECT_EQ(popup.children[4].children[0].id, 103u);

    const auto& ex = m.menus[1].items.at(0).children;
    ASSERT_EQ(ex.size(), 3u);
    EXPECT_TRUE(ex[0].checked);
    EXPECT_EQ(ex[0].id, 200u);
    // MENUEX marks a separator by its type, MFT_SEPARATOR, not by the SEPARATOR keyword.
    EXPECT_TRUE(ex[1].separator);
    EXPECT_TRUE(ex[2].grayed);
}

TEST_F(Parser, IconIsReadBesideTheScript) {
    Write("img/app.png", MinimalPng());
    res::ModuleData m;
    // After C++ unescaping the first script path reads img\\app.png, and the parser's own
    // unescaping leaves a single backslash. Both separators must find the same file, relative to
    // the script's folder.
    ASSERT_TRUE(Compile("101 ICON \"img\\\\app.png\"\n102 ICON \"img/app.png\"\n", m))
        << m_parser.Error().Text();
    ASSERT_EQ(m.icons.size(), 2u);
    EXPECT_EQ(m.icons[0].id, 101);
    // Compared as std::string so that the NUL bytes at the end count too.
    EXPECT_EQ(std::string(m.icons[0].png.begin(), m.icons[0].png.end()), MinimalPng());
}

TEST_F(Parser, PreprocessorIncludesDefinesAndConditions) {
    // The header is reached twice, directly and through more.h, and must not define its names
    // again. It also holds both comment styles, a macro built on another and a definition
    // continued on the next line.
    Write("inc/ids.h", R"(
#pragma once
#ifndef IDS_H
#define IDS_H
#define IDD_PAGE 243   // the page
#define IDC_BOX  1043  /* a box */
#define IDC_NEXT (IDC_BOX + 1)
#define IDC_LONG \
    1045
#define TEXT_OK "Fine"
#endif
)");
    // Includes ids.h without the inc/ prefix, so the lookup must start from the including header's
    // folder, not the script's.
    Write("inc/more.h", "#include \"ids.h\"\n#define EXTRA 7\n");
    res::ModuleData m;
    // The first condition holds, so the #elif must be passed over although its own value is 1, and
    // the #error in the #else branch must not fire. Once EXTRA is undefined, the #ifndef lets the
    // string table through.
    ASSERT_TRUE(Compile(R"(#include "inc/ids.h"
#include "inc/more.h"
#if defined(IDS_H) && EXTRA == 7
#define CHOSEN 1
#elif 1
#define CHOSEN 2
#else
#error never
#endif
#ifdef UNDEFINED_NAME
this would not parse
#endif
#undef EXTRA
#ifndef EXTRA
STRINGTABLE BEGIN CHOSEN TEXT_OK END
#endif
IDD_PAGE DIALOGEX 0, 0, 10, 10
BEGIN
    AUTOCHECKBOX TEXT_OK, IDC_BOX, 0, 0, 1, 1
    AUTOCHECKBOX "n", IDC_NEXT, 0, 0, 1, 1
    AUTOCHECKBOX "l", IDC_LONG, 0, 0, 1, 1
END
)",
                        m))
        << m_parser.Error().Text();
    ASSERT_EQ(m.strings.size(), 1u);
    // ID 1 shows that the #if branch set CHOSEN, where the #elif would have given 2. The text
    // comes from a macro that expands to a quoted string.
    EXPECT_EQ(m.strings[0], (std::pair<UINT, std::string>{1, "Fine"}));
    ASSERT_EQ(m.dialogs.size(), 1u);
    EXPECT_EQ(m.dialogs[0].id, 243);
    ASSERT_EQ(m.dialogs[0].items.size(), 3u);
    EXPECT_EQ(m.dialogs[0].items[0].text, "Fine");
    EXPECT_EQ(m.dialogs[0].items[0].id, 1043);
    // IDC_NEXT expands in two steps, to (1043 + 1) = 1044.
    EXPECT_EQ(m.dialogs[0].items[1].id, 1044);
    EXPECT_EQ(m.dialogs[0].items[2].id, 1045);
}

TEST_F(Parser, IncludeFolderIsSearchedAfterTheScriptsOwn) {
    Write("shared/common.h", "#define FROM_DIR 5\n");
    // The fixture builds m_parser before SetUp sets m_dir, so the search folder can only be given
    // by replacing the parser. This must happen before Compile, which uses m_parser.
    m_parser = rc::CRcParser({(m_dir / "shared").string()});
    res::ModuleData m;
    // No common.h lies beside the script, so the definition must come from the shared folder.
    ASSERT_TRUE(Compile("#include <common.h>\nSTRINGTABLE BEGIN FROM_DIR \"x\" END\n", m))
        << m_parser.Error().Text();
    EXPECT_EQ(m.strings.at(0).first, 5u);
}

TEST_F(Parser, UnknownStatementsAreSkippedWithAWarning) {
    res::ModuleData m;
    // Four things here are skipped: VERSIONINFO, ACCELERATORS, the dialog's MENU line and
    // COMBOBOX. VERSIONINFO has a block within a block, so skipping has to count BEGIN and END;
    // stopping at the first END would leave the outer one to be read as a statement.
    ASSERT_TRUE(Compile(R"(
1 VERSIONINFO
 FILEVERSION 1,0,0,1
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        VALUE "CompanyName", "x"
    END
END
7 ACCELERATORS
BEGIN
    "A", 100, VIRTKEY
END
100 DIALOGEX 0, 0, 10, 10
MENU 5
BEGIN
    COMBOBOX 5, 0, 0, 1, 1
    LTEXT "kept", 6, 0, 0, 1, 1
END
STRINGTABLE BEGIN 9 "after" END
)",
                        m))
        << m_parser.Error().Text();
    ASSERT_EQ(m.dialogs.size(), 1u);
    // The COMBOBOX leaves no item behind, and the control after it is still read.
    ASSERT_EQ(m.dialogs[0].items.size(), 1u);
    EXPECT_EQ(m.dialogs[0].items[0].text, "kept");
    // The string table comes last, so finding its entry shows that parsing picked up again after
    // each skipped part.
    ASSERT_EQ(m.strings.size(), 1u);
    EXPECT_GE(m_parser.Warnings().size(), 4u);
    for (const rc::Diagnostic& w : m_parser.Warnings()) {
        EXPECT_GT(w.line, 0) << w.message;
        EXPECT_NE(w.file.find("test.rc"), std::string::npos);
    }
}

TEST_F(Parser, TextIsCompiledFromMemoryToo) {
    res::ModuleData m;
    ASSERT_TRUE(m_parser.ParseText("STRINGTABLE BEGIN 1 \"mem\" END", "memory.rc", m));
    EXPECT_EQ(m.strings.at(0).second, "mem");
    // Without the closing quote the string swallows END and runs to the end of the text. The same
    // parser has just succeeded, so this also shows that it can be used again.
    EXPECT_FALSE(m_parser.ParseText("STRINGTABLE BEGIN 1 \"mem END", "memory.rc", m));
    // The name passed in appears in the error as given, though no such file was written.
    EXPECT_EQ(m_parser.Error().Text(), "memory.rc:1: unterminated string");
}

} // namespace
