#include "UiImageFactory.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

#include <iterator>

namespace {

enum class EGlyph { Letter, Check, Folder, Neutral };

struct CImageMeaning {
    int nIndex;
    const char* pszTheme; // freedesktop icon name
    EGlyph glyph;
    char chLetter;
    QRgb rgb;
};

const CImageMeaning kMeanings[] = {
    {0, "folder", EGlyph::Folder, 0, 0xffd9a21b},
    {8, "package-x-generic", EGlyph::Letter, 'C', 0xff8a5a2b},
    {12, "dialog-warning", EGlyph::Letter, '!', 0xffd0452f},
    {18, "list-remove", EGlyph::Letter, 'X', 0xff7a4fa0},
    {20, "x-office-document", EGlyph::Letter, 'R', 0xff3b7f3b},
    {44, "preferences-desktop-theme", EGlyph::Letter, 'S', 0xffc0398d},
    {45, "dialog-question", EGlyph::Letter, '?', 0xff2f78c4},
    {46, "preferences-desktop-locale", EGlyph::Letter, 'L', 0xff1f8f8f},
    {47, "audio-volume-high", EGlyph::Letter, 'A', 0xffe07b00},
    {48, "system-software-update", EGlyph::Letter, 'U', 0xff2e9d4a},
    {53, "emblem-default", EGlyph::Check, 0, 0xff2e9d4a},
    {54, "preferences-system", EGlyph::Letter, 'G', 0xff4f6d8f},
    {55, "text-x-generic", EGlyph::Letter, 'J', 0xff6b6b6b},
    {58, "network-wired", EGlyph::Letter, 'N', 0xff2a6fb0},
    {59, "preferences-desktop", EGlyph::Letter, 'E', 0xff5a4fc0},
    {63, "mail-send", EGlyph::Letter, '@', 0xffb03a2e},
    {93, "system-users", EGlyph::Letter, 'P', 0xff3d6fa8},
};

const CImageMeaning* Find(int nIndex) {
    for (const CImageMeaning& m : kMeanings)
        if (m.nIndex == nIndex)
            return &m;
    return nullptr;
}

QPixmap Draw(const CImageMeaning* pMeaning, int nSize) {
    QPixmap pixmap(nSize, nSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rc(0.5, 0.5, nSize - 1.0, nSize - 1.0);
    const qreal radius = nSize / 5.0;
    const QColor base = pMeaning ? QColor::fromRgba(pMeaning->rgb) : QColor(0x9a, 0xa0, 0xa6);
    painter.setPen(QPen(base.darker(140), 1));
    painter.setBrush(base);
    painter.drawRoundedRect(rc, radius, radius);

    painter.setPen(QPen(Qt::white, nSize / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const EGlyph glyph = pMeaning ? pMeaning->glyph : EGlyph::Neutral;
    const qreal s = nSize;
    switch (glyph) {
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
        font.setPixelSize(qMax(6, nSize * 5 / 8));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rc, Qt::AlignCenter, QString(QChar(pMeaning->chLetter)));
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

} // namespace

QIcon CUiImageFactory::FallbackIcon(int nIndex) {
    const CImageMeaning* pMeaning = Find(nIndex);
    QIcon icon;
    for (int nSize : {16, 24, 32, 48})
        icon.addPixmap(Draw(pMeaning, nSize));
    return icon;
}

QIcon CUiImageFactory::Icon(int nIndex) {
    if (const CImageMeaning* pMeaning = Find(nIndex)) {
        QIcon themed = QIcon::fromTheme(QString::fromLatin1(pMeaning->pszTheme));
        // A theme may name an icon it cannot draw; only a real picture counts.
        if (!themed.isNull() && !themed.pixmap(16, 16).isNull())
            return themed;
    }
    return FallbackIcon(nIndex);
}

bool CUiImageFactory::IsUsedIndex(int nIndex) {
    return Find(nIndex) != nullptr;
}
