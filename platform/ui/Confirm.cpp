#include <ui/Confirm.h>

// The answers given without asking: 0 skip, 1 do it, 2 move to the chest
// (for a file that cannot be repaired). Restart after an update: 0 = later.
extern const _SConfirm g_uiConfirm[UI_CONFIRM_COUNT] = {
    {0, 17000, 1, 1}, // delete an infected file
    {0, 17001, 1, 1}, // repair an infected file
    {0, 17002, 1, 1}, // move an infected file to the chest
    {0, 17003, 1, 1}, // rename an infected file
    {0, 17004, 1, 2}, // a file that cannot be repaired
    {0, 17005, 1, 0}, // delete an infected archive
    {0, 17006, 1, 1}, // scan inside archives
    {0, 17007, 1, 1}, // remove a virus from memory
    {0, 17008, 1, 0}, // repair the boot sector
    {0, 17009, 0, 1}, // stop a running scan
    {0, 17010, 0, 1}, // close the program while a scan runs
    {0, 17011, 0, 1}, // restore a file from the chest
    {0, 17012, 0, 1}, // delete a file from the chest
    {0, 17013, 0, 1}, // send a file from the chest for analysis
    {0, 17014, 0, 1}, // overwrite an existing report file
    {0, 17015, 0, 1}, // start an update
    {0, 17016, 0, 0}, // restart the computer after an update
    {0, 17017, 0, 1}, // turn the resident protection off
    {0, 17018, 0, 1}, // discard unsaved scan settings
};
