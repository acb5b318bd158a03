// Synthesised user input over Qt's test events, so that the widgets run the
// same code paths (focus on click, shortcuts and mnemonics, key navigation)
// as for real input.
#include <framework/QtBridge.h>

#include <QtTest/QTest>
#include <QtWidgets/QWidget>

void AfxSimulateClick(QWidget* w, QPoint pos, Qt::KeyboardModifiers modifiers, bool bDoubleClick) {
    if (w == nullptr)
        return;
    CUserInputScope scope;
    if (pos.isNull())
        pos = w->rect().center();
    if (bDoubleClick) {
        QTest::mouseClick(w, Qt::LeftButton, modifiers, pos);
        QTest::mouseDClick(w, Qt::LeftButton, modifiers, pos);
    } else {
        QTest::mouseClick(w, Qt::LeftButton, modifiers, pos);
    }
}

void AfxSimulateKey(QWidget* w, int qtKey, Qt::KeyboardModifiers modifiers) {
    if (w == nullptr)
        return;
    CUserInputScope scope;
    QTest::keyClick(w, static_cast<Qt::Key>(qtKey), modifiers);
}

void AfxSimulateText(QWidget* w, const QString& text) {
    if (w == nullptr)
        return;
    CUserInputScope scope;
    for (QChar c : text) {
        QString one(c);
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, one, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, one, Qt::NoModifier);
    }
}
