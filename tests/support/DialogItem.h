// Dialog template items for templates that tests build in memory.
#pragma once

#include <win32/ResourceModule.h>

#include <string>

// A template item in dialog units; WS_CHILD | WS_VISIBLE are added.
res::DialogItem Item(const std::string& cls, const std::string& text, int id, DWORD style, int x,
                     int y, int cx, int cy);
