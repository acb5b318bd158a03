// A value given as "-" is read from standard input, for texts longer than a
// command line takes (an exclusion list, a list of alert recipients).
#include "CommandGroup.h"

#include <cstdio>
#include <iostream>
#include <iterator>

int ReadValueArgument(const std::string& arg, std::string& value) {
    if (arg != "-") {
        value = arg;
        return kExitOk;
    }
    value.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (std::cin.bad()) {
        std::fprintf(stderr, "tarvo-settings: cannot read the value from standard input\n");
        return kExitFailed;
    }
    // The line end that echo and a here-document add is not part of the value.
    if (!value.empty() && value.back() == '\n')
        value.pop_back();
    if (!value.empty() && value.back() == '\r')
        value.pop_back();
    return kExitOk;
}
