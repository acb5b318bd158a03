// Builds a dialog window and its controls from a template.
#pragma once

#include <framework/Dialog.h>

#include <win32/ResourceModule.h>

#include <QtGui/QFont>

class CDialogBuilder {
public:
    // Makes the window of pDlg from t (a child of pParent when the template
    // is a child template and bModal is false), its controls in template
    // order, runs WM_INITDIALOG. False with the last error set on failure
    // (nothing is left behind).
    static bool Build(CDialog* pDlg, const res::DialogTemplate& t, CWnd* pParent, bool bModal);
    // The dialog font of a template and its base units.
    static QFont TemplateFont(const res::DialogTemplate& t);
    static void BaseUnits(const QFont& font, int& baseX, int& baseY);
};
