#include "CfgNumber.h"

DWORD CfgLeadingNumber(LPCSTR text) {
    if (text == nullptr) {
        return 0;
    }
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    bool bNegative = false;
    if (*text == '+' || *text == '-') {
        bNegative = *text == '-';
        ++text;
    }
    DWORD dwValue = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        dwValue = dwValue * 10u + static_cast<DWORD>(*text - '0');
    }
    return bNegative ? 0u - dwValue : dwValue;
}
