// CScanAreaBrowser: the dialog of tskBrowseForScanAreas.
//
// A tree of the file system with a check box on every folder and file. A
// folder is read when the user first opens it (TVN_ITEMEXPANDING), on the
// reader's thread; meanwhile it shows one item "Reading...". Its entries are
// then inserted a batch at a time, one batch per turn of the event loop, so
// the dialog answers while a large folder fills. A folder that cannot be read
// says so in an item of its own; one that turns out empty loses its button.
// Hidden entries (names that start with ".") are in the tree only while the
// check box below it is checked; hiding them again takes their checks away.
// The home folder is opened at the start. OK collects the checked items in
// tree order.
#pragma once

#include "ScanAreaReader.h"

#include <framework/ImageList.h>
#include <framework/TreeCtrl.h>
#include <ui/TarvoDlg.h>

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct CScanAreaRoot;

class CScanAreaBrowser : public CTarvoDlg {
public:
    // The roots to show (ScanAreaRoots.h) and the dialog's owner.
    CScanAreaBrowser(std::vector<CScanAreaRoot> roots, CWnd* pParent);
    ~CScanAreaBrowser() override;

    // After OK: the paths of the checked items in tree order, each once.
    const std::vector<std::string>& Picked() const { return m_picked; }

    // Entries inserted per turn of the event loop.
    static constexpr std::size_t kBatchSize = 500;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    void OnItemExpanding(NMHDR* pNotify, LRESULT* pResult);
    void OnSelChanged(NMHDR* pNotify, LRESULT* pResult);
    void OnDeleteItem(NMHDR* pNotify, LRESULT* pResult);
    void OnHiddenClicked();
    LRESULT OnFolderRead(WPARAM wParam, LPARAM lParam);
    LRESULT OnFillMore(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    enum class EState { kUnread, kReading, kFilling, kRead };
    struct CNode {
        std::string path;
        bool bFolder = false;
        bool bHidden = false;
        EState state = EState::kUnread;
        HTREEITEM hItem = nullptr;
        HTREEITEM hNote = nullptr;                    // "Reading..." or "cannot be read"
        std::vector<CScanAreaReader::CEntry> entries; // the folder's, sorted
        std::vector<UINT_PTR> children;               // per entry: its node, 0 while not shown
        std::size_t nFilled = 0;                      // entries dealt with so far
    };

    UINT_PTR AddNode(CNode node);
    HTREEITEM InsertItem(UINT_PTR nNode, HTREEITEM hParent, HTREEITEM hAfter,
                         const std::string& text, int nImage);
    void StartReading(UINT_PTR nNode);
    // Inserts entry i of the folder after hAfter (null: first); its item.
    HTREEITEM ShowEntry(CNode& folder, std::size_t i, HTREEITEM hAfter);
    bool Shown(const CScanAreaReader::CEntry& entry) const;
    // Inserts at most n entries of the folders waiting; true when some wait.
    bool Fill(std::size_t n);
    void FinishFolder(CNode& folder);
    // Shows or takes away the hidden entries of one folder.
    void ApplyHidden(CNode& folder);
    void UpdateButton(CNode& folder);
    void CollectChecked(HTREEITEM hItem, std::vector<std::string>& paths) const;
    CNode* Node(UINT_PTR nNode);

    std::vector<CScanAreaRoot> m_roots;
    CTreeCtrl m_tree;
    CImageList m_icons;
    std::unique_ptr<CScanAreaReader> m_pReader;
    std::unordered_map<UINT_PTR, CNode> m_nodes;
    UINT_PTR m_nNextNode = 1;
    std::deque<UINT_PTR> m_filling;
    bool m_bFillPosted = false;
    bool m_bShowHidden = false;
    std::vector<std::string> m_picked;
    int m_cxLast = 0;
    int m_cyLast = 0;
};
