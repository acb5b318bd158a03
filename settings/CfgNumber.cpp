#include "CfgNumber.h"

#include <win32/NumberText.h>

DWORD CfgLeadingNumber(LPCSTR text) {
    return text != nullptr ? numtext::LeadingNumber(text) : 0;
}
