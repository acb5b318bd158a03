/*
 * Proposes file names below a line edit while another thread reads the folder being typed.
 * OnEdited starts a listing when the folder part of the text changes; the reader's callback queues
 * TakeBatches, which merges the new names into m_entries, and Refresh filters them into the popup.
 * A chosen row goes through OnChosen back into OnEdited. In this class the reading thread's
 * callback touches only the atomic m_bPosted; entries, model and popup are left to the queued
 * call.
 */
#include "FileNameCompleter.h"

#include "FolderListing.h"
#include "UiHandover.h"

#include <framework/QtBridge.h>
#include <win32/WinError.h>
#include <win32/WindowSystem.h>

#include <QtCore/QAbstractListModel>
#include <QtCore/QMetaObject>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>

#include <algorithm>

// The rows of the popup: a name to show, the whole text to take.
class CProposalModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    struct CRow {
        QString shown;
        QString text;
    };
    void SetRows(std::vector<CRow> rows) {
        beginResetModel();
        // The reset calls must enclose the swap, because attached views drop their indexes and
        // read the rows again on them.
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override {
        // A flat list: rows have no children, so a valid parent has none.
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size()))
            return {};
        const CRow& row = m_rows[static_cast<std::size_t>(index.row())];
        if (role == Qt::DisplayRole)
            return row.shown;
        if (role == Qt::EditRole)
            return row.text;
        return {};
    }

private:
    std::vector<CRow> m_rows;
};

namespace {

// Compares without case first and lets exact order break ties, so "Abc" and "abc" have a fixed
// order, "Abc" first. Sorting and merging must both use it.
bool NameLess(const QString& a, const QString& b) {
    int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

CFileNameCompleter::CFileNameCompleter(QLineEdit* pEdit)
    : QObject(pEdit), m_pEdit(pEdit), m_pCompleter(new QCompleter(this)),
      m_pModel(new CProposalModel(this)), m_pRefresh(new QTimer(this)) {
    m_pCompleter->setModel(m_pModel);
    // Refresh already picks the matching rows, so the completer has to show the model as it is and
    // not filter again.
    m_pCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_pCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    // The completer is attached with setWidget, not QLineEdit::setCompleter, so it does not write
    // to the edit itself; OnChosen does.
    m_pCompleter->setWidget(pEdit);
    m_pCompleter->setMaxVisibleItems(10);
    m_pRefresh->setSingleShot(true);
    m_pRefresh->setInterval(kRefreshMs);
    connect(m_pRefresh, &QTimer::timeout, this, [this] { Refresh(); });
    m_pListing = std::make_unique<CFolderListing>([this] {
        // On the reading thread: one call to take them is enough.
        if (!m_bPosted.exchange(true))
            InvokeHanded(
                this, [this] { TakeBatches(); }, Qt::QueuedConnection);
    });
    connect(pEdit, &QLineEdit::textEdited, this, [this](const QString& t) { OnEdited(t); });
    connect(m_pCompleter, QOverload<const QModelIndex&>::of(&QCompleter::activated), this,
            [this](const QModelIndex& index) { OnChosen(index.data(Qt::EditRole).toString()); });
}

CFileNameCompleter::~CFileNameCompleter() {
    // The reading thread ends before the object whose events it posts.
    m_pListing.reset();
}

CFileNameCompleter* CFileNameCompleter::Of(const QLineEdit* pEdit) {
    if (pEdit == nullptr)
        return nullptr;
    for (QObject* child : pEdit->children()) {
        // The class declares no Q_OBJECT, hence dynamic_cast. The search works because the
        // constructor makes the completer a child of its edit.
        if (auto* c = dynamic_cast<CFileNameCompleter*>(child))
            return c;
    }
    return nullptr;
}

bool CFileNameCompleter::Busy() const {
    // The three stages of pending work: folder being read, batches queued, popup update waiting on
    // the timer.
    return m_bListing || m_bPosted.load() || m_pRefresh->isActive();
}

void CFileNameCompleter::OnEdited(const QString& text) {
    int slash = text.lastIndexOf(QLatin1Char('/'));
    // "/usr/li" has its last slash at 4, so the folder is "/usr/". Wildcards matter only in that
    // part: "/usr/l*" still has the folder "/usr/".
    QString folder = text.startsWith(QLatin1Char('/')) ? text.left(slash + 1) : QString();
    if (folder.contains(QLatin1Char('*')) || folder.contains(QLatin1Char('?')))
        folder.clear();
    if (folder.isEmpty()) {
        m_folder.clear();
        m_entries.clear();
        m_bListing = false;
        HidePopup();
        return;
    }
    // While the folder stays the same, typing only filters the entries already held. A new one
    // drops them and the pending update, and takes a new generation number by which late batches
    // of the old folder are recognized.
    if (folder != m_folder) {
        m_folder = folder;
        m_entries.clear();
        m_bListing = true;
        m_bShownSince = false;
        m_pRefresh->stop();
        m_nGeneration = m_pListing->Start(AfxFromQString(folder));
    }
    Refresh();
}

void CFileNameCompleter::OnChosen(const QString& text) {
    // setText does not emit textEdited, so OnEdited has to be called by hand below.
    m_pEdit->setText(text);
    m_pEdit->setCursorPosition(static_cast<int>(text.size()));
    // A folder goes on with its own entries, as the user typed its "/".
    OnEdited(text);
}

void CFileNameCompleter::TakeBatches() {
    // Cleared before Take: a batch that arrives after Take then queues a new call. Cleared
    // afterwards, it could be left waiting with nobody told.
    m_bPosted = false;
    // Everything that arrived joins the sorted entries in one merge.
    std::vector<CEntry> added;
    for (CFolderListing::CBatch& batch : m_pListing->Take()) {
        // Batches of a folder the user has left are dropped, and their bDone must not end the
        // current listing.
        if (batch.nGeneration != m_nGeneration)
            continue;
        for (const CFolderListing::CEntry& e : batch.entries)
            added.push_back({AfxToQString(e.name), e.bFolder, e.bHidden});
        if (batch.bDone)
            m_bListing = false;
    }
    bool changed = !added.empty();
    if (changed) {
        auto less = [](const CEntry& a, const CEntry& b) { return NameLess(a.name, b.name); };
        std::sort(added.begin(), added.end(), less);
        std::size_t middle = m_entries.size();
        m_entries.insert(m_entries.end(), std::make_move_iterator(added.begin()),
                         std::make_move_iterator(added.end()));
        // Both halves are sorted by the same rule, so one merge restores the order without sorting
        // the entries already held again.
        std::inplace_merge(m_entries.begin(), m_entries.begin() + static_cast<long>(middle),
                           m_entries.end(), less);
    }
    // While a large folder arrives the popup follows a few times a second, not
    // with every batch; the first entries and the last show at once.
    if (!m_bListing) {
        m_pRefresh->stop();
        Refresh();
    } else if (changed && !m_pRefresh->isActive()) {
        if (m_bShownSince)
            m_pRefresh->start();
        else
            Refresh();
    }
}

void CFileNameCompleter::Refresh() {
    m_bShownSince = true;
    QString text = m_pEdit->text();
    // The text may have changed without OnEdited, or the focus moved, since the update was
    // scheduled; the popup must not open then.
    if (m_folder.isEmpty() || !text.startsWith(m_folder) || !m_pEdit->hasFocus()) {
        HidePopup();
        return;
    }
    // With "/usr/li" and the folder "/usr/", typed is "li". A folder entry "lib" shows as "lib/"
    // and puts "/usr/lib/" into the edit.
    QString typed = text.mid(m_folder.size());
    bool hidden = typed.startsWith(QLatin1Char('.'));
    std::vector<CProposalModel::CRow> rows;
    for (const CEntry& e : m_entries) {
        if ((e.bHidden && !hidden) || !e.name.startsWith(typed, Qt::CaseInsensitive))
            continue;
        QString shown = e.bFolder ? e.name + QLatin1Char('/') : e.name;
        // This test respects case, unlike the prefix test: typing "README" still proposes
        // "ReadMe", while "ReadMe" itself does not.
        if (shown == typed)
            continue; // nothing left to complete
        rows.push_back({shown, m_folder + shown});
    }
    if (rows.empty()) {
        m_pModel->SetRows({});
        HidePopup();
        return;
    }
    m_pModel->SetRows(std::move(rows));
    QAbstractItemView* popup = Popup();
    m_pCompleter->setCompletionPrefix(text);
    m_pCompleter->complete();
    // Nothing is taken until the user moves to a proposal: Enter on the text
    // as typed stays the user's.
    popup->setCurrentIndex(QModelIndex());
}

QAbstractItemView* CFileNameCompleter::Popup() {
    // Made when there is first something to propose: most edits that
    // complete are never typed into, and the popup is a whole list view.
    if (!m_bPopupMade) {
        // QCompleter::popup creates the view on its first call. PopupShown and HidePopup test this
        // flag first, so asking about the popup or closing it does not create it.
        m_bPopupMade = true;
        // Rows of one height: the popup lays out a folder of any size at once.
        if (auto* list = qobject_cast<QListView*>(m_pCompleter->popup()))
            list->setUniformItemSizes(true);
    }
    return m_pCompleter->popup();
}

bool CFileNameCompleter::PopupShown() const {
    return m_bPopupMade && m_pCompleter->popup()->isVisible();
}

void CFileNameCompleter::HidePopup() {
    if (PopupShown())
        m_pCompleter->popup()->hide();
}

std::vector<std::string> CFileNameCompleter::Proposals() const {
    std::vector<std::string> shown;
    if (!PopupShown())
        return shown;
    QAbstractItemView* popup = m_pCompleter->popup();
    QAbstractItemModel* model = popup->model();
    for (int row = 0; row < model->rowCount(); ++row)
        shown.push_back(AfxFromQString(model->index(row, 0).data(Qt::DisplayRole).toString()));
    return shown;
}

bool CFileNameCompleter::Choose(const std::string& proposal) {
    if (!PopupShown())
        return false;
    QAbstractItemView* popup = m_pCompleter->popup();
    QAbstractItemModel* model = popup->model();
    QString wanted = AfxToQString(proposal);
    for (int row = 0; row < model->rowCount(); ++row) {
        QModelIndex index = model->index(row, 0);
        if (index.data(Qt::DisplayRole).toString() == wanted) {
            popup->setCurrentIndex(index);
            // Sending real key events makes the choice run through the popup's own handling and on
            // to OnChosen, as a user's Enter does. The row must be current first, since Enter
            // takes the current one.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(popup, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(popup, &release);
            return true;
        }
    }
    return false;
}

void AfxSetFileCompletion(QWidget* w, WPARAM wParam, LPARAM lParam) {
    auto* pCode = reinterpret_cast<DWORD*>(lParam);
    DWORD code = 0;
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (edit == nullptr) {
        code = ERROR_NOT_SUPPORTED; // not a single-line edit
    } else if ((wParam & ~static_cast<WPARAM>(FILECOMPLETION_FILESYSTEM)) != 0) {
        code = ERROR_INVALID_PARAMETER;
    } else if (wParam == 0) {
        if (CFileNameCompleter* c = CFileNameCompleter::Of(edit)) {
            // Detaching takes effect at once: Of no longer finds the completer, so switching
            // completion on again before the deferred deletion creates a new one.
            c->setParent(nullptr);
            c->deleteLater();
        }
    } else if (CFileNameCompleter::Of(edit) == nullptr) {
        new CFileNameCompleter(edit);
    }
    if (pCode != nullptr)
        *pCode = code;
}

QLineEdit* AfxFindCompletingEdit(QWidget* pControl) {
    if (pControl == nullptr)
        return nullptr;
    // A control that is itself a line edit is decided here; its children are not searched. In
    // other controls an editor counts only while it is visible.
    if (auto* edit = qobject_cast<QLineEdit*>(pControl))
        return CFileNameCompleter::Of(edit) != nullptr ? edit : nullptr;
    for (QLineEdit* edit : pControl->findChildren<QLineEdit*>()) {
        if (edit->isVisible() && CFileNameCompleter::Of(edit) != nullptr)
            return edit;
    }
    return nullptr;
}
