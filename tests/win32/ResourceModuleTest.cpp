// Language resource modules loaded like any other module.
#include "Win32Fixture.h"

#include <win32/Module.h>
#include <win32/ResourceModule.h>
#include <win32/WinError.h>

#include <cstring>

namespace {

// Ids differ by kind (dialog 100, menu 200, icon 300), so a lookup that ignores the kind shows up
// when a test asks for menu 100.
res::ModuleData SampleModule() {
    res::ModuleData data;
    res::DialogTemplate dialog;
    dialog.id = 100;
    dialog.caption = "General";
    res::DialogItem item;
    item.windowClass = "Button";
    item.text = "&Sounds";
    item.id = 1001;
    dialog.items.push_back(item);
    data.dialogs.push_back(dialog);
    // String 2 is "Grüße", seven UTF-8 bytes for five characters. The literal is split before "e"
    // because a hex escape takes every hex digit that follows, and "\x9Fe" would be read as one
    // escape.
    data.strings = {{1, "Settings"},
                    {2, "Gr\xC3\xBC\xC3\x9F"
                        "e"},
                    {3, ""}};
    res::Menu menu;
    menu.id = 200;
    res::MenuItem entry;
    entry.text = "&Add";
    entry.id = 32771;
    menu.items.push_back(entry);
    data.menus.push_back(menu);
    res::Icon icon;
    icon.id = 300;
    icon.png = {0x89, 'P', 'N', 'G'};
    data.icons.push_back(icon);
    return data;
}

std::string Bytes(const std::vector<BYTE>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

class ResourceModule : public CWin32Fixture {};

TEST_F(ResourceModule, LooksUpResourcesById) {
    WriteFile("1033/Lang.dll", Bytes(res::WriteModule(SampleModule())));
    // The folder part uses backslashes after a base path with slashes, so the load also proves
    // that both separators are understood.
    HMODULE lang = LoadLibraryA((m_base + "\\1033\\Lang.dll").c_str());
    ASSERT_NE(lang, nullptr) << Win32ModuleLoadError();

    const res::DialogTemplate* dialog = FindDialogTemplate(lang, 100);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->caption, "General");
    ASSERT_EQ(dialog->items.size(), 1u);
    EXPECT_EQ(dialog->items[0].id, 1001);
    ASSERT_NE(FindMenuResource(lang, 200), nullptr);
    EXPECT_EQ(FindMenuResource(lang, 200)->items[0].id, 32771u);
    ASSERT_NE(FindIconResource(lang, 300), nullptr);
    EXPECT_EQ(FindIconResource(lang, 300)->png.size(), 4u);

    // Each id is absent for its kind, though 100 exists as a dialog. The list is evaluated left to
    // right before the loop runs, so the error checked below comes from the icon lookup.
    for (auto missing :
         {FindDialogTemplate(lang, 101) == nullptr, FindMenuResource(lang, 100) == nullptr,
          FindIconResource(lang, 1) == nullptr}) {
        EXPECT_TRUE(missing);
    }
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(GetProcAddress(lang, "cfpDoConfig"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_TRUE(FreeLibrary(lang));
    // The stale handle must be recognised as gone and give null, not the old dialog.
    EXPECT_EQ(FindDialogTemplate(lang, 100), nullptr) << "unloaded";
}

TEST_F(ResourceModule, LoadStringCutsWholeCharacters) {
    WriteFile("Lang.dll", Bytes(res::WriteModule(SampleModule())));
    HMODULE lang = LoadLibraryA((m_base + "/Lang.dll").c_str());
    ASSERT_NE(lang, nullptr);
    char buffer[64];
    EXPECT_EQ(LoadStringA(lang, 1, buffer, sizeof(buffer)), 8);
    EXPECT_STREQ(buffer, "Settings");
    // A size of 4 leaves three bytes for text and one for the terminator.
    EXPECT_EQ(LoadStringA(lang, 1, buffer, 4), 3);
    EXPECT_STREQ(buffer, "Set");
    // "Grüße": the cut falls inside "ü" and keeps "Gr" whole.
    EXPECT_EQ(LoadStringA(lang, 2, buffer, 4), 2);
    EXPECT_STREQ(buffer, "Gr");
    EXPECT_EQ(LoadStringA(lang, 2, nullptr, 0), 7) << "length alone";
    // A missing id empties the buffer, so the "Gr" of the earlier call does not remain.
    EXPECT_EQ(LoadStringA(lang, 9, buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    FreeLibrary(lang);
}

TEST_F(ResourceModule, BrokenModuleIsABadFormat) {
    std::string bytes = Bytes(res::WriteModule(SampleModule()));
    bytes.resize(bytes.size() / 2);
    WriteFile("Lang.dll", bytes);
    EXPECT_EQ(LoadLibraryA((m_base + "/Lang.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT);
    EXPECT_NE(Win32ModuleLoadError().find("Lang.dll"), std::string::npos);
    // The message must be longer than the path and its colon, so that it carries a reason as well.
    EXPECT_GT(Win32ModuleLoadError().size(), std::string(m_base + "/Lang.dll: ").size());
}

TEST_F(ResourceModule, SharedObjectHasNoResources) {
    HMODULE module = LoadLibraryA(WIN32_TEST_MODULE);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(FindDialogTemplate(module, 100), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
    // Starts non-empty, so the check for "" below shows that the failed call wrote the terminator.
    char buffer[8] = "x";
    EXPECT_EQ(LoadStringA(module, 1, buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "");
    FreeLibrary(module);
}
