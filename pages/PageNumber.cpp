/*
 * Reads and formats numbers for edit boxes.
 */
#include "PageNumber.h"

#include <CfgNumber.h>
#include <framework/Wnd.h>

#include <cstdio>
#include <vector>

DWORD ReadLeadingNumber(const CWnd& page, int nID, int nMaxChars) {
    // One extra byte holds the terminator: with nMaxChars 3, "12345" is read as "123".
    std::vector<char> buffer(static_cast<std::size_t>(nMaxChars) + 1, '\0');
    page.GetDlgItemText(nID, buffer.data(), nMaxChars + 1);
    return CfgLeadingNumber(buffer.data());
}

std::string UnsignedText(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    return text;
}
