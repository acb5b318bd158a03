// The modal windows open now, innermost last: framework dialogs in DoModal,
// message boxes, file dialogs and popup menus. GetSafeOwner and automation
// read it. UI thread only.
#pragma once

#include <win32/WinTypes.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <vector>

class CModalStack {
public:
    enum class Kind { Dialog, MessageBox, FileDialog, PopupMenu };
    struct Entry {
        Kind kind;
        QPointer<QWidget> widget;
        HWND hWnd = nullptr; // dialogs only
        int templateId = 0;  // dialogs only
        int serial = 0;
    };

    // Pushes an entry; returns its serial for Pop.
    static int Push(Kind kind, QWidget* widget, HWND hWnd = nullptr, int templateId = 0);
    static void Pop(int serial);
    static std::vector<Entry> Entries();
    // The innermost entry whose widget still exists, or null.
    static const Entry* Top();
    static QWidget* TopWidget();
    // The innermost framework dialog.
    static HWND TopDialog();
};

// Pushes in the constructor, pops in the destructor.
class CModalScope {
public:
    CModalScope(CModalStack::Kind kind, QWidget* widget, HWND hWnd = nullptr, int templateId = 0)
        : m_serial(CModalStack::Push(kind, widget, hWnd, templateId)) {}
    ~CModalScope() { CModalStack::Pop(m_serial); }
    CModalScope(const CModalScope&) = delete;
    CModalScope& operator=(const CModalScope&) = delete;

private:
    int m_serial;
};
