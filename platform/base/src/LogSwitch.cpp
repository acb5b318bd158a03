/*
 * Walks the list in TARVO_LOG item by item and compares whole items exactly, so case and blanks
 * count: in "profile, all" the second item matches nothing.
 */
#include "LogSwitch.h"

#include <cstdlib>

namespace kivbase {

bool IsLogOn(std::string_view topic) {
    const char* value = std::getenv("TARVO_LOG");
    if (value == nullptr)
        return false;
    std::string_view list(value);
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        if (item == topic || item == "all")
            return true;
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

} // namespace kivbase
