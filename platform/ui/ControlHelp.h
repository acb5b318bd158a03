// CControlHelp: per-control help of a dialog or page.
//
// Given a zero-terminated array of (control ID, help ID) pairs, F1 on a
// control of the window, or the context help ("What's this?") on it, opens
// usiHelp with the control's help ID. When the help file has no topic for it
// and a fallback topic is given (a page's own topic), that one is opened.
#pragma once

#include <win32/WinTypes.h>

#include <QtCore/QObject>

class QWidget;

class CControlHelp : public QObject {
public:
    // Watches the window's widget; does nothing for a null map.
    CControlHelp(HWND hWnd, const DWORD* pHelpIDs, const DWORD* pdwFallbackTopic);

    // The help ID of a control, 0 when the map has none.
    DWORD HelpIDOf(int nControlID) const;
    // Opens the help of the control (as F1 on it does); false when the map
    // has no entry for it.
    bool OpenHelpFor(int nControlID);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    HWND m_hWnd;
    const DWORD* m_pHelpIDs;
    const DWORD* m_pdwFallbackTopic;
};
