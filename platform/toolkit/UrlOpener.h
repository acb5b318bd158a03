// CUrlOpener: opens a link's address with the desktop's browser, or with the
// opener a host or test put in.
#pragma once

#include <functional>
#include <string>

class CUrlOpener {
public:
    using Opener = std::function<bool(const std::string&)>;
    static void Set(Opener opener);
    // Opens the address when it is one of the allowed kinds; false otherwise.
    static bool Open(const std::string& url);
    static bool IsAllowed(const std::string& url);
};
