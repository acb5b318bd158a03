/*
 * A front end's own Qt window as a window of the dialog framework.
 *
 * A front end that shows a window of its own (a QWidget) gets a window handle
 * for it here and passes that handle as the hWndParent of CFP_PARAMS
 * (kivCfgP.h). The configuration dialog is then modal over that window: the
 * window is disabled while the dialog runs and enabled again when it closes,
 * the dialog is centred on it (while it is shown) and kept above it by the
 * desktop. Messages that the plug-in posts or sends to the handle, such as
 * those of the update page's links (CFP_WM_UPDATE_LINK1 and
 * CFP_WM_UPDATE_LINK2 of kivCfgP.h), reach the front end's procedure.
 *
 *   static intptr_t OnMessage(void* context, AFX_HWND hWnd, uint32_t message,
 *                             uintptr_t wParam, intptr_t lParam) { ... return 0; }
 *   AFX_HWND h = AfxAttachFrontEndWindow(&mainWindow, &OnMessage, &state);
 *   CFP_PARAMS params = {CFP_FLAG_ENHANCED, h, 0};
 *   cfpDoConfig(&params);
 *
 * The functions are exported by libframework.so, which libkivCfgP.so brings
 * along: a front end that loads the plug-in with dlopen finds them with dlsym
 * on the plug-in's handle; one that links the framework calls them directly.
 * docs/plugin.md shows a whole front end.
 *
 * Plain C; usable from C and C++.
 */
#ifndef FRAMEWORK_FRONTENDWINDOW_H
#define FRAMEWORK_FRONTENDWINDOW_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A window handle of the framework: the same type as HWND and CFP_HWND. */
typedef struct HWND__* AFX_HWND;

/* The front end's procedure: runs on the UI thread (the thread of the Qt
 * application object), whichever thread posted the message. Its result is
 * what SendMessage gives the sender. */
typedef intptr_t (*AFX_FRONTEND_PROC)(void* pContext, AFX_HWND hWnd, uint32_t message,
                                      uintptr_t wParam, intptr_t lParam);

/* The window handle of pWidget, a QWidget* of the front end's own. Called on
 * the UI thread, once the Qt application object exists (the front end's own,
 * or the one cfpInitLibrary made). Every message of WM_USER (0x400) and above
 * that is posted or sent to the handle goes to pfnProc with pContext (null:
 * they are dropped); what the framework does to the window itself, such as
 * disabling it while a dialog runs, it does to the widget and does not pass
 * on as messages.
 *
 * Calling it again for the same widget gives the same handle with the new
 * procedure. The handle stays valid until AfxDetachFrontEndWindow or until the
 * widget is deleted; after that it names no window (posting to it fails), and
 * it is never reused. The framework never deletes the widget, not even for
 * DestroyWindow on the handle.
 *
 * Null with the last error ERROR_INVALID_PARAMETER (87) for a null widget or
 * one that already is a window of the framework (a dialog or a control), or
 * ERROR_INVALID_THREAD_ID (1444) when called without a Qt application object
 * or off its thread. */
AFX_HWND AfxAttachFrontEndWindow(void* pWidget, AFX_FRONTEND_PROC pfnProc, void* pContext);

/* Ends the handle; the widget stays as it is. Detach only while no dialog of
 * the framework runs over the window: a running dialog gives its owner back
 * enabled through the handle. 1 on success; 0 with ERROR_INVALID_WINDOW_HANDLE
 * (1400) for a handle that is not a front end's window. UI thread only. */
int AfxDetachFrontEndWindow(AFX_HWND hWnd);

#ifdef __cplusplus
}
#endif

#endif /* FRAMEWORK_FRONTENDWINDOW_H */
