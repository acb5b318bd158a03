/*
 * Finds a text by its ID and fills in its numbered placeholders. The string resources are asked
 * first, then the English table built in here; the overload with arguments passes the result
 * through SetifaceFormat. No failure is reported: an ID unknown to both gives an empty string.
 */
#include "SetifaceText.h"

#include <setiface/SetifaceIds.h>

#include <framework/Resources.h>

#include <vector>

namespace {

// The placeholder numbers bind the callers' argument order, not the order in the sentence:
// IDS_SETIFACE_PROXY_REFUSED names %2 before %1. A translation may reorder them but must keep
// their meaning.
const char* EnglishText(UINT nID) {
    switch (nID) {
    case IDS_SETIFACE_COLUMN_LANGUAGE:
        return "Language";
    case IDS_SETIFACE_COLUMN_ID:
        return "ID";
    case IDS_SETIFACE_KEEP_ENGLISH:
        return "English cannot be removed: the program falls back to it whenever another "
               "language is missing.";
    case IDS_SETIFACE_KEEP_SHOWN:
        return "%1 cannot be removed: the program is shown in this language.";
    case IDS_SETIFACE_NO_PACKAGE:
        return "The Setup folder holds no package of %1. Remove %1 anyway?";
    case IDS_SETIFACE_INSTALL_FAILED:
        return "The language package could not be installed.";
    case IDS_SETIFACE_REMOVE_FAILED:
        return "The language could not be removed.";
    case IDS_SETIFACE_INSTALLED:
        return "%1 has been installed.";
    case IDS_SETIFACE_REMOVED:
        return "%1 has been removed.";
    case IDS_SETIFACE_UNNAMED:
        return "Language %1";
    case IDS_SETIFACE_PROXY_TESTING:
        return "Connecting to %1 ...";
    case IDS_SETIFACE_PROXY_REACHED:
        return "%1 was reached through the proxy %2 (HTTP status %3).";
    // There is no proxy to name here, so the HTTP status is %2 and not %3 as in
    // IDS_SETIFACE_PROXY_REACHED.
    case IDS_SETIFACE_PROXY_REACHED_AUTO:
        return "%1 was reached with the proxy settings of the desktop (HTTP status %2).";
    case IDS_SETIFACE_PROXY_REFUSED:
        return "The proxy %2 did not pass the request on to %1 (HTTP status %3).";
    case IDS_SETIFACE_PROXY_FAILED:
        return "%1 could not be reached: %2";
    case IDS_SETIFACE_PROXY_NO_ADDRESS:
        return "Enter the address of the proxy.";
    case IDS_SETIFACE_PROXY_BAD_PORT:
        return "Enter a port from 1 to 65535.";
    case IDS_SETIFACE_PROXY_BAD_TARGET:
        return "The test address \"%1\" is not an http or https address.";
    case IDS_SETIFACE_PROXY_SAVE_FAILED:
        return "The proxy settings could not be saved.";
    default:
        return "";
    }
}

} // namespace

std::string SetifaceText(UINT nID) {
    std::string text;
    // A string that is present but empty counts as missing and gets the English text.
    if (AfxLoadString(nID, text) && !text.empty())
        return text;
    return EnglishText(nID);
}

std::string SetifaceText(UINT nID, std::initializer_list<std::string> args) {
    return SetifaceFormat(SetifaceText(nID), args);
}

std::string SetifaceFormat(const std::string& pattern, std::initializer_list<std::string> args) {
    const std::vector<std::string> values(args);
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only '%' with a digit from 1 to 9 is a placeholder. "100%", "%0" and "%%" stay as they
        // are, and "%12" is %1 followed by "2".
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            // Inserted values are not scanned again, so an address that contains "%2" appears
            // unchanged.
            if (n < values.size())
                out += values[n];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}
