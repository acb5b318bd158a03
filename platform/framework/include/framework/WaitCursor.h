// The wait cursor: shown for the lifetime of a CWaitCursor, or between
// BeginWaitCursor and EndWaitCursor (counted, so nested uses work).
#pragma once

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows it again after something (a message box) replaced it.
    void Restore();
};

// How many wait cursors are active (0: the normal cursor).
int AfxWaitCursorDepth();
