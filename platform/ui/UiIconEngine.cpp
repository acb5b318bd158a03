/*
 * Turns a request for an icon at some size and mode into a pixmap and remembers it. Painting and
 * both pixmap calls end in Make, which looks in the cache first, then tries the theme's picture
 * and falls back to the drawing. The cache, the theme's answer and the inputs of the drawing sit
 * in one block that clones share, so a picture made through one copy serves the others. That block
 * has no lock, unlike the atomic counter, so engines sharing it belong on one thread.
 */
#include "UiIconEngine.h"

#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

#include <atomic>

namespace {

std::atomic<int> g_nMade{0};

const int kSizes[] = {16, 24, 32, 48};

} // namespace

CUiIconEngine::CUiIconEngine(QString themeName, EGlyph glyph, QChar letter, QColor colour)
    : m_p(std::make_shared<CShared>()) {
    m_p->themeName = std::move(themeName);
    m_p->glyph = glyph;
    m_p->letter = letter;
    m_p->colour = colour;
}

int CUiIconEngine::MadeCount() {
    return g_nMade.load();
}

const QIcon& CUiIconEngine::Themed() {
    // The flag is set before the look-up, so a theme without the icon is also remembered and
    // searched only once. A theme changed later is not noticed by this block.
    if (!m_p->bResolved) {
        m_p->bResolved = true;
        if (!m_p->themeName.isEmpty()) {
            QIcon icon = QIcon::fromTheme(m_p->themeName);
            // A theme may name an icon it has no picture of; only a picture counts.
            if (!icon.isNull() && !icon.availableSizes().isEmpty())
                m_p->themed = icon;
        }
    }
    return m_p->themed;
}

QPixmap CUiIconEngine::Drawn(int nSize) const {
    QPixmap pixmap(nSize, nSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres: at size 16 the square runs
    // from 0.5 to 15.5, with a corner radius of 3.2.
    const QRectF rc(0.5, 0.5, nSize - 1.0, nSize - 1.0);
    const qreal radius = nSize / 5.0;
    painter.setPen(QPen(m_p->colour.darker(140), 1));
    painter.setBrush(m_p->colour);
    painter.drawRoundedRect(rc, radius, radius);

    // This stroke grows with the picture, 2 pixels at size 16 and 6 at size 48. The check mark
    // uses it as it is; the other glyphs set their own pen.
    painter.setPen(QPen(Qt::white, nSize / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const qreal s = nSize;
    switch (m_p->glyph) {
    case EGlyph::Check: {
        QPainterPath path;
        path.moveTo(s * 0.24, s * 0.52);
        path.lineTo(s * 0.43, s * 0.72);
        path.lineTo(s * 0.78, s * 0.30);
        painter.drawPath(path);
        break;
    }
    case EGlyph::Folder: {
        painter.setPen(QPen(Qt::white, qMax(1.0, s / 16.0)));
        painter.setBrush(QColor(255, 255, 255, 200));
        QPainterPath path;
        path.moveTo(s * 0.18, s * 0.30);
        path.lineTo(s * 0.42, s * 0.30);
        path.lineTo(s * 0.50, s * 0.38);
        path.lineTo(s * 0.82, s * 0.38);
        path.lineTo(s * 0.82, s * 0.76);
        path.lineTo(s * 0.18, s * 0.76);
        path.closeSubpath();
        painter.drawPath(path);
        break;
    }
    case EGlyph::Letter: {
        QFont font;
        font.setBold(true);
        // Integer arithmetic: size 16 gives 10 pixels, while size 8 gives 5 and is raised to 6.
        font.setPixelSize(qMax(6, nSize * 5 / 8));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rc, Qt::AlignCenter, QString(m_p->letter));
        break;
    }
    case EGlyph::Neutral:
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 220));
        painter.drawEllipse(QPointF(s / 2, s / 2), s / 7.0, s / 7.0);
        break;
    }
    return pixmap;
}

QPixmap CUiIconEngine::Make(const QSize& size, QIcon::Mode mode) {
    const bool bDisabled = mode == QIcon::Disabled;
    // Only the disabled mode has pictures of its own; normal, active and selected requests share
    // one entry.
    const auto key = std::make_tuple(size.width(), size.height(), bDisabled);
    auto it = m_p->made.find(key);
    if (it != m_p->made.end())
        return it->second;
    QPixmap picture;
    const QIcon& themed = Themed();
    if (!themed.isNull()) {
        // The theme's nearest size at least as big, scaled to the size asked for.
        QSize source;
        // Only widths are compared. With 16, 32 and 48 on offer, a request for 24 takes 32 and
        // scales it down, which keeps more detail than enlarging 16.
        for (const QSize& s : themed.availableSizes())
            if (s.width() >= size.width() && (source.isEmpty() || s.width() < source.width()))
                source = s;
        // Reached when each size the theme lists is narrower than the request; the last one listed
        // is then scaled up.
        if (source.isEmpty())
            source = themed.availableSizes().last();
        picture = themed.pixmap(source);
        if (!picture.isNull() && picture.size() != size)
            picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // Also covers a theme icon that yielded no pixmap. The drawing is square, so a 20 by 16
    // request gets a 16 by 16 picture.
    if (picture.isNull())
        picture = Drawn(qMax(1, qMin(size.width(), size.height())));
    // Greying needs the application's style; with no application object the disabled picture is
    // cached looking like the normal one.
    if (bDisabled && qApp != nullptr) {
        QStyleOption option;
        picture = QApplication::style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
    }
    ++g_nMade;
    m_p->made.emplace(key, picture);
    return picture;
}

QPixmap CUiIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
    return size.isEmpty() ? QPixmap() : Make(size, mode);
}

// The cache works in device pixels: size 16 at scale 1.5 asks for a 24-pixel picture, and the
// ratio set afterwards makes it measure 16 again. The ratio is set on a copy, so the cached pixmap
// keeps its own.
QPixmap CUiIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                    qreal scale) {
    if (size.isEmpty())
        return QPixmap();
    QPixmap picture = pixmap(size * scale, mode, state);
    picture.setDevicePixelRatio(scale);
    return picture;
}

void CUiIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                          QIcon::State state) {
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
}

QSize CUiIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    return size;
}

// These are nominal sizes for callers that ask; pixmap makes other sizes just as well.
QList<QSize> CUiIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> sizes;
    for (int n : kSizes)
        sizes.append(QSize(n, n));
    return sizes;
}

// The clone gets the same shared block, not a copy of it, so its requests find the pictures
// already made.
QIconEngine* CUiIconEngine::clone() const {
    return new CUiIconEngine(m_p);
}

QString CUiIconEngine::key() const {
    return QStringLiteral("CUiIconEngine");
}

// Asking for the name triggers the theme look-up if it has not happened yet.
QString CUiIconEngine::iconName() {
    return Themed().isNull() ? QString() : m_p->themeName;
}
