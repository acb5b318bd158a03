// In-place editing of an item's label: the editor, its place, and the
// LVN_BEGINLABELEDIT / LVN_ENDLABELEDIT exchange with the parent.
#include "ListCtrlImpl.h"

#include "ListCtrlView.h"

#include <framework/QtBridge.h>
#include <framework/Wnd.h>

#include <QtGui/QContextMenuEvent>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>

#include <algorithm>

// Opens the editor over the label and returns its window. Gives null when there is no such item or
// column, when the control is destroyed, or when the parent refuses.
HWND CListCtrlImpl::EditLabel(int nItem) {
    if (m_pEditor != nullptr) {
        // A running edit is committed first. Its notification lets the parent change the list, so
        // the item is looked up after it.
        EndEdit(true);
    }
    const Item* item = At(nItem);
    if (item == nullptr || m_columns.empty() || m_bDestroyed) {
        return nullptr;
    }
    // The row number can go stale while the parent handles a notification; the id finds the item
    // again.
    std::uint64_t id = item->id;
    EnsureVisible(nItem);
    // The editor exists before LVN_BEGINLABELEDIT, so that the handler can
    // reach it through GetEditControl.
    auto* editor = new QLineEdit(m_pView->viewport());
    editor->setText(AfxToQString(item->texts[0]));
    editor->hide();
    HWND hEdit = AfxAttachWidget(editor, m_hWnd, 1, "Edit",
                                 WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL);
    m_pEditor = editor;
    m_hEdit = hEdit;
    m_editId = id;

    HWND hWnd = m_hWnd;
    std::string text = item->texts[0];
    // The handler gets a writable copy with its terminator: "abc" makes a buffer of 4, and
    // cchTextMax counts the zero too.
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    NMLVDISPINFO nm{};
    nm.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    nm.item.iItem = nItem;
    nm.item.pszText = buf.data();
    nm.item.cchTextMax = static_cast<int>(buf.size());
    nm.item.lParam = item->lParam;
    nm.item.state = item->state;
    LRESULT refused = AfxNotifyParent(hWnd, &nm.hdr, LVN_BEGINLABELEDIT);
    int now = IndexOf(id);
    // The handler may have refused, destroyed the window, removed the item or ended this edit, so
    // all of it is checked before the editor is shown.
    if (refused != 0 || !IsWindow(hWnd) || m_bDestroyed || now < 0 || m_pEditor != editor) {
        // If the handler started another edit, the members describe that one and must stay.
        if (m_pEditor == editor) {
            m_pEditor = nullptr;
            m_hEdit = nullptr;
            m_editId = 0;
        }
        editor->deleteLater();
        return nullptr;
    }
    QModelIndex index = m_pModel->index(now, 0);
    QRect r = m_pView->SubRect(QStyle::SE_ItemViewItemText, index);
    // The editor reaches to the right edge of the cell: a text ending at 60 in a cell ending at
    // 120 gets an editor up to 120.
    r.setRight(std::max(r.right(), m_pView->visualRect(index).right()));
    r.setHeight(std::max(r.height(), editor->sizeHint().height()));
    editor->setGeometry(r);
    editor->selectAll();
    // Filtering starts once the parent has agreed, so keys and focus changes end only an edit that
    // is on screen.
    editor->installEventFilter(this);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    return hEdit;
}

// Ends the edit and tells the parent. m_bEnding turns away nested calls, which the focus change or
// the parent's handler could cause.
void CListCtrlImpl::EndEdit(bool bCommit) {
    if (m_pEditor == nullptr || m_bEnding) {
        return;
    }
    m_bEnding = true;
    QLineEdit* editor = m_pEditor;
    HWND hEdit = m_hEdit;
    HWND hWnd = m_hWnd;
    std::uint64_t id = m_editId;
    std::string text = AfxFromQString(editor->text());
    bool hadFocus = editor->hasFocus();
    editor->removeEventFilter(this);
    if (hadFocus) {
        m_pView->setFocus(Qt::OtherFocusReason);
    }
    editor->hide();

    // If the item has gone meanwhile, the editor is closed without a notification.
    int idx = IndexOf(id);
    if (idx >= 0) {
        std::vector<char> buf(text.begin(), text.end());
        buf.push_back('\0');
        NMLVDISPINFO nm{};
        nm.item.mask = LVIF_TEXT | LVIF_PARAM;
        nm.item.iItem = idx;
        // A null text tells the parent that the edit was cancelled.
        nm.item.pszText = bCommit ? buf.data() : nullptr;
        nm.item.cchTextMax = bCommit ? static_cast<int>(buf.size()) : 0;
        nm.item.lParam = m_items[static_cast<std::size_t>(idx)].lParam;
        LRESULT accept = AfxNotifyParent(hWnd, &nm.hdr, LVN_ENDLABELEDIT);
        // The handler may have moved or deleted the item, so its row is looked up again before the
        // text is stored.
        idx = IndexOf(id);
        if (accept != 0 && bCommit && idx >= 0 && IsWindow(hWnd)) {
            m_items[static_cast<std::size_t>(idx)].texts[0] = text;
            RefreshRow(idx);
        }
    }
    if (m_pEditor == editor) {
        m_pEditor = nullptr;
        m_hEdit = nullptr;
        m_editId = 0;
    }
    // Later: the editor may be in the middle of handling the event that
    // ended the edit (its window record goes with it).
    editor->deleteLater();
    (void)hEdit;
    m_bEnding = false;
}

bool CListCtrlImpl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pView->header() && event->type() == QEvent::ContextMenu) {
        // The header's owner (the toolkit's flat header) decides about menus.
        auto* ce = static_cast<QContextMenuEvent*>(event);
        HWND hHeader = HeaderHwnd();
        // The screen position travels as two 16-bit halves; x = -10 is sent as 0xFFF6, so the
        // receiver has to read them as signed.
        QPoint g = ce->globalPos();
        ::SendMessage(hHeader, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hHeader),
                      MAKELPARAM(static_cast<WORD>(g.x()), static_cast<WORD>(g.y())));
        return true;
    }
    if (m_pEditor == nullptr || watched != m_pEditor) {
        return false;
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Enter and Escape belong to the editor, not to the dialog's buttons.
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // Accepting the override makes Qt deliver the key as an ordinary KeyPress, which the
            // next case handles.
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            CUserInputScope scope;
            // Enter commits and Escape cancels. Returning true keeps the key from the line edit,
            // which is already hidden.
            EndEdit(key != Qt::Key_Escape);
            return true;
        }
        return false;
    }
    case QEvent::FocusOut: {
        // A popup of the editor's own (its completion, its context menu)
        // takes the focus for a moment; the edit goes on.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) {
            return false;
        }
        CUserInputScope scope;
        EndEdit(true);
        // The editor still handles its own focus loss, which works because EndEdit only schedules
        // its deletion.
        return false;
    }
    default:
        return false;
    }
}
