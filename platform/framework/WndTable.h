// The table of live windows: handles to records, and the widget of each.
//
// Handles are numbers that are never reused, so a stale handle stays invalid.
// Records are made, changed and freed on the UI thread; the liveness check
// (IsAlive) may be asked from any thread.
#pragma once

#include "WndRecord.h"

#include <vector>

class CWndTable {
public:
    // A new record for a widget; the widget gets a property naming it.
    static CWndRecord* Create(QWidget* widget);
    // The live record of a handle whose widget still exists, else null.
    static CWndRecord* Lookup(HWND hWnd);
    // Gives a record made without a widget its widget.
    static void SetWidget(CWndRecord* r, QWidget* widget);
    // The record even when its widget is gone (clean-up only).
    static CWndRecord* LookupRaw(HWND hWnd);
    static bool IsAlive(HWND hWnd);
    static CWndRecord* FromWidget(const QWidget* widget);
    // Frees the record (not the widget).
    static void Remove(HWND hWnd);
    // Top-level windows (no parent), oldest first.
    static std::vector<HWND> TopLevels();
    static std::size_t Count();
};
