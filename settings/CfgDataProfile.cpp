/*
 * Passes profile reads and writes on to the base library, with numbers stored as decimal text
 * through WriteProfileString.
 */
#include "CfgData.h"

#include <base/kivBase.h>

#include <cstdio>

void CCfgData::GetProfileString(LPCSTR section, LPCSTR key, LPSTR buffer, DWORD capacity,
                                LPCSTR defaultText) {
    basGetProfileStringA(section, key, defaultText, buffer, capacity);
}

INT CCfgData::GetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue) {
    return basGetProfileInt(section, key, defaultValue);
}

void CCfgData::WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR text) {
    basWriteProfileStringA(section, key, text);
}

void CCfgData::WriteProfileInt(LPCSTR section, LPCSTR key, INT value) {
    // Room enough for the longest value: -2147483648 takes 11 characters and a terminator.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    WriteProfileString(section, key, text);
}
