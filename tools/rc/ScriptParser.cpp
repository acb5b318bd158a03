/*
 * Parses the preprocessed tokens of a script into the strings, menus, dialogs and icons of a
 * module. Run looks at the first one or two tokens of a statement, skips what a language module
 * doesn't use, and hands the rest to one method per resource type, which consumes the tokens of
 * its resource. Resource and string IDs go through Remember, so a number is used once per type.
 * Unknown input at the top level gives a warning and is skipped, while a mistake inside a known
 * resource mostly ends the compile.
 */
#include "ScriptParser.h"

#include "RcError.h"

#include <fstream>
#include <iterator>

namespace rc {

namespace {

constexpr int kMaxMenuDepth = 16;
constexpr std::size_t kMaxIconSize = 16u << 20;
constexpr std::int64_t kMaxId = 65535;

const char* const kMemoryOptions[] = {"PRELOAD", "LOADONCALL",  "MOVEABLE", "FIXED",    "PURE",
                                      "IMPURE",  "DISCARDABLE", "SHARED",   "NONSHARED"};

// Every word listed is accepted after a menu item, but only GRAYED and CHECKED change it.
const char* const kMenuOptions[] = {"GRAYED",    "CHECKED",      "INACTIVE",
                                    "MENUBREAK", "MENUBARBREAK", "HELP"};

constexpr DWORD kMftSeparator = 0x800;
constexpr DWORD kMfsGrayed = 0x3;
constexpr DWORD kMfsChecked = 0x8;

} // namespace

void CScriptParser::Run() {
    while (!m_in.AtEnd()) {
        const Token& t = m_in.Peek();
        if (CTokenStream::IsKeyword(t, "LANGUAGE") || CTokenStream::IsKeyword(t, "VERSION") ||
            CTokenStream::IsKeyword(t, "CHARACTERISTICS")) {
            // Accepted and not needed: a module holds one language, named by its folder.
            while (m_in.SameStatement(t))
                m_in.Next();
            continue;
        }
        if (CTokenStream::IsKeyword(t, "STRINGTABLE")) {
            m_in.Next();
            ParseStringTable(t);
            continue;
        }
        // A resource statement needs its ID and its type on one logical line of one file. A macro
        // that stands for a number has become a Number by now; a bare identifier is let through so
        // that ResourceId can name it in its error.
        const Token& type = m_in.Peek(1);
        bool named = (t.kind == TokenKind::Number || t.kind == TokenKind::Identifier) &&
                     type.kind == TokenKind::Identifier && type.file == t.file &&
                     type.logicalLine == t.logicalLine;
        if (!named) {
            m_in.Warn("unknown statement skipped", t);
            m_in.SkipStatement(t);
            continue;
        }
        bool dialog = CTokenStream::IsKeyword(type, "DIALOG");
        bool dialogEx = CTokenStream::IsKeyword(type, "DIALOGEX");
        bool menu = CTokenStream::IsKeyword(type, "MENU");
        bool menuEx = CTokenStream::IsKeyword(type, "MENUEX");
        bool icon = CTokenStream::IsKeyword(type, "ICON");
        // Tested before ResourceId, so a resource of an unused type may have an undefined name and
        // still costs just a warning.
        if (!dialog && !dialogEx && !menu && !menuEx && !icon) {
            m_in.Warn("resource type '" + type.text + "' is not used by language modules; skipped",
                      type);
            m_in.SkipStatement(t);
            continue;
        }
        int id = ResourceId(t);
        m_in.Next();
        m_in.Next();
        SkipMemoryOptions();
        if (dialog || dialogEx)
            ParseDialog(id, dialogEx, t);
        else if (menu || menuEx)
            ParseMenu(id, menuEx, t);
        else
            ParseIcon(id, t);
    }
}

// Accepts the options in any order by repeating the list until a pass finds nothing. For
// "DISCARDABLE MOVEABLE" the first pass takes DISCARDABLE, the second MOVEABLE, and the third ends
// the loop.
void CScriptParser::SkipMemoryOptions() {
    for (bool found = true; found;) {
        found = false;
        for (const char* option : kMemoryOptions) {
            if (m_in.AcceptKeyword(option))
                found = true;
        }
    }
}

int CScriptParser::ResourceId(const Token& name) {
    std::int64_t value = 0;
    if (name.kind == TokenKind::Number) {
        value = name.value;
    } else {
        // Named resources exist on the target system, but the product looks every
        // resource up by number, so a name without a #define is a mistake.
        m_in.Fail("resource name '" + name.text + "' is not defined (give it a numeric ID)", name);
    }
    if (value < 1 || value > kMaxId)
        m_in.Fail("resource ID " + std::to_string(value) + " out of range (1 to 65535)", name);
    return static_cast<int>(value);
}

void CScriptParser::Remember(std::map<std::int64_t, Token>& seen, std::int64_t id, const Token& at,
                             const char* kind) {
    // emplace leaves an existing entry alone, so the message can name the first definition. Each
    // kind has its own map, so dialog 100 and menu 100 can live side by side.
    auto [it, inserted] = seen.emplace(id, at);
    if (!inserted) {
        m_in.Fail(std::string(kind) + " " + std::to_string(id) + " defined twice (first at " +
                      m_in.Pre().FileName(it->second.file) + ":" + std::to_string(it->second.line) +
                      ")",
                  at);
    }
}

// Reads one table into m_out. The IDs seen are kept in a member, so a number used twice is also
// caught across two tables.
void CScriptParser::ParseStringTable(const Token& start) {
    SkipMemoryOptions();
    while (!m_in.AcceptBlockOpen()) {
        const Token& t = m_in.Peek();
        if (m_in.AtEnd())
            m_in.Fail("missing BEGIN of the STRINGTABLE", start);
        if (!CTokenStream::IsKeyword(t, "LANGUAGE") && !CTokenStream::IsKeyword(t, "VERSION") &&
            !CTokenStream::IsKeyword(t, "CHARACTERISTICS"))
            m_in.Fail("expected BEGIN after STRINGTABLE, found '" + t.text + "'", t);
        while (m_in.SameStatement(t))
            m_in.Next();
    }
    while (!m_in.AtBlockClose()) {
        if (m_in.AtEnd())
            m_in.Fail("missing END of the STRINGTABLE begun here", start);
        Token at = m_in.Peek();
        std::int64_t id = m_in.Number("a string ID");
        if (id < 0 || id > kMaxId)
            m_in.Fail("string ID " + std::to_string(id) + " out of range (0 to 65535)", at);
        // The comma is optional, so both 5 "Open" and 5, "Open" are read.
        m_in.AcceptPunct(",");
        std::string text = m_in.ExpectString("the string's text");
        Remember(m_stringIds, id, at, "string");
        m_out.strings.emplace_back(static_cast<UINT>(id), std::move(text));
    }
    m_in.Next();
}

void CScriptParser::ParseMenu(int id, bool extended, const Token& start) {
    Remember(m_menuIds, id, start, "menu");
    while (!m_in.AcceptBlockOpen()) {
        const Token& t = m_in.Peek();
        if (m_in.AtEnd())
            m_in.Fail("missing BEGIN of menu " + std::to_string(id), start);
        m_in.Warn("menu option '" + t.text + "' ignored", t);
        while (m_in.SameStatement(t))
            m_in.Next();
    }
    res::Menu menu;
    menu.id = id;
    ParseMenuItems(menu.items, extended, 1, start);
    m_out.menus.push_back(std::move(menu));
}

// Reads the options after an item until its statement ends. A POPUP may have its BEGIN or brace on
// the same line, which must be left for ParseMenuItems to accept. Commas between options aren't
// required.
void CScriptParser::ParseMenuOptions(res::MenuItem& item, const Token& start) {
    while (m_in.SameStatement(start) && !CTokenStream::IsKeyword(m_in.Peek(), "BEGIN") &&
           !m_in.Peek().IsPunct("{")) {
        m_in.AcceptPunct(",");
        const Token& t = m_in.Peek();
        bool known = false;
        for (const char* option : kMenuOptions)
            known = known || CTokenStream::IsKeyword(t, option);
        if (!known)
            m_in.Fail("unknown menu item option '" + t.text + "'", t);
        item.grayed = item.grayed || CTokenStream::IsKeyword(t, "GRAYED");
        item.checked = item.checked || CTokenStream::IsKeyword(t, "CHECKED");
        m_in.Next();
    }
}

// Reads items up to and including the closing END; the caller has consumed the BEGIN. A POPUP
// fills its children through a recursive call at depth + 1, with the top level of a menu at 1, and
// the limit keeps a deeply nested script from using up the stack.
void CScriptParser::ParseMenuItems(std::vector<res::MenuItem>& items, bool extended, int depth,
                                   const Token& start) {
    if (depth > kMaxMenuDepth)
        m_in.Fail("menu nested too deeply (more than 16 levels)", start);
    while (!m_in.AtBlockClose()) {
        if (m_in.AtEnd())
            m_in.Fail("missing END of the menu block begun here", start);
        Token t = m_in.Next();
        bool popup = CTokenStream::IsKeyword(t, "POPUP");
        if (!popup && !CTokenStream::IsKeyword(t, "MENUITEM")) {
            m_in.Warn("unknown menu statement '" + t.text + "' skipped", t);
            while (m_in.SameStatement(t))
                m_in.Next();
            continue;
        }
        res::MenuItem item;
        if (!popup && m_in.AcceptKeyword("SEPARATOR")) {
            item.separator = true;
            items.push_back(std::move(item));
            continue;
        }
        item.text = m_in.ExpectString("the item's text");
        if (extended) {
            // MENUEX: text [, id [, type [, state [, help ID]]]]
            DWORD type = 0;
            DWORD state = 0;
            if (m_in.AcceptPunct(",")) {
                Token at = m_in.Peek();
                std::int64_t value = m_in.Number("a command ID");
                if (value < 0 || value > kMaxId)
                    m_in.Fail("command ID out of range (0 to 65535)", at);
                item.id = popup ? 0 : static_cast<UINT>(value);
                if (m_in.AcceptPunct(","))
                    type = static_cast<DWORD>(m_in.Number("a menu item type"));
                if (m_in.AcceptPunct(","))
                    state = static_cast<DWORD>(m_in.Number("a menu item state"));
                if (popup && m_in.AcceptPunct(","))
                    m_in.Number("a help ID");
            }
            // One matching bit of a mask is enough. With "Cut", 40, 0, 8 the type is 0 and the
            // state 8, so the item is checked (8 & 8) but not grayed (8 & 3 is 0).
            item.separator = !popup && (type & kMftSeparator) != 0;
            item.grayed = (state & kMfsGrayed) != 0;
            item.checked = (state & kMfsChecked) != 0;
        } else if (!popup) {
            // A plain MENUITEM must have an ID, whereas in MENUEX it may be left out.
            m_in.ExpectPunct(",", "after the item's text");
            Token at = m_in.Peek();
            std::int64_t value = m_in.Number("a command ID");
            if (value < 0 || value > kMaxId)
                m_in.Fail("command ID out of range (0 to 65535)", at);
            item.id = static_cast<UINT>(value);
            ParseMenuOptions(item, t);
        } else {
            ParseMenuOptions(item, t);
        }
        if (popup) {
            if (!m_in.AcceptBlockOpen())
                m_in.Fail("expected BEGIN after POPUP", m_in.Peek());
            ParseMenuItems(item.children, extended, depth + 1, t);
        }
        items.push_back(std::move(item));
    }
    m_in.Next();
}

// Loads the PNG file named by the script. Only its first eight bytes are checked here; the image
// itself isn't decoded.
void CScriptParser::ParseIcon(int id, const Token& start) {
    Remember(m_iconIds, id, start, "icon");
    const Token& file = m_in.Peek();
    if (file.kind != TokenKind::String)
        m_in.Fail("expected the icon's file name in double quotes", file);
    m_in.Next();
    // Uses raw because text has its escapes applied, and the \n in a name like res\new.png would
    // turn into a line break. The token's file index makes the search begin beside the script that
    // names the icon.
    std::string path = m_in.Pre().Resolve(file.raw, file.file);
    if (path.empty())
        m_in.Fail("cannot find icon file '" + file.raw + "'", file);
    std::ifstream in(path, std::ios::binary);
    std::vector<BYTE> png;
    if (in) {
        in.seekg(0, std::ios::end);
        std::streamoff size = in.tellg();
        if (size < 0 || static_cast<std::size_t>(size) > kMaxIconSize)
            m_in.Fail("icon file '" + file.raw + "' is larger than 16 MiB", file);
        in.seekg(0);
        png.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(png.data()), size);
    }
    // Covers both a failed open, which skips the block above, and a read that came up short.
    if (!in)
        m_in.Fail("cannot read icon file '" + file.raw + "'", file);
    static const BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length must be tested first, as std::equal reads eight bytes from the start of png.
    if (png.size() < 8 ||
        !std::equal(std::begin(kPngSignature), std::end(kPngSignature), png.begin()))
        m_in.Fail("icon file '" + file.raw + "' is not a PNG image", file);
    m_out.icons.push_back({id, std::move(png)});
}

} // namespace rc
