/*
 * Builds the paths of both stores from the environment, read anew at each call; nothing on disk is
 * created or checked.
 */
#include "StorePaths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#ifndef CFGP_DEMO_DIR
#error "CFGP_DEMO_DIR must name the demo product folder"
#endif

namespace kivbase {

std::string WithoutTrailingSeparator(std::string path) {
    // The size test keeps a lone "/": "/a//" becomes "/a".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string ProgramFolder() {
    const char* home = std::getenv("TARVO_HOME");
    return WithoutTrailingSeparator(home && *home ? home : CFGP_DEMO_DIR);
}

std::string ProfilePath() {
    return ProgramFolder() + "/Tarvo.ini";
}

std::string UserStoreFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return WithoutTrailingSeparator(config) + "/tarvo";
    const char* home = std::getenv("HOME");
    std::string base;
    // A relative HOME is passed over for the password database; without an entry there base stays
    // empty, giving "/.config/tarvo".
    if (home && home[0] == '/') {
        base = home;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        base = pw->pw_dir;
    }
    return WithoutTrailingSeparator(base) + "/.config/tarvo";
}

std::string UserStorePath() {
    return UserStoreFolder() + "/values";
}

} // namespace kivbase
