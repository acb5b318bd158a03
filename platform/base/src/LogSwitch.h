// The base library's logging switch. Diagnostics that only an administrator
// chasing a problem wants (lines of a store file that cannot be read) go to
// standard error only when the environment variable TARVO_LOG names their
// topic: a comma-separated list such as "profile", or "all". Off by default,
// so that the front ends' standard error stays quiet.
#pragma once

#include <string_view>

namespace kivbase {

// True when TARVO_LOG turns the topic on; read at every call, so that a tool
// may set it before its first read.
bool IsLogOn(std::string_view topic);

} // namespace kivbase
