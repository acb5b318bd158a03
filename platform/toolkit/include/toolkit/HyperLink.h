// CorvHyperLink: a static control of a template turned into a hyperlink.
//
// Bind it to the static control with DDX_Control (or SubclassWindow). It is
// drawn as a link (underlined, in the desktop's link colour, a hand cursor, a
// dotted frame while it has the focus), takes the focus with Tab, and is
// activated by a left click or by Space or Enter while it has the focus.
// Activation posts the click action's message to its window (wParam: the
// link's control ID, lParam: the link's handle), and, when a target address
// is set, opens it with the desktop's browser.
//
// Only web and mail addresses (http, https, ftp, mailto) are opened; any
// other address (a local file, a program) is refused, since the address comes
// from settings that anyone who can edit the profile controls.
#pragma once

#include <framework/Static.h>

#include <functional>
#include <memory>
#include <string>

class CorvHyperLink : public CStatic {
    DECLARE_DYNAMIC(CorvHyperLink)
public:
    CorvHyperLink();
    ~CorvHyperLink() override;

    // A click on the link posts nMessage to hWnd (or pWnd's window).
    void SetClickAction(HWND hWnd, UINT nMessage);
    void SetClickAction(CWnd* pWnd, UINT nMessage);
    // The address opened on a click; empty: none.
    void SetURL(LPCSTR lpszURL);
    std::string GetURL() const;

    // True when the address may be opened (see above).
    static bool IsOpenableURL(const std::string& url);
    // What opens addresses: the desktop's browser by default; a host or a test
    // may put its own in (an empty function restores the default). Returns
    // true when the address was opened.
    using UrlOpener = std::function<bool(const std::string&)>;
    static void SetUrlOpener(UrlOpener opener);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The behaviour installed on the bound control while that control exists.
    struct CBehaviourRef;

    void Install();
    std::unique_ptr<CBehaviourRef> m_pBehaviour;
    HWND m_hTarget;
    UINT m_nMessage;
    std::string m_url;
};
