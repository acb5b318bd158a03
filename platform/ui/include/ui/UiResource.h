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

#endif
