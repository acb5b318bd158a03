// What is open, for the automation's steps: the modal windows, the dialog
// the steps work on, and the texts that describe them in failures. UI thread
// only.
#pragma once

#include "ModalStack.h"
#include "WndRecord.h"

#include <framework/AutoResult.h>

#include <string>

namespace autostep {

const char* KindName(CModalStack::Kind kind);
// "a dialog (1034) is open", "no window is open", ...
std::string Describe(const CModalStack::Entry* e);
// The dialog the steps work on: the innermost modal framework dialog, or
// without modal windows the newest visible top-level framework dialog.
CAutoValue<CWndRecord*> ActiveDialog();
// The template ID of a framework dialog; 0 for other windows.
int DialogId(CWndRecord* dlg);
// The innermost modal window, when it is of that kind.
CAutoValue<QWidget*> TopOfKind(CModalStack::Kind kind);
// Ends every modal window still open, innermost first; their names.
std::string CloseModalWindows();

} // namespace autostep
