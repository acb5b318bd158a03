/*
 * Draws a caption bar in place of a static control's own painting: a gradient, a raised edge, an
 * icon and the window text in bold. The event filter catches the widget's paint events and runs
 * Paint for them. Colours and text are fetched anew at each paint, so a change needs no more than
 * an update of the widget.
 */
#include "Static3dPainter.h"

#include <framework/QtBridge.h>
#include <framework/Wnd.h>
#include <ui/kivUInt.h>

#include <QtCore/QEvent>
#include <QtGui/QColor>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

namespace {

QColor FromColorRef(COLORREF c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

// As a child of the widget, the painter is deleted with it. The opaque attribute spares Qt the
// background erase, which holds because Paint fills the whole rectangle.
CStatic3dPainter::CStatic3dPainter(QWidget* pWidget, HWND hWnd) : QObject(pWidget), m_hWnd(hWnd) {
    pWidget->installEventFilter(this);
    pWidget->setAttribute(Qt::WA_OpaquePaintEvent);
    pWidget->update();
}

// The handle is kept but not destroyed here; its owner must replace it before destroying the icon.
void CStatic3dPainter::SetIcon(HICON hIcon) {
    m_hIcon = hIcon;
    if (auto* pWidget = qobject_cast<QWidget*>(parent()))
        pWidget->update();
}

bool CStatic3dPainter::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() != QEvent::Paint || pWatched != parent())
        return false;
    Paint(static_cast<QWidget*>(pWatched));
    // Returning true stops the event, otherwise the control would paint over the bar.
    return true;
}

void CStatic3dPainter::Paint(QWidget* pWidget) {
    // Qt allows a painter on a widget during its paint event, so Paint must not be called from
    // elsewhere.
    QPainter painter(pWidget);
    const QRect rc = pWidget->rect();
    const QPalette& pal = pWidget->palette();

    // Without an active skin the bar runs from the highlight colour to a lighter shade of it.
    QColor start = pal.color(QPalette::Highlight);
    QColor end = start.lighter(160);
    COLORREF clr5 = 0, clr6 = 0;
    if (usiLoadCurrentSkinColors(nullptr, nullptr, nullptr, nullptr, &clr5, &clr6)) {
        start = FromColorRef(clr5);
        end = FromColorRef(clr6);
    }
    QLinearGradient gradient(rc.topLeft(), rc.topRight());
    gradient.setColorAt(0.0, start);
    gradient.setColorAt(1.0, end);
    painter.fillRect(rc, gradient);

    // The raised edge: light above and left, dark below and right.
    painter.setPen(start.lighter(150));
    painter.drawLine(rc.topLeft(), rc.topRight());
    painter.drawLine(rc.topLeft(), rc.bottomLeft());
    painter.setPen(start.darker(170));
    painter.drawLine(rc.bottomLeft(), rc.bottomRight());
    painter.drawLine(rc.topRight(), rc.bottomRight());

    int x = rc.left() + 4;
    const QIcon icon = AfxGetQIcon(m_hIcon);
    if (!icon.isNull()) {
        // A bar 24 high gives an icon of 20, placed 2 from the top, and the text then starts at 4
        // + 20 + 6 = 30. The minimum of 8 keeps an icon in very low bars.
        const int nSide = qMax(8, rc.height() - 4);
        icon.paint(&painter, QRect(x, rc.top() + (rc.height() - nSide) / 2, nSide, nSide));
        x += nSide + 6;
    }

    std::string text;
    if (CWnd* pWnd = CWnd::FromHandle(m_hWnd))
        pWnd->GetWindowText(text);
    QFont font = pWidget->font();
    font.setBold(true);
    painter.setFont(font);
    // Text in the colour that reads best on the gradient's start.
    painter.setPen(start.lightness() < 140 ? Qt::white : Qt::black);
    painter.drawText(QRect(x, rc.top(), rc.right() - x - 4, rc.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     AfxStripMnemonic(AfxToQString(text)));
}
