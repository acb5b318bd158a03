/*
 * Fills a template item from the arguments; members not assigned here keep the values
 * res::DialogItem gives them.
 */
#include "DialogItem.h"

#include <win32/WinStyles.h>

res::DialogItem Item(const std::string& cls, const std::string& text, int id, DWORD style, int x,
                     int y, int cx, int cy) {
    res::DialogItem item;
    item.windowClass = cls;
    item.text = text;
    item.id = id;
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}
