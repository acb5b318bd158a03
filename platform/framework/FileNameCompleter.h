// File-name completion in a line edit, as a user knows it from a file dialog:
// while the user types a path that starts with "/", a popup proposes the
// entries of the folder typed so far whose names start with the last part of
// the text, without letter case, in the case the file system has them and in
// name order; folders end with "/". Names that start with "." are proposed
// only when the typed part starts with "." too. The folder is read on another
// thread and its entries join the popup as they arrive, so a large folder does
// not hold the edit up. Texts that do not start with "/" (patterns, relative
// names) and folders with wildcards get no proposals.
//
// Keys with the popup open: Up and Down choose a proposal, Enter takes it (a
// folder's then goes on with its own entries), Escape closes the popup; the
// first Enter or Escape belongs to the popup, not to the dialog or the label
// being edited. Typing goes on into the edit.
//
// The edit controls of the framework (CEdit and a list's label editor) switch
// it on through the message EM_SETFILECOMPLETION (win32/WindowSystem.h), which
// the base library's basAutoComplete sends.
#pragma once

#include <win32/WinTypes.h>

#include <QtCore/QObject>
#include <QtCore/QString>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class QAbstractItemView;
class QCompleter;
class QTimer;
class QLineEdit;
class QWidget;
class CFolderListing;
class CProposalModel;

class CFileNameCompleter : public QObject {
public:
    explicit CFileNameCompleter(QLineEdit* pEdit);
    ~CFileNameCompleter() override;

    // The completion of an edit, or null.
    static CFileNameCompleter* Of(const QLineEdit* pEdit);

    // Milliseconds between updates of the popup while a folder arrives.
    static constexpr int kRefreshMs = 100;

    // A folder is being read for the text, or read entries wait to be shown.
    bool Busy() const;
    // The proposals the popup shows ("name", "folder/"); empty when it is
    // closed.
    std::vector<std::string> Proposals() const;
    // Takes the proposal with that text as the user does: moves to it in the
    // open popup and presses Enter. False when the popup does not show it.
    bool Choose(const std::string& proposal);

private:
    void OnEdited(const QString& text);
    void OnChosen(const QString& text);
    void TakeBatches();
    void Refresh();
    void HidePopup();
    // The completer's popup, made on first use.
    QAbstractItemView* Popup();
    bool PopupShown() const;

    struct CEntry {
        QString name;
        bool bFolder = false;
        bool bHidden = false;
    };

    QLineEdit* m_pEdit;
    QCompleter* m_pCompleter;
    CProposalModel* m_pModel;
    QTimer* m_pRefresh; // the popup's next update while a folder arrives
    std::unique_ptr<CFolderListing> m_pListing;
    QString m_folder;              // the folder the entries belong to, ending with "/"
    std::vector<CEntry> m_entries; // sorted by name, without letter case first
    unsigned m_nGeneration = 0;
    bool m_bListing = false;            // the folder is still being read
    bool m_bShownSince = false;         // the popup was updated for this folder
    bool m_bPopupMade = false;          // the completer has made its popup
    std::atomic<bool> m_bPosted{false}; // batches wait to be taken
};

// The handling of EM_SETFILECOMPLETION by a window whose widget is w: stores
// 0 or the code of the failure in *reinterpret_cast<DWORD*>(lParam).
void AfxSetFileCompletion(QWidget* w, WPARAM wParam, LPARAM lParam);

// For automation: the line edit of a control that completes file names (an
// edit control, or the label editor open in a list), or null.
QLineEdit* AfxFindCompletingEdit(QWidget* pControl);
