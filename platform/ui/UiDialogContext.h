// The module context of the UI library's own dialogs: the library's context
// with the language module of usiGetLang as its resource module, so that their
// templates and strings are found whatever module the caller has current.
#pragma once

#include <framework/ModuleState.h>

AFX_MODULE_STATE* UiDialogContext();
