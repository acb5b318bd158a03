/*
 * Delays a widget's style sheet until its first show by parking it in a child object that filters
 * the widget's events. A widget has at most one such object waiting: a later sheet replaces the
 * text in it, or removes it when the widget is already visible.
 */
#include "SheetWhenShown.h"

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

namespace {

// Waits on the widget for its first show, sets the sheet and goes.
class CPendingSheet : public QObject {
public:
    CPendingSheet(QWidget* pWidget, QString sheet) : QObject(pWidget), m_sheet(std::move(sheet)) {
        pWidget->installEventFilter(this);
    }
    void SetSheet(const QString& sheet) { m_sheet = sheet; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pWatched == parent() && pEvent->type() == QEvent::Show) {
            // The filter goes first, so nothing that setStyleSheet sets off comes back here.
            // deleteLater is needed because this object's own method is still running.
            pWatched->removeEventFilter(this);
            static_cast<QWidget*>(pWatched)->setStyleSheet(m_sheet);
            deleteLater();
        }
        return false;
    }

private:
    QString m_sheet;
};

CPendingSheet* PendingOf(const QWidget* pWidget) {
    for (QObject* child : pWidget->children())
        if (auto* p = dynamic_cast<CPendingSheet*>(child))
            return p;
    return nullptr;
}

} // namespace

void ToolkitSetSheetWhenShown(QWidget* pWidget, const QString& sheet) {
    if (pWidget == nullptr)
        return;
    CPendingSheet* pPending = PendingOf(pWidget);
    // isVisible is also false while a parent is hidden, as on a page not yet opened.
    if (pWidget->isVisible()) {
        if (pPending != nullptr) {
            // Left in place, the waiting object would put its older sheet over this one at the
            // next show.
            pWidget->removeEventFilter(pPending);
            delete pPending;
        }
        pWidget->setStyleSheet(sheet);
    } else if (pPending != nullptr) {
        pPending->SetSheet(sheet);
    } else {
        new CPendingSheet(pWidget, sheet);
    }
}
