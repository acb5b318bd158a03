// The names a script may use without defining them: the window, dialog and
// control styles of <win32/WinStyles.h>, the standard dialog command IDs, the
// menu flags of MENUEX and the window-class names.
#pragma once

#include <cstdint>
#include <string>

namespace rc {

// Value of a predefined numeric name; false when the name is not predefined.
bool LookupPredefinedName(const std::string& name, std::int64_t& value);
// Window class of a class keyword or name ("BUTTON", "WC_EDITA"); false if none.
bool LookupClassName(const std::string& name, std::string& windowClass);

} // namespace rc
