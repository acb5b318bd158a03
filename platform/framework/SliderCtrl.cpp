/*
 * Implements the trackbar control on a QSlider. User movement arrives as Qt signals: the action
 * sets a scroll code, then the value change sends it to the parent as WM_HSCROLL or WM_VSCROLL,
 * followed by TB_ENDTRACK when the movement is over. Changes made through SetPos and SetRange run
 * under a flag that suppresses these messages. The CSliderCtrl methods find the implementation
 * from the window handle on each call and do nothing, or return 0, if there is none.
 */
#include "WndTable.h"

#include <framework/QtBridge.h>
#include <framework/SliderCtrl.h>

#include <win32/ResourceModule.h>

#include <QtWidgets/QSlider>

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

namespace {

class CSliderImpl : public CControlImpl {
public:
    CSliderImpl(HWND hWnd, QSlider* w, bool bVertical)
        : CControlImpl(hWnd, w), m_bVertical(bVertical) {
        // Qt emits actionTriggered before it changes the value, so m_code already holds the cause
        // when valueChanged arrives. Actions without a code of their own, such as a drag, count as
        // thumb tracking.
        connect(w, &QAbstractSlider::actionTriggered, this, [this](int action) {
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
                m_code = TB_LINEDOWN;
                break;
            case QAbstractSlider::SliderSingleStepSub:
                m_code = TB_LINEUP;
                break;
            case QAbstractSlider::SliderPageStepAdd:
                m_code = TB_PAGEDOWN;
                break;
            case QAbstractSlider::SliderPageStepSub:
                m_code = TB_PAGEUP;
                break;
            case QAbstractSlider::SliderToMinimum:
                m_code = TB_TOP;
                break;
            case QAbstractSlider::SliderToMaximum:
                m_code = TB_BOTTOM;
                break;
            default:
                m_code = TB_THUMBTRACK;
                break;
            }
        });
        connect(w, &QAbstractSlider::valueChanged, this, [this](int value) {
            if (m_bProgrammatic)
                return;
            Scroll(m_code, value);
            // A key or page step is complete at once and ends here. During a drag the end waits
            // for sliderReleased, so that each drag sends one TB_ENDTRACK rather than one per
            // move.
            if (!Slider()->isSliderDown())
                Scroll(TB_ENDTRACK, value);
        });
        connect(w, &QAbstractSlider::sliderReleased, this,
                [this] { Scroll(TB_ENDTRACK, Slider()->value()); });
    }

    QSlider* Slider() const { return static_cast<QSlider*>(m_pWidget); }

    // Looks the record up anew for each message, so a control that is gone or has no parent sends
    // nothing.
    void Scroll(UINT code, int value) {
        CWndRecord* r = CWndTable::Lookup(m_hWnd);
        if (r == nullptr || r->hParent == nullptr)
            return;
        CUserInputScope scope;
        // Only thumb codes carry a position, and just its low 16 bits fit: 70000 would arrive as
        // 4464. For other codes the parent has to ask the control.
        UINT pos =
            (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? static_cast<UINT>(value) : 0;
        SendMessage(r->hParent, m_bVertical ? WM_VSCROLL : WM_HSCROLL,
                    MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
                    reinterpret_cast<LPARAM>(m_hWnd));
    }

    // Works because valueChanged is emitted inside change(), while the flag is still set.
    void SetQuietly(const std::function<void()>& change) {
        m_bProgrammatic = true;
        change();
        m_bProgrammatic = false;
    }

    CAutoResult AutoSetPos(int nPos) override {
        QSlider* s = Slider();
        // Out-of-range positions are refused rather than clamped: with 0..100, 101 fails and the
        // slider isn't touched.
        if (nPos < s->minimum() || nPos > s->maximum())
            return CAutoResult::Fail("position " + std::to_string(nPos) + " is outside " +
                                     std::to_string(s->minimum()) + ".." +
                                     std::to_string(s->maximum()));
        CUserInputScope scope;
        s->setFocus(Qt::MouseFocusReason);
        // As a drag of the thumb.
        m_code = TB_THUMBTRACK;
        // The order imitates a real drag: pressed, moved, released. The move sends TB_THUMBTRACK
        // while the slider is down, and the release sends TB_ENDTRACK. Moving to the current
        // position changes no value, so only the end message goes out.
        s->setSliderDown(true);
        s->setSliderPosition(nPos);
        s->setSliderDown(false);
        return CAutoResult::Ok();
    }

    CAutoResult AutoGetPos(int& nPos) const override {
        nPos = Slider()->value();
        return CAutoResult::Ok();
    }

    bool m_bVertical;
    bool m_bProgrammatic = false;
    UINT m_code = TB_THUMBTRACK;
};

std::unique_ptr<CControlImpl> MakeSlider(const CControlCreateInfo& info) {
    bool vertical = (info.pItem->style & TBS_VERT) != 0;
    auto* s = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, info.pParentWidget);
    // The target system's vertical trackbar has its minimum at the top.
    s->setInvertedAppearance(vertical);
    // Makes the keys agree with the inverted picture, so Page Up moves towards the minimum at the
    // top.
    s->setInvertedControls(vertical);
    s->setRange(0, 100);
    s->setPageStep(20);
    s->setSingleStep(1);
    // The first match wins, so TBS_NOTICKS overrides the side styles. With no side style, ticks go
    // below a horizontal slider or to the right of a vertical one.
    if (info.pItem->style & TBS_NOTICKS)
        s->setTickPosition(QSlider::NoTicks);
    else if (info.pItem->style & TBS_BOTH)
        s->setTickPosition(QSlider::TicksBothSides);
    else if (info.pItem->style & TBS_TOP)
        s->setTickPosition(vertical ? QSlider::TicksLeft : QSlider::TicksAbove);
    else
        s->setTickPosition(vertical ? QSlider::TicksRight : QSlider::TicksBelow);
    if (info.pItem->style & TBS_AUTOTICKS)
        s->setTickInterval(1);
    return std::make_unique<CSliderImpl>(info.hWnd, s, vertical);
}

// Registration happens during static initialisation, as a side effect of setting this constant.
const bool s_registered =
    RegisterControlClass(TRACKBAR_CLASSA, MakeSlider, [] { return new CSliderCtrl(); }) != FALSE;

// Gives null both for a window without an implementation and for one that belongs to another kind
// of control.
CSliderImpl* ImplOf(HWND h) {
    return dynamic_cast<CSliderImpl*>(AfxGetControlImpl(h));
}

} // namespace

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw) {
    if (CSliderImpl* impl = ImplOf(m_hWnd)) {
        // A maximum below the minimum is raised to it, so (10, 5) becomes 10..10. The call is
        // quiet because a narrower range can move the value and would otherwise notify the parent.
        impl->SetQuietly([&] { impl->Slider()->setRange(nMin, std::max(nMin, nMax)); });
        if (bRedraw)
            impl->Slider()->update();
    }
}

void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw) {
    // The other end is read back and may be pushed along: on 0..20, a new minimum of 50 gives
    // 50..50.
    SetRange(nMin, GetRangeMax(), bRedraw);
}

void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw) {
    // Here the minimum holds: on 10..20, a new maximum of 5 gives 10..10.
    SetRange(GetRangeMin(), nMax, bRedraw);
}

void CSliderCtrl::GetRange(int& nMin, int& nMax) const {
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}

int CSliderCtrl::GetRangeMin() const {
    CSliderImpl* impl = ImplOf(m_hWnd);
    return impl ? impl->Slider()->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const {
    CSliderImpl* impl = ImplOf(m_hWnd);
    return impl ? impl->Slider()->maximum() : 0;
}

int CSliderCtrl::GetPos() const {
    CSliderImpl* impl = ImplOf(m_hWnd);
    return impl ? impl->Slider()->value() : 0;
}

void CSliderCtrl::SetPos(int nPos) {
    // QSlider clamps into the range, as the target system does.
    if (CSliderImpl* impl = ImplOf(m_hWnd))
        impl->SetQuietly([&] { impl->Slider()->setValue(nPos); });
}

void CSliderCtrl::SetTicFreq(int nFreq) {
    if (CSliderImpl* impl = ImplOf(m_hWnd))
        impl->Slider()->setTickInterval(nFreq);
}

int CSliderCtrl::SetPageSize(int nSize) {
    CSliderImpl* impl = ImplOf(m_hWnd);
    if (impl == nullptr)
        return 0;
    // Read before the change, since the caller gets the previous size.
    int old = impl->Slider()->pageStep();
    impl->Slider()->setPageStep(nSize);
    return old;
}

int CSliderCtrl::SetLineSize(int nSize) {
    CSliderImpl* impl = ImplOf(m_hWnd);
    if (impl == nullptr)
        return 0;
    int old = impl->Slider()->singleStep();
    impl->Slider()->setSingleStep(nSize);
    return old;
}
