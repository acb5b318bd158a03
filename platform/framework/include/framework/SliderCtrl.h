// CSliderCtrl: the trackbar (window class "msctls_trackbar32").
//
// The range starts as 0..100 as on the target system. SetPos clamps into the
// range; SetRange moves the position into the new range. User moves send
// WM_HSCROLL (WM_VSCROLL for TBS_VERT) to the parent with TB_* codes;
// programmatic changes send nothing.
#pragma once

#include <framework/Wnd.h>

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    CSliderCtrl() = default;

    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
    void GetRange(int& nMin, int& nMax) const;
    int GetRangeMin() const;
    int GetRangeMax() const;
    int GetPos() const;
    void SetPos(int nPos);
    void SetTicFreq(int nFreq);
    int SetPageSize(int nSize);
    int SetLineSize(int nSize);
};
