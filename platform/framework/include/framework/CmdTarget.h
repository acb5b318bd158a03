// CCmdTarget and message maps.
//
// A message map is a static table of entries, chained to the base class's
// table, that the framework searches from the most derived class upwards for
// a window message, a command (WM_COMMAND with its notification code and
// control ID) or a notification (WM_NOTIFY with its code and control ID), as
// on the target system. The first matching entry handles the message.
//
// Usage, in the class declaration DECLARE_MESSAGE_MAP(), and in the .cpp
//
//   BEGIN_MESSAGE_MAP(CMyPage, CCfgTab)
//       ON_BN_CLICKED(1073, &CMyPage::OnPlay)
//       ON_NOTIFY(LVN_KEYDOWN, 1093, &CMyPage::OnKeyDown)
//       ON_MESSAGE(1222, &CMyPage::OnLinkClicked)
//       ON_WM_DESTROY()
//   END_MESSAGE_MAP()
//
// Handlers are given as pointers to members (&Class::Fn); they may be private.
// Signatures: ON_COMMAND, ON_BN_CLICKED, ON_CONTROL: void Fn();
// ON_COMMAND_RANGE: void Fn(UINT id); ON_NOTIFY: void Fn(NMHDR*, LRESULT*);
// ON_MESSAGE: LRESULT Fn(WPARAM, LPARAM); ON_WM_SIZE: void OnSize(UINT, int, int);
// ON_WM_DESTROY: void OnDestroy(); ON_WM_CLOSE: void OnClose();
// ON_WM_LBUTTONDOWN/UP/DBLCLK: void Fn(UINT flags, CPoint-like POINT);
// ON_WM_KEYDOWN: void OnKeyDown(UINT vk, UINT repeat, UINT flags);
// ON_WM_HSCROLL/VSCROLL: void Fn(UINT code, UINT pos, CWnd* pScrollBar);
// ON_WM_TIMER: void OnTimer(UINT_PTR id).
#pragma once

#include <framework/Messages.h>
#include <framework/Object.h>

#include <functional>

class CCmdTarget;
class CWnd;

// Calls the handler of one entry; true when it handled the message.
using AFX_PMSG = bool (*)(CCmdTarget* pTarget, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT* pResult);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // window message, or WM_COMMAND / WM_NOTIFY
    UINT nCode;    // notification code for WM_COMMAND and WM_NOTIFY
    UINT nID;      // first control ID
    UINT nLastID;  // last control ID (the same for a single ID)
    AFX_PMSG pfn;  // null ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Searches the message map chain for an entry of this message and calls it.
    // True when an entry handled it; *pResult then holds its result.
    BOOL DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // Application-wide wait cursor.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();
};

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, 0, nullptr }                                                                        \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};  \
    return &messageMap;                                                                            \
    }

// The entry macros. Each makes a captureless lambda that casts the target to
// ThisClass and calls the member.
#define AFX_MSG_THUNK(body)                                                                        \
    [](CCmdTarget* pTarget, UINT message, WPARAM wParam, LPARAM lParam,                            \
       LRESULT* pResult) -> bool {                                                                 \
        (void)message;                                                                             \
        (void)wParam;                                                                              \
        (void)lParam;                                                                              \
        (void)pResult;                                                                             \
        ThisClass* pThis = static_cast<ThisClass*>(pTarget);                                       \
        body;                                                                                      \
        return true;                                                                               \
    }

#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                     \
    {WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id),     \
     AFX_MSG_THUNK(std::invoke(memberFxn, pThis))},
#define ON_COMMAND(id, memberFxn) ON_CONTROL(0, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                    \
    {WM_COMMAND, 0u, static_cast<UINT>(id), static_cast<UINT>(idLast),                             \
     AFX_MSG_THUNK(std::invoke(memberFxn, pThis, static_cast<UINT>(LOWORD(wParam))))},
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                      \
    {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id),      \
     AFX_MSG_THUNK(std::invoke(memberFxn, pThis, reinterpret_cast<NMHDR*>(lParam), pResult))},
#define ON_MESSAGE(message, memberFxn)                                                             \
    {static_cast<UINT>(message), 0u, 0u, 0u,                                                       \
     AFX_MSG_THUNK(*pResult = std::invoke(memberFxn, pThis, wParam, lParam))},
#define ON_WM_SIZE()                                                                               \
    {WM_SIZE, 0u, 0u, 0u,                                                                          \
     AFX_MSG_THUNK(pThis->OnSize(static_cast<UINT>(wParam),                                        \
                                 static_cast<int>(LOWORD(static_cast<DWORD_PTR>(lParam))),         \
                                 static_cast<int>(HIWORD(static_cast<DWORD_PTR>(lParam)))))},
#define ON_WM_DESTROY() {WM_DESTROY, 0u, 0u, 0u, AFX_MSG_THUNK(pThis->OnDestroy())},
#define ON_WM_CLOSE() {WM_CLOSE, 0u, 0u, 0u, AFX_MSG_THUNK(pThis->OnClose())},
#define AFX_MOUSE_THUNK(msg, fn)                                                                   \
    {msg, 0u, 0u, 0u,                                                                              \
     AFX_MSG_THUNK(pThis->fn(static_cast<UINT>(wParam),                                            \
                             POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))},
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_THUNK(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_THUNK(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_THUNK(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_KEYDOWN()                                                                            \
    {WM_KEYDOWN, 0u, 0u, 0u,                                                                       \
     AFX_MSG_THUNK(pThis->OnKeyDown(static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF), \
                                    static_cast<UINT>((lParam >> 16) & 0xFFFF)))},
#define AFX_SCROLL_THUNK(msg, fn)                                                                  \
    {msg, 0u, 0u, 0u,                                                                              \
     AFX_MSG_THUNK(pThis->fn(static_cast<UINT>(LOWORD(wParam)), static_cast<UINT>(HIWORD(wParam)), \
                             CWnd::FromHandle(reinterpret_cast<HWND>(lParam))))},
#define ON_WM_HSCROLL() AFX_SCROLL_THUNK(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() AFX_SCROLL_THUNK(WM_VSCROLL, OnVScroll)
#define ON_WM_TIMER()                                                                              \
    {WM_TIMER, 0u, 0u, 0u, AFX_MSG_THUNK(pThis->OnTimer(static_cast<UINT_PTR>(wParam)))},

// Marks handler declarations, as on the target system; expands to nothing.
#define afx_msg
