// The system test basIsOS.
//
// Codes answered:
//   7    a system whose kernel objects carry per-user access control (always
//        true here: named objects live in the user's own runtime folder);
//   121  a desktop that cannot show layered (translucent) windows: true when
//        there is no display at all (neither WAYLAND_DISPLAY nor DISPLAY) or
//        Qt runs on a platform without a screen compositor ("offscreen",
//        "minimal"). A Wayland desktop always composites; an X11 display is
//        taken to have a compositor, as current desktops do.
// Every other code is false.
//
// TARVO_OS overrides the answer for every code: a comma-separated list of the
// codes that are true (for example "121" or "7,121"), or "none".
#include <base/kivBase.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

bool NamedIn(std::string_view list, DWORD code) {
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        DWORD n = 0;
        bool digits = !item.empty();
        for (char c : item) {
            if (c < '0' || c > '9' || n > 100000000u) {
                digits = false;
                break;
            }
            n = n * 10 + static_cast<DWORD>(c - '0');
        }
        if (digits && n == code)
            return true;
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

bool IsSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool WithoutCompositor() {
    if (const char* qpa = std::getenv("QT_QPA_PLATFORM")) {
        std::string_view p(qpa);
        if (p.starts_with("offscreen") || p.starts_with("minimal"))
            return true;
    }
    return !IsSet("WAYLAND_DISPLAY") && !IsSet("DISPLAY");
}

} // namespace

extern "C" BOOL basIsOS(DWORD code) {
    if (const char* over = std::getenv("TARVO_OS"))
        return NamedIn(over, code) ? TRUE : FALSE;
    switch (code) {
    case 7:
        return TRUE;
    case 121:
        return WithoutCompositor() ? TRUE : FALSE;
    default:
        return FALSE;
    }
}
