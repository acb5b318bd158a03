// Fixture of the tree, list and image-list tests: a Qt application on the
// offscreen platform, a resource module with one test template, and a
// modeless dialog made from it that records every notification its controls
// send and answers them with results a test chooses.
//
// Template 100: tree 1001, list 1002 (report, editable labels), list 1003
// (report, single selection), OK button.
#pragma once

#include <framework/Afx.h>
#include <framework/ControlClass.h>

#include <gtest/gtest.h>

#include <QtCore/QPoint>
#include <QtCore/QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;

struct CNotifyEvent {
    UINT code = 0;
    int id = 0;
    // Tree notifications.
    UINT action = 0;
    HTREEITEM hOld = nullptr;
    HTREEITEM hNew = nullptr;
    LPARAM lOld = 0;
    LPARAM lNew = 0;
    // List notifications.
    int item = -1;
    UINT oldState = 0;
    UINT newState = 0;
    UINT changed = 0;
    WORD vk = 0;
    bool hasText = false;
    std::string text;
    // Whether the list had an in-place editor when it sent this.
    bool hadEditor = false;
};

class CControlsTestDialog : public CDialog {
public:
    CControlsTestDialog() : CDialog(100) {}
    std::vector<CNotifyEvent> m_events;
    // Result returned for a notification code (0 when not set).
    std::map<UINT, LRESULT> m_results;
    // Runs after recording, before the result is returned.
    std::function<void(const NMHDR&)> m_onNotify;

    std::vector<UINT> Codes(int id = 0) const;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class ControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    CTreeCtrl& Tree() { return m_tree; }
    CListCtrl& List() { return m_list; }
    CListCtrl& SingleList() { return m_single; }
    CControlImpl* ImplOf(const CWnd& wnd) const;
    QWidget* WidgetOf(const CWnd& wnd) const;
    // The viewport of an item view (where clicks land).
    QWidget* ViewportOf(const CWnd& wnd) const;
    // Key press and release on the control's widget, as typed.
    void PressKey(const CWnd& wnd, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier,
                  const QString& text = {});
    void Click(const CWnd& wnd, QPoint viewportPos, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // Waits (spinning the event loop) until pred holds; false at the time-out.
    static bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 5000);
    void Events() { m_dlg->m_events.clear(); }

    std::unique_ptr<CControlsTestDialog> m_dlg;
    CTreeCtrl m_tree;
    CListCtrl m_list;
    CListCtrl m_single;
};
