#include <ui/Confirm.h>
#include <ui/UiResource.h>

// The answers given without asking: 0 skip, 1 do it, 2 move to the chest
// (for a file that cannot be repaired). Restart after an update: 0 = later.
extern const _SConfirm g_uiConfirm[UI_CONFIRM_COUNT] = {
    {0, IDS_UI_CONFIRM_FIRST + 0, 1, 1},  // delete an infected file
    {0, IDS_UI_CONFIRM_FIRST + 1, 1, 1},  // repair an infected file
    {0, IDS_UI_CONFIRM_FIRST + 2, 1, 1},  // move an infected file to the chest
    {0, IDS_UI_CONFIRM_FIRST + 3, 1, 1},  // rename an infected file
    {0, IDS_UI_CONFIRM_FIRST + 4, 1, 2},  // a file that cannot be repaired
    {0, IDS_UI_CONFIRM_FIRST + 5, 1, 0},  // delete an infected archive
    {0, IDS_UI_CONFIRM_FIRST + 6, 1, 1},  // scan inside archives
    {0, IDS_UI_CONFIRM_FIRST + 7, 1, 1},  // remove a virus from memory
    {0, IDS_UI_CONFIRM_FIRST + 8, 1, 0},  // repair the boot sector
    {0, IDS_UI_CONFIRM_FIRST + 9, 0, 1},  // stop a running scan
    {0, IDS_UI_CONFIRM_FIRST + 10, 0, 1}, // close the program while a scan runs
    {0, IDS_UI_CONFIRM_FIRST + 11, 0, 1}, // restore a file from the chest
    {0, IDS_UI_CONFIRM_FIRST + 12, 0, 1}, // delete a file from the chest
    {0, IDS_UI_CONFIRM_FIRST + 13, 0, 1}, // send a file from the chest for analysis
    {0, IDS_UI_CONFIRM_FIRST + 14, 0, 1}, // overwrite an existing report file
    {0, IDS_UI_CONFIRM_FIRST + 15, 0, 1}, // start an update
    {0, IDS_UI_CONFIRM_FIRST + 16, 0, 0}, // restart the computer after an update
    {0, IDS_UI_CONFIRM_FIRST + 17, 0, 1}, // turn the resident protection off
    {0, IDS_UI_CONFIRM_FIRST + 18, 0, 1}, // discard unsaved scan settings
};
