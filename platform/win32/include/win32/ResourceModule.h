// Language resource modules: dialog templates, string tables, menus and icons,
// looked up by numeric ID. The module file is made from a resource script by the
// resource compiler; LoadLibraryA recognises it by its signature and returns a
// module handle for it, like for any other module.
#pragma once

#include <win32/WinTypes.h>

#include <memory>
#include <string>
#include <vector>

namespace res {

// One control of a dialog template, in dialog units, in template order.
struct DialogItem {
    std::string windowClass; // "Button", "Edit", "Static", "SysListView32", ... or a custom class
    std::string text;        // the control's text, "&" marks the mnemonic
    int id = -1;             // control ID; -1 (IDC_STATIC) for labels that no code addresses
    DWORD style = 0;         // WS_* and the class's own style bits
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    int iconId = 0; // for ICON statics: the icon resource shown
};

struct DialogTemplate {
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    std::string fontName; // empty: the desktop's dialog font
    int fontPointSize = 8;
    std::vector<DialogItem> items;
};

struct MenuItem {
    std::string text; // "&" marks the mnemonic; a tab separates the accelerator text
    UINT id = 0;      // command ID; 0 for separators and popups
    bool separator = false;
    bool grayed = false;
    bool checked = false;
    std::vector<MenuItem> children; // non-empty for a POPUP
};

struct Menu {
    int id = 0;
    std::vector<MenuItem> items;
};

struct Icon {
    int id = 0;
    std::vector<BYTE> png; // the image, as PNG data
};

// One whole module, as the compiler writes it and the loader reads it.
struct ModuleData {
    std::vector<DialogTemplate> dialogs;
    std::vector<std::pair<UINT, std::string>> strings;
    std::vector<Menu> menus;
    std::vector<Icon> icons;
};

// Serialises a module into the module-file format (with its signature).
std::vector<BYTE> WriteModule(const ModuleData& data);
// Parses a module file. False with a one-line reason on any malformed input;
// never reads outside the buffer.
bool ReadModule(const BYTE* data, std::size_t size, ModuleData& out, std::string& error);
// True when the bytes start with the module-file signature.
bool IsModuleFile(const BYTE* data, std::size_t size);

} // namespace res

// Look-ups in a module that LoadLibraryA returned. Null or 0 when the module is
// not a resource module or has no such resource (last error
// ERROR_RESOURCE_NAME_NOT_FOUND or ERROR_RESOURCE_DATA_NOT_FOUND).
const res::DialogTemplate* FindDialogTemplate(HMODULE module, int id);
const res::Menu* FindMenuResource(HMODULE module, int id);
const res::Icon* FindIconResource(HMODULE module, int id);
// Copies string id into buffer (cut to capacity, always terminated) and returns
// its length; 0 when absent. With capacity 0 returns the length alone.
int LoadStringA(HMODULE module, UINT id, LPSTR buffer, int capacity);
