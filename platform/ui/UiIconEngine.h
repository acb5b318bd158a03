// CUiIconEngine: one picture of the UI library's image lists, made when it is
// first asked for, once per size.
//
// The picture comes from the icon theme under its freedesktop name when the
// theme has one; otherwise it is drawn here (a glyph or a letter on a
// coloured rounded square), so nothing is blank on a bare system. Neither the
// theme look-up nor the drawing happens before a control paints the icon, and
// each size is made once: copies of the icon (the dialog's copy of an image
// list, a caption icon handle) share what was made.
#pragma once

#include <QtCore/QChar>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QIconEngine>
#include <QtGui/QPixmap>

#include <map>
#include <memory>
#include <tuple>

class CUiIconEngine : public QIconEngine {
public:
    // What the drawn picture shows.
    enum class EGlyph { Letter, Check, Folder, Neutral };

    // themeName may be empty (no theme picture); letter is shown by a Letter glyph.
    CUiIconEngine(QString themeName, EGlyph glyph, QChar letter, QColor colour);

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override { return false; }
    // The theme's name of the picture when the theme draws it, "" when it is
    // drawn here.
    QString iconName() override;

    // The drawn picture, whatever the theme has.
    QPixmap Drawn(int nSize) const;
    // How many pictures all engines have made so far (taken from the theme or
    // drawn), for the tests of laziness.
    static int MadeCount();

private:
    struct CShared {
        QString themeName;
        EGlyph glyph;
        QChar letter;
        QColor colour;
        bool bResolved = false;
        QIcon themed;
        std::map<std::tuple<int, int, bool>, QPixmap> made;
    };
    explicit CUiIconEngine(std::shared_ptr<CShared> shared) : m_p(std::move(shared)) {}
    // The theme's icon, looked up on first use; null when it has none.
    const QIcon& Themed();
    QPixmap Make(const QSize& size, QIcon::Mode mode);

    std::shared_ptr<CShared> m_p;
};
