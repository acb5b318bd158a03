// The statements of a resource script, over the preprocessed tokens: LANGUAGE,
// STRINGTABLE, DIALOG/DIALOGEX with their controls, MENU/MENUEX and ICON.
// Builds the module's data; throws CRcError on the first error.
#pragma once

#include "TokenStream.h"

#include <win32/ResourceModule.h>

#include <map>
#include <string>

namespace rc {

class CScriptParser {
public:
    CScriptParser(CTokenStream& in, res::ModuleData& out) : m_in(in), m_out(out) {}

    void Run();

private:
    void ParseStringTable(const Token& start);
    void ParseDialog(int id, bool extended, const Token& start);
    void ParseDialogOptions(res::DialogTemplate& dialog, bool extended);
    bool ParseControl(res::DialogTemplate& dialog);
    void ParseControlTail(res::DialogItem& item, bool withExStyle);
    void ParseGenericControl(res::DialogItem& item);
    void ParseMenu(int id, bool extended, const Token& start);
    void ParseMenuItems(std::vector<res::MenuItem>& items, bool extended, int depth,
                        const Token& start);
    void ParseMenuOptions(res::MenuItem& item, const Token& start);
    void ParseIcon(int id, const Token& start);
    void SkipMemoryOptions();
    int ResourceId(const Token& name);
    int Coordinate(const char* what, bool size);
    int ControlId();
    void Remember(std::map<std::int64_t, Token>& seen, std::int64_t id, const Token& at,
                  const char* kind);

    CTokenStream& m_in;
    res::ModuleData& m_out;
    std::map<std::int64_t, Token> m_dialogIds;
    std::map<std::int64_t, Token> m_stringIds;
    std::map<std::int64_t, Token> m_menuIds;
    std::map<std::int64_t, Token> m_iconIds;
};

} // namespace rc
