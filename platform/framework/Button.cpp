/*
 * Implements button controls on Qt widgets. MakeButton picks a widget from the type bits of the
 * window style and wraps it in a CButtonImpl, while CButton keeps no check state of its own and
 * finds that impl by handle on each call. On a click, Qt first calls nextCheckState, where the
 * auto kinds change their check, and then emits clicked, which the impl passes to the parent as
 * BN_CLICKED; a handler therefore sees the new state. Setting a check from code sends no such
 * notification.
 */
#include "ControlRegistry.h"
#include "WndCore.h"
#include "WndTable.h"

#include <framework/Button.h>
#include <framework/QtBridge.h>

#include <win32/ResourceModule.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <strings.h>

IMPLEMENT_DYNAMIC(CButton, CWnd)

namespace {

// Expects a kind already masked with BS_TYPEMASK. The types are numbers, not flags:
// BS_AUTORADIOBUTTON is 9 and shares a bit with BS_DEFPUSHBUTTON, 1, so they must be compared
// whole.
bool IsRadioKind(UINT kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}
bool IsCheckKind(UINT kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
           kind == BS_AUTO3STATE;
}

// Strips everything but the type: 0x50010009 gives 9, BS_AUTORADIOBUTTON. Types without a widget
// of their own here, such as owner-drawn buttons, are treated as plain push buttons.
UINT KindOf(DWORD style) {
    UINT kind = style & BS_TYPEMASK;
    if (kind == BS_GROUPBOX || IsRadioKind(kind) || IsCheckKind(kind) || kind == BS_DEFPUSHBUTTON)
        return kind;
    return BS_PUSHBUTTON;
}

// The radio buttons of the template group that holds r: from the nearest
// WS_GROUP control at or before it to the next WS_GROUP control, in template
// order, as on the target system.
std::vector<CWndRecord*> RadioGroup(CWndRecord* r) {
    std::vector<CWndRecord*> group;
    // The group comes back empty when the parent is gone or does not list r, so callers cannot
    // count on finding r in it.
    CWndRecord* parent = CWndTable::Lookup(r->hParent);
    if (parent == nullptr)
        return group;
    const auto& kids = parent->children;
    auto pos = std::find(kids.begin(), kids.end(), r->hWnd);
    if (pos == kids.end())
        return group;
    std::size_t index = static_cast<std::size_t>(pos - kids.begin());
    std::size_t first = index;
    // Starts at r itself, so an r with WS_GROUP is its own start. Without any WS_GROUP before it,
    // the group begins at the first child.
    while (first > 0) {
        CWndRecord* c = CWndTable::Lookup(kids[first]);
        if (c != nullptr && (c->style & WS_GROUP))
            break;
        --first;
    }
    for (std::size_t i = first; i < kids.size(); ++i) {
        CWndRecord* c = CWndTable::Lookup(kids[i]);
        if (c == nullptr)
            continue;
        // The first control usually carries WS_GROUP itself and must not end the group. With
        // children A (WS_GROUP), B, C (WS_GROUP) and r = B, first is 0, A and B are looked at, and
        // C ends the loop.
        if (i > first && (c->style & WS_GROUP))
            break;
        // Other controls between the radio buttons, such as labels, are left out but do not end
        // the group.
        if (c->className.size() == 6 && strcasecmp(c->className.c_str(), "Button") == 0 &&
            IsRadioKind(KindOf(c->style)))
            group.push_back(c);
    }
    return group;
}

// A check box that changes by itself only for the auto kinds. For the others a click still emits
// clicked, so the parent hears of it and sets the check itself.
class CCheckWidget : public QCheckBox {
public:
    CCheckWidget(UINT kind, QWidget* parent) : QCheckBox(parent), m_kind(kind) {
        // SetCheck relies on this: it shows BST_INDETERMINATE only on a tristate box.
        setTristate(kind == BS_3STATE || kind == BS_AUTO3STATE);
    }

protected:
    // The whole control takes clicks, as on the target system (Qt's takes
    // them on the box and the text only).
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    void nextCheckState() override {
        // Only the auto kinds change their state by themselves.
        if (m_kind == BS_AUTOCHECKBOX)
            setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        else if (m_kind == BS_AUTO3STATE)
            QCheckBox::nextCheckState();
    }

private:
    UINT m_kind;
};

class CRadioWidget : public QRadioButton {
public:
    CRadioWidget(UINT kind, HWND hWnd, QWidget* parent)
        : QRadioButton(parent), m_kind(kind), m_hWnd(hWnd) {
        // Qt would otherwise treat all radio buttons under one parent as a single group, so two
        // WS_GROUP groups in a dialog would clear each other. It would also refuse to uncheck the
        // checked button, which SetCheck must be able to do.
        setAutoExclusive(false);
    }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    void nextCheckState() override {
        if (m_kind != BS_AUTORADIOBUTTON)
            return;
        // setChecked does not emit clicked, so clearing the others sends no BN_CLICKED for them;
        // the parent hears only of the button that was clicked.
        setChecked(true);
        if (CWndRecord* r = CWndTable::Lookup(m_hWnd)) {
            for (CWndRecord* other : RadioGroup(r)) {
                if (other != r && !other->widget.isNull())
                    static_cast<QAbstractButton*>(other->widget.data())->setChecked(false);
            }
        }
    }

    void keyPressEvent(QKeyEvent* e) override {
        int step = 0;
        if (e->key() == Qt::Key_Down || e->key() == Qt::Key_Right)
            step = 1;
        else if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Left)
            step = -1;
        CWndRecord* r = CWndTable::Lookup(m_hWnd);
        if (step == 0 || r == nullptr) {
            QRadioButton::keyPressEvent(e);
            return;
        }
        // Arrow keys move to the next enabled radio button of the group and
        // choose it, as on the target system.
        std::vector<CWndRecord*> group = RadioGroup(r);
        auto it = std::find(group.begin(), group.end(), r);
        // With nowhere to go the key is still accepted, so that it does not travel on to the
        // parent widget.
        if (it == group.end() || group.size() < 2) {
            e->accept();
            return;
        }
        std::size_t n = group.size();
        std::size_t i = static_cast<std::size_t>(it - group.begin());
        // k runs from 1 to n - 1, which tries each other button once and never r itself. Adding n
        // before subtracting keeps the unsigned index from wrapping below zero: with n = 3 and i =
        // 0, Up gives (0 + 3 - 1) % 3 = 2, the last button.
        for (std::size_t k = 1; k < n; ++k) {
            std::size_t j = step > 0 ? (i + k) % n : (i + n - k) % n;
            QWidget* w = group[j]->widget;
            if (w != nullptr && w->isEnabled() && w->isVisible()) {
                // The focus moves before the click, so a BN_CLICKED handler already finds it on
                // the chosen button.
                w->setFocus(Qt::TabFocusReason);
                static_cast<QAbstractButton*>(w)->click();
                break;
            }
        }
        e->accept();
    }

private:
    UINT m_kind;
    HWND m_hWnd;
};

// One impl serves all the kinds. m_kind is set at creation and not updated, as the widget is not
// exchanged when the style changes later.
class CButtonImpl : public CControlImpl {
public:
    CButtonImpl(HWND hWnd, QWidget* w, UINT kind) : CControlImpl(hWnd, w), m_kind(kind) {
        // A group box is not a QAbstractButton, so it gets no connection and sends no BN_CLICKED.
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            connect(b, &QAbstractButton::clicked, this,
                    [this] { AfxCommandParent(m_hWnd, BN_CLICKED); });
        }
    }

    QAbstractButton* Button() const { return qobject_cast<QAbstractButton*>(m_pWidget); }

    int GetCheck() const {
        if (auto* c = qobject_cast<QCheckBox*>(m_pWidget)) {
            switch (c->checkState()) {
            case Qt::Checked:
                return BST_CHECKED;
            case Qt::PartiallyChecked:
                return BST_INDETERMINATE;
            default:
                return BST_UNCHECKED;
            }
        }
        if (auto* r = qobject_cast<QRadioButton*>(m_pWidget))
            return r->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        return BST_UNCHECKED;
    }

    // BST_INDETERMINATE on a two-state box ends up unchecked. Checking a radio button here does
    // not clear the rest of its group; only a click does that.
    void SetCheck(int nCheck) {
        if (auto* c = qobject_cast<QCheckBox*>(m_pWidget)) {
            if (nCheck == BST_INDETERMINATE && c->isTristate())
                c->setCheckState(Qt::PartiallyChecked);
            else
                c->setCheckState(nCheck == BST_CHECKED ? Qt::Checked : Qt::Unchecked);
        } else if (auto* r = qobject_cast<QRadioButton*>(m_pWidget)) {
            r->setChecked(nCheck == BST_CHECKED);
        }
    }

    // True means the message was answered and *pResult is set; false leaves *pResult untouched.
    bool DefWindowProc(UINT message, WPARAM wParam, LPARAM, LRESULT* pResult) override {
        switch (message) {
        case BM_GETCHECK:
            *pResult = GetCheck();
            return true;
        case BM_SETCHECK:
            SetCheck(static_cast<int>(wParam));
            *pResult = 0;
            return true;
        case BM_CLICK:
            // A disabled button or a group box ignores the click, yet the message still counts as
            // handled.
            if (QAbstractButton* b = Button(); b != nullptr && b->isEnabled())
                b->click();
            *pResult = 0;
            return true;
        case DM_GETDEFID:
            return false;
        default:
            return false;
        }
    }

    CAutoResult AutoClick() override {
        if (m_kind == BS_GROUPBOX)
            return NotSupported("is a group box");
        AfxSimulateClick(m_pWidget);
        return CAutoResult::Ok();
    }

    // Fails for push buttons and group boxes, where GetCheck would say BST_UNCHECKED, so that
    // automation does not take them for unchecked boxes. nCheck is then left as it was.
    CAutoResult AutoGetCheck(int& nCheck) const override {
        if (!IsCheckKind(m_kind) && !IsRadioKind(m_kind))
            return NotSupported("is not a check box or radio button");
        nCheck = GetCheck();
        return CAutoResult::Ok();
    }

    // Only the default mark of a push button follows a style change; switching to a check or radio
    // type does not replace the widget.
    void OnStyleChanged(DWORD, DWORD dwNewStyle) override {
        if (auto* p = qobject_cast<QPushButton*>(m_pWidget))
            p->setDefault((dwNewStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    }

    UINT m_kind;
};

std::unique_ptr<CControlImpl> MakeButton(const CControlCreateInfo& info) {
    UINT kind = KindOf(info.pItem->style);
    QWidget* w = nullptr;
    if (kind == BS_GROUPBOX) {
        auto* g = new QGroupBox(info.pParentWidget);
        g->setFocusPolicy(Qt::NoFocus);
        w = g;
    } else if (IsCheckKind(kind)) {
        w = new CCheckWidget(kind, info.pParentWidget);
    } else if (IsRadioKind(kind)) {
        // The radio widget needs its handle to find the rest of its group through the window
        // table.
        w = new CRadioWidget(kind, info.hWnd, info.pParentWidget);
    } else {
        auto* p = new QPushButton(info.pParentWidget);
        // In a dialog, Qt makes push buttons auto-default, and the one with the focus would then
        // take over Enter. Switched off, the default comes from BS_DEFPUSHBUTTON alone.
        p->setAutoDefault(false);
        p->setDefault(kind == BS_DEFPUSHBUTTON);
        w = p;
    }
    return std::make_unique<CButtonImpl>(info.hWnd, w, kind);
}

// The variable exists for its initializer, which registers the class during static initialization
// without any call from elsewhere.
const bool s_registered =
    RegisterControlClass(WC_BUTTONA, MakeButton, [] { return new CButton(); }) != FALSE;

// Null when the handle has no impl or one of another control class; the CButton methods below test
// for it.
CButtonImpl* ImplOf(HWND h) {
    return dynamic_cast<CButtonImpl*>(AfxGetControlImpl(h));
}

} // namespace

// BST_UNCHECKED is also the answer when there is no control behind the object.
int CButton::GetCheck() const {
    CButtonImpl* impl = ImplOf(m_hWnd);
    return impl ? impl->GetCheck() : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck) {
    if (CButtonImpl* impl = ImplOf(m_hWnd))
        impl->SetCheck(nCheck);
}

UINT CButton::GetButtonStyle() const {
    return GetStyle() & 0xFFFFu;
}

void CButton::SetButtonStyle(UINT nStyle, BOOL) {
    DWORD style = GetStyle();
    // Removes all the old low 16 bits before adding the new ones, because a type is a number and
    // cannot be merged: 0x50010001 with nStyle 0 becomes 0x50010000. The WS_ styles in the high
    // half stay, and the redraw argument is not used.
    ModifyStyle(style & 0xFFFFu, nStyle & 0xFFFFu);
}

void CButton::SetIcon(HICON hIcon) {
    if (CButtonImpl* impl = ImplOf(m_hWnd); impl != nullptr && impl->Button() != nullptr)
        impl->Button()->setIcon(AfxGetQIcon(hIcon));
}

// Goes by message, so the click follows the BM_CLICK rules above, including that a disabled button
// ignores it.
void CButton::Click() {
    SendMessage(BM_CLICK, 0, 0);
}
