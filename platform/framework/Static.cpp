/*
 * Provides the static control: label texts, icons, rectangles, frames and etched lines, each shown
 * by a Qt widget. The control class is registered during static initialization, and MakeStatic
 * then builds the widget that the style asks for and wraps it in a CStaticImpl. CStatic holds no
 * icon state of its own; SetIcon and GetIcon look the CStaticImpl up through the window handle at
 * each call. Mouse clicks travel the other way, from the label widget to the parent window as STN_
 * notifications, and only when the style has SS_NOTIFY.
 */
#include "WndTable.h"

#include <framework/QtBridge.h>
#include <framework/Resources.h>
#include <framework/Static.h>

#include <win32/ResourceModule.h>

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>

IMPLEMENT_DYNAMIC(CStatic, CWnd)

namespace {

// Label that can shorten its text while painting and reports clicks to the parent of m_hWnd.
class CLabelWidget : public QLabel {
public:
    CLabelWidget(HWND hWnd, bool bNotify, QWidget* parent)
        : QLabel(parent), m_hWnd(hWnd), m_bNotify(bNotify) {}
    // SS_ENDELLIPSIS, SS_PATHELLIPSIS, SS_WORDELLIPSIS: a text too long for
    // the label is shown shortened ("...") at its end, or in its middle, where
    // a path keeps its start and its last name; the window text stays whole.
    Qt::TextElideMode m_elide = Qt::ElideNone;

protected:
    void paintEvent(QPaintEvent* e) override {
        // A label with a pixmap is painted by QLabel even when an ellipsis style is set, because
        // the code below draws text only.
        if (m_elide == Qt::ElideNone || !pixmap().isNull()) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter painter(this);
        QRect area = contentsRect();
        // The shortened form is worked out anew at each paint and never stored, so it follows the
        // label's width and text() keeps the full string.
        QString shown = fontMetrics().elidedText(text(), m_elide, area.width());
        style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(),
                              shown, foregroundRole());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLabel::mouseReleaseEvent(e);
        // A press that is dragged off the label and released outside does not count as a click.
        // The parent is told last, so nothing here touches the label after the parent's handler
        // has run.
        if (m_bNotify && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            AfxCommandParent(m_hWnd, STN_CLICKED);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QLabel::mouseDoubleClickEvent(e);
        if (m_bNotify && e->button() == Qt::LeftButton)
            AfxCommandParent(m_hWnd, STN_DBLCLK);
    }

private:
    HWND m_hWnd;
    bool m_bNotify;
};

// Joins the window to its widget and remembers the SS_ type, since an icon control treats its text
// differently from the others.
class CStaticImpl : public CControlImpl {
public:
    CStaticImpl(HWND hWnd, QWidget* w, UINT kind) : CControlImpl(hWnd, w), m_kind(kind) {}

    // Returns the icon shown before and destroys neither icon; both stay with whoever owns them.
    HICON SetIcon(HICON hIcon) {
        HICON previous = m_hIcon;
        m_hIcon = hIcon;
        // For frames and lines the cast gives null, so the handle is stored but nothing is drawn.
        if (auto* label = qobject_cast<QLabel*>(m_pWidget)) {
            QIcon icon = AfxGetQIcon(hIcon);
            // The icon is a square of the label's shorter side, but at least 16: a 100x20 label
            // gives 20, a 10x8 label gives 16.
            int side = std::max(16, std::min(label->width(), label->height()));
            label->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(side, side));
        }
        return previous;
    }

    void SetText(const std::string& text) override {
        // A QLabel shows either text or a pixmap, so the text of an icon control goes only into
        // the window record and the picture stays.
        if (m_kind == SS_ICON) {
            if (CWndRecord* r = CWndTable::Lookup(m_hWnd))
                r->text = text;
            return;
        }
        CControlImpl::SetText(text);
    }

    UINT m_kind;
    HICON m_hIcon = nullptr;
    // Icon loaded by MakeStatic and owned by this object. It is kept apart from m_hIcon so that
    // the destructor frees it even after SetIcon has put another icon in its place.
    HICON m_hOwnIcon = nullptr;

    ~CStaticImpl() override {
        if (m_hOwnIcon != nullptr)
            DestroyIcon(m_hOwnIcon);
    }
};

std::unique_ptr<CControlImpl> MakeStatic(const CControlCreateInfo& info) {
    DWORD style = info.pItem->style;
    UINT kind = style & SS_TYPEMASK;
    QWidget* w = nullptr;
    switch (kind) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
    case SS_ETCHEDFRAME: {
        auto* f = new QFrame(info.pParentWidget);
        // Relies on the numeric order of the SS_ values: the three RECT types lie below
        // SS_BLACKFRAME, while the FRAME types and SS_ETCHEDFRAME lie at or above it and get a
        // box.
        f->setFrameShape(kind >= SS_BLACKFRAME ? QFrame::Box : QFrame::Panel);
        f->setFrameShadow(kind == SS_ETCHEDFRAME ? QFrame::Sunken : QFrame::Plain);
        w = f;
        break;
    }
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT: {
        auto* f = new QFrame(info.pParentWidget);
        f->setFrameShape(kind == SS_ETCHEDHORZ ? QFrame::HLine : QFrame::VLine);
        f->setFrameShadow(QFrame::Sunken);
        w = f;
        break;
    }
    default: {
        auto* label = new CLabelWidget(info.hWnd, (style & SS_NOTIFY) != 0, info.pParentWidget);
        Qt::Alignment h = (kind == SS_CENTER)  ? Qt::AlignHCenter
                          : (kind == SS_RIGHT) ? Qt::AlignRight
                                               : Qt::AlignLeft;
        Qt::Alignment v = (style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
        if (kind == SS_ICON) {
            h = Qt::AlignLeft;
            v = Qt::AlignTop;
        }
        label->setAlignment(h | v);
        // Only these three types break long lines; other label types, such as SS_LEFTNOWORDWRAP,
        // stay unwrapped.
        label->setWordWrap(kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT);
        if (DWORD ellipsis = style & SS_ELLIPSISMASK; ellipsis != 0 && kind != SS_ICON) {
            // Shortening works on a single line, so an ellipsis style overrides the wrapping
            // chosen above.
            label->setWordWrap(false);
            label->m_elide = ellipsis == SS_PATHELLIPSIS ? Qt::ElideMiddle : Qt::ElideRight;
        }
        // Without this QLabel would guess the format and could show a text such as "<b>x</b>" as
        // markup.
        label->setTextFormat(Qt::PlainText);
        if (style & SS_SUNKEN)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        w = label;
        break;
    }
    }
    w->setFocusPolicy(Qt::NoFocus);
    auto impl = std::make_unique<CStaticImpl>(info.hWnd, w, kind);
    if (kind == SS_ICON && info.pItem->iconId != 0) {
        impl->m_hOwnIcon = AfxLoadIcon(static_cast<UINT>(info.pItem->iconId));
        if (impl->m_hOwnIcon != nullptr) {
            // The size must be set before SetIcon, which derives the picture's side from it: a
            // 20x20 label first grows to 32x32 and then gets a 32 pixel icon.
            w->resize(std::max(w->width(), 32), std::max(w->height(), 32));
            impl->SetIcon(impl->m_hOwnIcon);
        }
    }
    return impl;
}

const bool s_registered =
    RegisterControlClass(WC_STATICA, MakeStatic, [] { return new CStatic(); }) != FALSE;

// Gives null when the window has no implementation or belongs to another kind of control; both
// callers check for it.
CStaticImpl* ImplOf(HWND h) {
    return dynamic_cast<CStaticImpl*>(AfxGetControlImpl(h));
}

} // namespace

HICON CStatic::SetIcon(HICON hIcon) {
    CStaticImpl* impl = ImplOf(m_hWnd);
    return impl ? impl->SetIcon(hIcon) : nullptr;
}

HICON CStatic::GetIcon() const {
    CStaticImpl* impl = ImplOf(m_hWnd);
    return impl ? impl->m_hIcon : nullptr;
}
