// Where the stores live.
#pragma once

#include <string>

namespace kivbase {

// $TARVO_HOME when set and not empty, else the demo product folder of the
// build; without a trailing separator.
std::string ProgramFolder();
// <program folder>/Tarvo.ini
std::string ProfilePath();
// $XDG_CONFIG_HOME/tarvo, or ~/.config/tarvo when XDG_CONFIG_HOME is unset or
// not an absolute path.
std::string UserStoreFolder();
// <user store folder>/values
std::string UserStorePath();
// Removes trailing "/" (a lone "/" stays).
std::string WithoutTrailingSeparator(std::string path);

} // namespace kivbase
