// Dialog templates and their controls.
#include "ScriptParser.h"

#include "RcError.h"
#include "StyleNames.h"

#include <win32/WinStyles.h>

namespace rc {

namespace {

constexpr std::size_t kMaxItems = 4096;

// Which operands a short statement has: Text starts with a string, Edit goes straight to the ID,
// and Icon starts with an icon number and may leave out the size.
enum class EForm { Text, Edit, Icon };

// The short control statements and what they stand for on the target system.
struct SControlKind {
    const char* keyword;
    const char* windowClass;
    DWORD style;
    EForm form;
};

// ParseControl does the rest from the row, so a new statement that fits one of the three forms
// needs just a line here. The rows for input controls carry WS_TABSTOP; group boxes and the static
// kinds take no focus and have none.
const SControlKind kControlKinds[] = {
    {"LTEXT", WC_STATICA, SS_LEFT | WS_GROUP, EForm::Text},
    {"RTEXT", WC_STATICA, SS_RIGHT | WS_GROUP, EForm::Text},
    {"CTEXT", WC_STATICA, SS_CENTER | WS_GROUP, EForm::Text},
    {"PUSHBUTTON", WC_BUTTONA, BS_PUSHBUTTON | WS_TABSTOP, EForm::Text},
    {"DEFPUSHBUTTON", WC_BUTTONA, BS_DEFPUSHBUTTON | WS_TABSTOP, EForm::Text},
    {"CHECKBOX", WC_BUTTONA, BS_CHECKBOX | WS_TABSTOP, EForm::Text},
    {"AUTOCHECKBOX", WC_BUTTONA, BS_AUTOCHECKBOX | WS_TABSTOP, EForm::Text},
    {"STATE3", WC_BUTTONA, BS_3STATE | WS_TABSTOP, EForm::Text},
    {"AUTO3STATE", WC_BUTTONA, BS_AUTO3STATE | WS_TABSTOP, EForm::Text},
    {"RADIOBUTTON", WC_BUTTONA, BS_RADIOBUTTON | WS_TABSTOP, EForm::Text},
    {"AUTORADIOBUTTON", WC_BUTTONA, BS_AUTORADIOBUTTON | WS_TABSTOP, EForm::Text},
    {"GROUPBOX", WC_BUTTONA, BS_GROUPBOX, EForm::Text},
    {"EDITTEXT", WC_EDITA, ES_LEFT | WS_BORDER | WS_TABSTOP, EForm::Edit},
    {"ICON", WC_STATICA, SS_ICON, EForm::Icon},
};

// Every control starts with these bits, short statements together with the style of their row and
// CONTROL through the start value it gives Style.
constexpr DWORD kControlBase = WS_CHILD | WS_VISIBLE;
constexpr DWORD kDialogDefault = WS_POPUP | WS_BORDER | WS_SYSMENU;

} // namespace

// Reads one number in dialog units and checks that it fits a signed 16-bit field; with size set,
// negative values are refused too. The token is saved first because Number moves past it and an
// error has to point at it.
int CScriptParser::Coordinate(const char* what, bool size) {
    Token at = m_in.Peek();
    std::int64_t v = m_in.Number(what);
    if (v < (size ? 0 : -32768) || v > 32767)
        m_in.Fail(std::string(what) + " " + std::to_string(v) + " out of range (" +
                      (size ? "0" : "-32768") + " to 32767 dialog units)",
                  at);
    return static_cast<int>(v);
}

// Called with the ID and the type keyword already consumed, so the next token is x. The ID is
// recorded before the body is read, and the dialog reaches m_out only once its END is found.
void CScriptParser::ParseDialog(int id, bool extended, const Token& start) {
    Remember(m_dialogIds, id, start, "dialog");
    res::DialogTemplate dialog;
    dialog.id = id;
    dialog.x = Coordinate("x", false);
    m_in.ExpectPunct(",", "after x");
    dialog.y = Coordinate("y", false);
    m_in.ExpectPunct(",", "after y");
    dialog.cx = Coordinate("width", true);
    m_in.ExpectPunct(",", "after the width");
    dialog.cy = Coordinate("height", true);
    // Only DIALOGEX has this field; it is read to get past it and then dropped.
    if (extended && m_in.AcceptPunct(","))
        m_in.Number("a help ID");
    ParseDialogOptions(dialog, extended);
    while (!m_in.AtBlockClose()) {
        if (m_in.AtEnd())
            m_in.Fail("missing END of dialog " + std::to_string(id) + " begun here", start);
        if (!ParseControl(dialog))
            continue;
        // Tested after the push, so 4096 controls pass and the next one fails.
        if (dialog.items.size() > kMaxItems)
            m_in.Fail("dialog " + std::to_string(id) + " has more than 4096 controls", start);
    }
    // AtBlockClose only looks, so the END is consumed here.
    m_in.Next();
    m_out.dialogs.push_back(std::move(dialog));
}

void CScriptParser::ParseDialogOptions(res::DialogTemplate& dialog, bool extended) {
    // STYLE replaces the default, while bits implied by CAPTION and FONT are kept apart and added
    // last. The statements can therefore come in any order: CAPTION before STYLE still gives
    // WS_CAPTION, and CAPTION alone gives the default plus WS_CAPTION.
    bool styled = false;
    DWORD style = 0;
    DWORD implied = 0;
    while (!m_in.AcceptBlockOpen()) {
        Token t = m_in.Next();
        if (t.kind == TokenKind::End)
            m_in.Fail("missing BEGIN of dialog " + std::to_string(dialog.id), t);
        if (CTokenStream::IsKeyword(t, "STYLE")) {
            style = m_in.Style(0);
            styled = true;
        } else if (CTokenStream::IsKeyword(t, "EXSTYLE")) {
            dialog.exStyle = m_in.Style(0);
        } else if (CTokenStream::IsKeyword(t, "CAPTION")) {
            dialog.caption = m_in.ExpectString("the caption");
            implied |= WS_CAPTION;
        } else if (CTokenStream::IsKeyword(t, "FONT")) {
            Token at = m_in.Peek();
            std::int64_t points = m_in.Number("the font size");
            if (points < 1 || points > 144)
                m_in.Fail("font size out of range (1 to 144 points)", at);
            dialog.fontPointSize = static_cast<int>(points);
            m_in.ExpectPunct(",", "after the font size");
            dialog.fontName = m_in.ExpectString("the font name");
            // The target system's alias for "the desktop's dialog font"; the
            // port has no such face, so it asks for the desktop's font instead.
            if (dialog.fontName == "MS Shell Dlg" || dialog.fontName == "MS Shell Dlg 2")
                dialog.fontName.clear();
            // Weight, italic and character set: accepted, the dialog font's face decides.
            for (int i = 0; extended && i < 3 && m_in.AcceptPunct(","); ++i)
                m_in.Number("a font attribute");
            // The bit is set even if the face name was cleared above; an empty name then stands
            // for the desktop's font.
            implied |= DS_SETFONT;
        } else if (CTokenStream::IsKeyword(t, "LANGUAGE") ||
                   CTokenStream::IsKeyword(t, "VERSION") ||
                   CTokenStream::IsKeyword(t, "CHARACTERISTICS")) {
            while (m_in.SameStatement(t))
                m_in.Next();
        } else {
            m_in.Warn("dialog statement '" + t.text + "' ignored", t);
            while (m_in.SameStatement(t))
                m_in.Next();
        }
    }
    dialog.style = (styled ? style : kDialogDefault) | implied;
}

// A control ID and the comma after it; 65535 is the 16-bit form of -1.
int CScriptParser::ControlId() {
    Token at = m_in.Peek();
    std::int64_t id = m_in.Number("a control ID");
    if (id == 65535)
        id = -1;
    // By now 65535 has become -1, so the largest ID that gets through is 65534.
    if (id < -1 || id > 65535)
        m_in.Fail("control ID " + std::to_string(id) + " out of range (-1 to 65535)", at);
    m_in.ExpectPunct(",", "after the control ID");
    return static_cast<int>(id);
}

// Reads the optional end of a short statement. The caller must have set the style from the table
// already, as it goes into Style and the result replaces it; an extended style can follow only if
// a style was given.
void CScriptParser::ParseControlTail(res::DialogItem& item, bool withExStyle) {
    if (m_in.AcceptPunct(",")) {
        item.style = m_in.Style(item.style);
        if (withExStyle && m_in.AcceptPunct(","))
            item.exStyle = m_in.Style(0);
    }
}

// Reads one control and adds it to the dialog. Returns false if the statement was unknown and
// skipped, in which case dialog is unchanged.
bool CScriptParser::ParseControl(res::DialogTemplate& dialog) {
    Token t = m_in.Next();
    res::DialogItem item;
    if (CTokenStream::IsKeyword(t, "CONTROL")) {
        ParseGenericControl(item);
        dialog.items.push_back(std::move(item));
        return true;
    }
    const SControlKind* kind = nullptr;
    for (const SControlKind& k : kControlKinds) {
        if (CTokenStream::IsKeyword(t, k.keyword))
            kind = &k;
    }
    if (kind == nullptr) {
        m_in.Warn("unknown control statement '" + t.text + "' skipped", t);
        while (m_in.SameStatement(t))
            m_in.Next();
        return false;
    }
    item.windowClass = kind->windowClass;
    item.style = kControlBase | kind->style;
    // Edit has no branch here, since EDITTEXT carries no text and begins with its ID.
    if (kind->form == EForm::Text) {
        item.text = m_in.ExpectString("the control's text");
        m_in.ExpectPunct(",", "after the control's text");
    } else if (kind->form == EForm::Icon) {
        Token at = m_in.Peek();
        std::int64_t icon = m_in.Number("the icon's resource ID");
        if (icon < 1 || icon > 65535)
            m_in.Fail("icon ID out of range (1 to 65535)", at);
        item.iconId = static_cast<int>(icon);
        m_in.ExpectPunct(",", "after the icon ID");
    }
    item.id = ControlId();
    item.x = Coordinate("x", false);
    m_in.ExpectPunct(",", "after x");
    item.y = Coordinate("y", false);
    // The size is optional for icons alone, but a width must be followed by a height, and a style
    // can come only after both.
    if (kind->form == EForm::Icon) {
        // ICON text, id, x, y [, cx, cy [, style [, exstyle]]]
        if (m_in.AcceptPunct(",")) {
            item.cx = Coordinate("width", true);
            m_in.ExpectPunct(",", "after the width");
            item.cy = Coordinate("height", true);
            ParseControlTail(item, true);
        }
    } else {
        m_in.ExpectPunct(",", "after y");
        item.cx = Coordinate("width", true);
        m_in.ExpectPunct(",", "after the width");
        item.cy = Coordinate("height", true);
        ParseControlTail(item, true);
    }
    dialog.items.push_back(std::move(item));
    return true;
}

// CONTROL text, id, class, style, x, y, cx, cy [, exstyle [, help ID]]
void CScriptParser::ParseGenericControl(res::DialogItem& item) {
    // The first operand is either a string or a number, and the number is taken as an icon ID
    // whatever the window class turns out to be.
    if (m_in.Peek().kind == TokenKind::String) {
        item.text = m_in.Next().text;
    } else {
        Token at = m_in.Peek();
        std::int64_t icon = m_in.Number("the control's text or icon ID");
        if (icon < 0 || icon > 65535)
            m_in.Fail("icon ID out of range (1 to 65535)", at);
        item.iconId = static_cast<int>(icon);
    }
    m_in.ExpectPunct(",", "after the control's text");
    item.id = ControlId();
    // A class in quotes is taken as written, while a bare word must be one that LookupClassName
    // knows; on success that call fills in item.windowClass.
    const Token& cls = m_in.Next();
    if (cls.kind == TokenKind::String) {
        if (cls.text.empty())
            m_in.Fail("empty window class name", cls);
        item.windowClass = cls.text;
    } else if (cls.kind != TokenKind::Identifier || !LookupClassName(cls.text, item.windowClass)) {
        m_in.Fail("expected a window class, found '" + cls.text + "'", cls);
    }
    m_in.ExpectPunct(",", "after the window class");
    // Unlike in the short statements, the style is required here and comes before the position.
    item.style = m_in.Style(kControlBase);
    m_in.ExpectPunct(",", "after the style");
    item.x = Coordinate("x", false);
    m_in.ExpectPunct(",", "after x");
    item.y = Coordinate("y", false);
    m_in.ExpectPunct(",", "after y");
    item.cx = Coordinate("width", true);
    m_in.ExpectPunct(",", "after the width");
    item.cy = Coordinate("height", true);
    if (m_in.AcceptPunct(",")) {
        item.exStyle = m_in.Style(0);
        if (m_in.AcceptPunct(","))
            m_in.Number("a help ID");
    }
}

} // namespace rc
