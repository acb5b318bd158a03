// CSimpleReport: the report file of the simple interface. Whether scans
// write one, in which format (TXT or XML), under which name (the default
// report file, "*", or a path of the user's own), which kinds of records it
// holds, and whether an existing file is overwritten. The page only moves
// these fields of the settings record between the record and its controls;
// the report object of the storage library holds them.
//
// With the report off the page leaves everything but the format as it was
// loaded, whatever the other controls show.
#pragma once

#include <CfgPage.h>

class CSimpleReport : public CCfgPage {
    DECLARE_DYNAMIC(CSimpleReport)
public:
    CSimpleReport(CCfgData* pCfgData, CWnd* pParentWnd);
    ~CSimpleReport() override;

    BOOL OnInitDialog() override;
    // Always 0; takes no lock.
    DWORD Update() override;

    // Enables the name's edit and its browse button, then redraws the name's
    // area of the page.
    void EnableNameControls(bool bOn);

protected:
    void OnFirstShow() override;

    afx_msg void OnReportClicked();
    afx_msg void OnDefaultName();
    afx_msg void OnOwnName();
    afx_msg void OnBrowseReport();

    DECLARE_MESSAGE_MAP()

private:
    // Runs the file dialog from the stored name; 0 with the chosen path in
    // the name's edit, CFP_E_CANCELLED, CFP_E_FAILED or 8.
    DWORD BrowseReport();
    // Redraws the part of the configuration dialog that pWnd covers.
    void RedrawOnDialog(CWnd* pWnd);
};
