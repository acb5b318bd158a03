// Resource IDs of the UI library: what it loads from the language module
// itself. The library's code and every script lang/<id>/Lang.rc (through
// lang/resource.h) include this one file. The library's own texts are strings
// 30000 to 30099; the labels of its confirmation table (ui/Confirm.h) are
// 17000 to 17018. Its dialogs (templates, controls, menus) join here with
// names IDD_UI_<DIALOG> and IDC_UI_<DIALOG>_<CONTROL>.
//
// Plain #define lines only: the resource compiler's preprocessor reads this
// file too.
#ifndef KIVUINT_UIRESOURCE_H
#define KIVUINT_UIRESOURCE_H

// The library's own texts, 30000 to 30099
#define IDS_UI_ERROR 30000
#define IDS_UI_MESSAGE 30001
#define IDS_UI_ERRORCODE 30002
#define IDS_UI_HELP 30003
#define IDS_UI_NOTOPIC 30004
#define IDS_UI_CLOSE 30005
#define IDS_UI_NOHELPFILE 30006
#define IDS_UI_ERRORCODEONLY 30007

// The label of confirmation question i is IDS_UI_CONFIRM_FIRST + i.
#define IDS_UI_CONFIRM_FIRST 17000

// The recipient dialog of the alerts page (CEnterNetAlert): a text per alert
// type that says what the recipient is, and the recipient's edit box.
#define IDD_UI_ENTERNETALERT 30010
#define IDC_UI_ENTERNETALERT_PROMPT 1001
#define IDC_UI_ENTERNETALERT_TEXT 1002
// Its prompts, one per alert type in type order (WINPOPUP, MAPI, SMTP, PRNT,
// ICQ, Messenger), and its refusals.
#define IDS_UI_ALERT_PROMPT_FIRST 30010
#define IDS_UI_ALERT_SEMICOLON 30016
#define IDS_UI_ALERT_CONTROL 30017
#define IDS_UI_ALERT_TOO_LONG 30018

// The MAPI login dialog of the alerts page (CMAPISettings).
#define IDD_UI_MAPISETTINGS 30011
#define IDC_UI_MAPISETTINGS_PROFILE 1001
#define IDC_UI_MAPISETTINGS_PASSWORD 1002
#define IDS_UI_MAPI_BAD_PROFILE 30020
#define IDS_UI_MAPI_CONTROL 30021
#define IDS_UI_MAPI_TOO_LONG 30022

#endif
