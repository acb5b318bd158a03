// CHyperLinkBehaviour: what makes a static control's widget a hyperlink: its
// look, focus, cursor, and the activation by mouse and keys (an event filter
// on the widget, owned by it).
#pragma once

#include <win32/WinTypes.h>

#include <QtCore/QObject>

#include <string>

class QWidget;

class CHyperLinkBehaviour : public QObject {
public:
    CHyperLinkBehaviour(QWidget* pWidget, HWND hWnd);

    void SetAction(HWND hTarget, UINT nMessage) {
        m_hTarget = hTarget;
        m_nMessage = nMessage;
    }
    void SetURL(const std::string& url) { m_url = url; }
    // Delivers the click action and opens the address.
    void Activate();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    HWND m_hWnd;
    HWND m_hTarget = nullptr;
    UINT m_nMessage = 0;
    std::string m_url;
    bool m_bPressed = false;
};
