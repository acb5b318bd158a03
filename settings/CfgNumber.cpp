/*
 * Wraps numtext::LeadingNumber for both kinds of text; a null pointer reads as 0.
 */
#include "CfgNumber.h"

#include <win32/NumberText.h>

DWORD CfgLeadingNumber(LPCSTR text) {
    return text != nullptr ? numtext::LeadingNumber(text) : 0;
}

INT CfgProfileNumber(std::string_view text) {
    return static_cast<INT>(numtext::LeadingNumber(text, " \t\v\f\r"));
}
