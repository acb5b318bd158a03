/*
 * Backs CEdit with Qt widgets, a QLineEdit for one line or a QPlainTextEdit when ES_MULTILINE is
 * set. MakeEdit, registered for the edit class, builds the widget from the item's style and wraps
 * it in a CEditImpl, which turns Qt's signals into EN_CHANGE and keeps the modified flag. The
 * CEdit methods that need the widget or the flag fetch that object through ImplOf and do nothing,
 * or return a default, when there is none. Read-only and password state travel through the window
 * style instead.
 */
#include "WndTable.h"

#include <framework/Edit.h>
#include <framework/QtBridge.h>

#include <win32/ResourceModule.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

IMPLEMENT_DYNAMIC(CEdit, CWnd)

namespace {

// ES_NUMBER: the user may type digits only; texts set by the program are
// taken as they are.
class CLineWidget : public QLineEdit {
public:
    CLineWidget(bool bNumber, QWidget* parent) : QLineEdit(parent), m_bNumber(bNumber) {}
    bool m_bNumber;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Keys without text (arrows) and control characters (Backspace) skip the digit test, so
        // editing and moving still work. A refused key is accepted all the same, which keeps it
        // from travelling on to the parent widget.
        if (m_bNumber && !e->text().isEmpty() && e->text()[0].isPrint()) {
            for (QChar c : e->text()) {
                if (!c.isDigit()) {
                    e->accept();
                    return;
                }
            }
        }
        QLineEdit::keyPressEvent(e);
    }
};

// Without ES_WANTRETURN, Enter in a multi-line edit belongs to the dialog
// (its default button); Ctrl+Enter starts a new line instead. Escape always
// goes to the dialog.
class CMultiWidget : public QPlainTextEdit {
public:
    CMultiWidget(bool bWantReturn, QWidget* parent)
        : QPlainTextEdit(parent), m_bWantReturn(bWantReturn) {}
    bool m_bWantReturn;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (e->key() == Qt::Key_Escape ||
            (enter && !m_bWantReturn && !(e->modifiers() & Qt::ControlModifier))) {
            // An ignored key event goes on to the parent widget, which is how the dialog gets to
            // see it.
            e->ignore();
            return;
        }
        if (enter && (e->modifiers() & Qt::ControlModifier)) {
            // The copy lacks Ctrl, so the base class treats it as a plain Enter. Its accepted
            // state is copied back because Qt looks only at the original event.
            QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ControlModifier, e->text());
            QPlainTextEdit::keyPressEvent(&plain);
            e->setAccepted(plain.isAccepted());
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
};

QString ToLf(const std::string& text) {
    return AfxToQString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

class CEditImpl : public CControlImpl {
public:
    CEditImpl(HWND hWnd, QWidget* w) : CControlImpl(hWnd, w) {
        if (auto* line = Line()) {
            connect(line, &QLineEdit::textChanged, this, [this] { Changed(); });
            // Qt emits textEdited for the user's edits but not for setText, so this alone keeps
            // the flag right for a single line. QPlainTextEdit has no such signal; Changed and
            // m_bSetting do that work there.
            connect(line, &QLineEdit::textEdited, this, [this] { m_bModified = true; });
        } else if (auto* multi = Multi()) {
            connect(multi, &QPlainTextEdit::textChanged, this, [this] { Changed(); });
        }
    }

    QLineEdit* Line() const { return qobject_cast<QLineEdit*>(m_pWidget); }
    QPlainTextEdit* Multi() const { return qobject_cast<QPlainTextEdit*>(m_pWidget); }

    void Changed() {
        // The flag is set before the parent is told, so a multi-line edit already reports itself
        // modified to an EN_CHANGE handler.
        if (!m_bSetting && Multi() != nullptr)
            m_bModified = true;
        AfxCommandParent(m_hWnd, EN_CHANGE);
    }

    std::string GetText() const override {
        if (auto* line = Line())
            return AfxFromQString(line->text());
        QString text = Multi()->toPlainText();
        // Qt separates lines with a bare line feed while callers get CR LF: "a\nb" is returned as
        // "a\r\nb". SetText goes the other way through ToLf.
        text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        return AfxFromQString(text);
    }

    void SetText(const std::string& text) override {
        // textChanged fires inside the set call, so m_bSetting must be up before it. The parent
        // still gets EN_CHANGE for a text set by the program, but the control ends up unmodified.
        m_bSetting = true;
        if (auto* line = Line())
            line->setText(AfxToQString(text));
        else
            Multi()->setPlainText(ToLf(text));
        m_bSetting = false;
        m_bModified = false;
    }

    // Applies the style bits that may change during the control's life. Alignment is not among
    // them: ES_CENTER and ES_RIGHT are read only in MakeEdit.
    void OnStyleChanged(DWORD, DWORD dwNewStyle) override {
        if (auto* line = Line()) {
            line->setReadOnly(dwNewStyle & ES_READONLY);
            line->setEchoMode((dwNewStyle & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
            // CLineWidget and CMultiWidget declare no Q_OBJECT, so qobject_cast cannot tell them
            // from their Qt base classes; dynamic_cast can.
            if (auto* lw = dynamic_cast<CLineWidget*>(line))
                lw->m_bNumber = (dwNewStyle & ES_NUMBER) != 0;
        } else {
            Multi()->setReadOnly(dwNewStyle & ES_READONLY);
            if (auto* mw = dynamic_cast<CMultiWidget*>(Multi()))
                mw->m_bWantReturn = (dwNewStyle & ES_WANTRETURN) != 0;
        }
    }

    bool m_bSetting = false;
    bool m_bModified = false;
};

std::unique_ptr<CControlImpl> MakeEdit(const CControlCreateInfo& info) {
    DWORD style = info.pItem->style;
    QWidget* w = nullptr;
    if (style & ES_MULTILINE) {
        auto* multi = new CMultiWidget((style & ES_WANTRETURN) != 0, info.pParentWidget);
        multi->setReadOnly(style & ES_READONLY);
        // Tab moves to the next control instead of entering a tab character.
        multi->setTabChangesFocus(true);
        if (!(style & WS_VSCROLL))
            multi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        w = multi;
    } else {
        auto* line = new CLineWidget((style & ES_NUMBER) != 0, info.pParentWidget);
        line->setReadOnly(style & ES_READONLY);
        if (style & ES_PASSWORD)
            line->setEchoMode(QLineEdit::Password);
        if (style & ES_CENTER)
            line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        else if (style & ES_RIGHT)
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->setFrame(true);
        // The starting limit of a single-line edit; LimitText replaces it.
        line->setMaxLength(32767);
        w = line;
    }
    return std::make_unique<CEditImpl>(info.hWnd, w);
}

// The variable exists for its initializer, which registers the class during static initialization.
const bool s_registered =
    RegisterControlClass(WC_EDITA, MakeEdit, [] { return new CEdit(); }) != FALSE;

// Null when the handle has no control object or one of another kind, so callers must test the
// result.
CEditImpl* ImplOf(HWND h) {
    return dynamic_cast<CEditImpl*>(AfxGetControlImpl(h));
}

} // namespace

void CEdit::LimitText(int nChars) {
    // Zero or less means the largest limit, 0x7FFFFFFE. A multi-line edit takes no limit here, and
    // GetLimitText reports that same largest value for it.
    if (CEditImpl* impl = ImplOf(m_hWnd); impl != nullptr && impl->Line() != nullptr)
        impl->Line()->setMaxLength(nChars <= 0 ? 0x7FFFFFFE : nChars);
}

UINT CEdit::GetLimitText() const {
    CEditImpl* impl = ImplOf(m_hWnd);
    return impl && impl->Line() ? static_cast<UINT>(impl->Line()->maxLength()) : 0x7FFFFFFEu;
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) {
    CEditImpl* impl = ImplOf(m_hWnd);
    if (impl == nullptr)
        return;
    if (auto* line = impl->Line()) {
        // A negative start removes the selection; a negative end stands for the end of the text.
        if (nStartChar < 0) {
            line->deselect();
            return;
        }
        int length = static_cast<int>(line->text().size());
        int end = nEndChar < 0 ? length : std::min(nEndChar, length);
        int start = std::min(nStartChar, length);
        // Qt takes a start and a length. With "hello", SetSel(1, -1) gives start 1 and end 5, so 4
        // characters are selected; an end before the start gives a negative length, which selects
        // to the left.
        line->setSelection(start, end - start);
    } else if (auto* multi = impl->Multi()) {
        QTextCursor c = multi->textCursor();
        if (nStartChar < 0) {
            c.clearSelection();
        } else {
            int length = static_cast<int>(multi->toPlainText().size());
            // The first setPosition moves anchor and caret together; the second keeps the anchor,
            // and the text between them becomes the selection.
            c.setPosition(std::min(nStartChar, length));
            c.setPosition(nEndChar < 0 ? length : std::min(nEndChar, length),
                          QTextCursor::KeepAnchor);
        }
        // textCursor returned a copy, so the widget changes only when it is handed back.
        multi->setTextCursor(c);
    }
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    nStartChar = nEndChar = 0;
    CEditImpl* impl = ImplOf(m_hWnd);
    if (impl == nullptr)
        return;
    if (auto* line = impl->Line()) {
        // QLineEdit reports -1 as the selection start when nothing is selected, so the caret
        // position serves for both ends then.
        if (line->hasSelectedText()) {
            nStartChar = line->selectionStart();
            nEndChar = line->selectionEnd();
        } else {
            nStartChar = nEndChar = line->cursorPosition();
        }
    } else if (auto* multi = impl->Multi()) {
        nStartChar = multi->textCursor().selectionStart();
        nEndChar = multi->textCursor().selectionEnd();
    }
}

void CEdit::ReplaceSel(LPCSTR lpszNewText, BOOL) {
    CEditImpl* impl = ImplOf(m_hWnd);
    if (impl == nullptr)
        return;
    // Null counts as an empty text, which just deletes the selection.
    QString text = AfxToQString(lpszNewText ? lpszNewText : "");
    if (auto* line = impl->Line())
        line->insert(text);
    else if (auto* multi = impl->Multi())
        multi->insertPlainText(text);
}

void CEdit::SetReadOnly(BOOL bReadOnly) {
    if (bReadOnly)
        ModifyStyle(0, ES_READONLY);
    else
        ModifyStyle(ES_READONLY, 0);
}

// Only zero or non-zero matters: the character itself is not kept, and Qt draws its own mask.
void CEdit::SetPasswordChar(char ch) {
    if (ch != 0)
        ModifyStyle(0, ES_PASSWORD);
    else
        ModifyStyle(ES_PASSWORD, 0);
}

BOOL CEdit::GetModify() const {
    CEditImpl* impl = ImplOf(m_hWnd);
    return impl && impl->m_bModified ? TRUE : FALSE;
}

void CEdit::SetModify(BOOL bModified) {
    if (CEditImpl* impl = ImplOf(m_hWnd))
        impl->m_bModified = bModified != FALSE;
}
