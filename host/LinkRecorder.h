// Links opened while a script runs: the addresses the dialog's hyperlinks
// would open in the desktop's browser are kept instead, for the script check
// "expect opened", so that a script never starts a browser. Without a script
// the links open as usual.
#pragma once

#include <string>
#include <vector>

class CLinkRecorder {
public:
    // Takes the links' opening over for the life of the object.
    CLinkRecorder();
    ~CLinkRecorder();
    CLinkRecorder(const CLinkRecorder&) = delete;
    CLinkRecorder& operator=(const CLinkRecorder&) = delete;

    // Takes the first opened address equal to url not taken yet.
    static bool TakeOpened(const std::string& url);
    // Every address opened so far, in order.
    static std::vector<std::string> Opened();
};
