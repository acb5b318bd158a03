// The UI library's table of the product's confirmation questions.
//
// Record i describes question i, which the settings keep as bit i of the
// confirmations word and as the per-user value "Confirm<i>". The labels are
// string IDs of the language modules; the first list holds the questions about
// infected objects, the second the questions about program and chest
// operations. The first word of a record is kept for layout compatibility with
// the target system and is always 0 here.
#pragma once

#include <win32/WinTypes.h>

struct _SConfirm {
    DWORD dwReserved;
    // String ID of the question's label in the language module.
    UINT nLabelID;
    // Non-zero: the question belongs to the first list (infected objects).
    BYTE bFirstList;
    // The answer the product uses, and the value stored, when the question is
    // switched off.
    DWORD dwOffValue;
};

#define UI_CONFIRM_COUNT 19

// Read only. Exported with C++ linkage, as the plug-in imports it.
extern const _SConfirm g_uiConfirm[UI_CONFIRM_COUNT];
