// A message of the resource compiler, tied to the place in a script it is about.
#pragma once

#include <string>

namespace rc {

struct Diagnostic {
    std::string file;
    int line = 0; // 1-based; 0 when the message is about the file as a whole
    std::string message;

    // "file:line: message", the form editors and build logs recognise.
    std::string Text() const {
        return line > 0 ? file + ":" + std::to_string(line) + ": " + message
                        : file + ": " + message;
    }
};

} // namespace rc
