// CButton: push buttons, check boxes, radio buttons and group boxes (window
// class "Button"; the kind comes from the BS_ type bits of the style).
//
// User clicks send BN_CLICKED to the parent as WM_COMMAND; SetCheck and the
// check functions of CWnd change the state without any notification, as on
// the target system. Auto check boxes toggle on a click, auto radio buttons
// check themselves and uncheck the others of their template group; the plain
// kinds (BS_CHECKBOX, BS_RADIOBUTTON) only notify. A disabled button keeps its
// check state and still reports it.
#pragma once

#include <framework/Wnd.h>

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton() = default;

    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; 0 for push buttons.
    int GetCheck() const;
    void SetCheck(int nCheck);
    // The BS_ type bits and other button styles.
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
    void SetIcon(HICON hIcon);
    // Acts as a user click: the button's own behaviour and BN_CLICKED.
    void Click();
};
