/*
 * Keeps the tree as numbered nodes: an item carries its node's number in lParam, and m_nodes maps
 * that number to the path and the reading state. Opening a folder queues it with the reader, whose
 * thread posts kMsgFolderRead; OnFolderRead takes the results, and Fill inserts the items, with
 * kMsgFillMore posted while some are left. A folder goes from kUnread through kReading and
 * kFilling to kRead, or straight from kReading to kRead on an error. Number 0 means no node: a
 * note's item, or an entry that is not shown.
 */
#include "ScanAreaBrowser.h"

#include "ScanAreaIcons.h"
#include "ScanAreaRoots.h"

#include <framework/Resources.h>
#include <task/TaskResource.h>

#include <set>

namespace {

constexpr UINT kMsgFolderRead = WM_APP + 0x31;
constexpr UINT kMsgFillMore = WM_APP + 0x32;

// The root already ends in a slash: "/" and "etc" give "/etc", while "/home" and "docs" give
// "/home/docs".
std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

} // namespace

BEGIN_MESSAGE_MAP(CScanAreaBrowser, CTarvoDlg)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_NOTIFY(TVN_ITEMEXPANDING, IDC_TASK_AREAS_TREE, &CScanAreaBrowser::OnItemExpanding)
ON_NOTIFY(TVN_SELCHANGED, IDC_TASK_AREAS_TREE, &CScanAreaBrowser::OnSelChanged)
ON_NOTIFY(TVN_DELETEITEM, IDC_TASK_AREAS_TREE, &CScanAreaBrowser::OnDeleteItem)
ON_BN_CLICKED(IDC_TASK_AREAS_HIDDEN, &CScanAreaBrowser::OnHiddenClicked)
ON_MESSAGE(kMsgFolderRead, &CScanAreaBrowser::OnFolderRead)
ON_MESSAGE(kMsgFillMore, &CScanAreaBrowser::OnFillMore)
END_MESSAGE_MAP()

CScanAreaBrowser::CScanAreaBrowser(std::vector<CScanAreaRoot> roots, CWnd* pParent)
    : CTarvoDlg(IDD_TASK_SCANAREAS, pParent), m_roots(std::move(roots)) {}

// Defined here because the header only declares CScanAreaRoot, and destroying the vector of roots
// needs the complete type.
CScanAreaBrowser::~CScanAreaBrowser() = default;

void CScanAreaBrowser::DoDataExchange(CDataExchange* pDX) {
    CTarvoDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TASK_AREAS_TREE, m_tree);
}

BOOL CScanAreaBrowser::OnInitDialog() {
    CTarvoDlg::OnInitDialog();
    // The callback runs on the reader's thread, so it gets a copy of the window handle and does
    // nothing but post; nodes and tree stay with the window's own thread.
    HWND hWnd = m_hWnd;
    m_pReader =
        std::make_unique<CScanAreaReader>([hWnd] { ::PostMessage(hWnd, kMsgFolderRead, 0, 0); });
    if (BuildScanAreaIcons(m_icons))
        m_tree.SetImageList(&m_icons, TVSIL_NORMAL);
    RECT rc{};
    GetClientRect(&rc);
    // From here on OnSize has a size to compare with; until then m_cxLast is 0 and it moves
    // nothing.
    m_cxLast = rc.right - rc.left;
    m_cyLast = rc.bottom - rc.top;

    HTREEITEM hHome = nullptr;
    for (const CScanAreaRoot& root : m_roots) {
        std::string text;
        int image = kIconMedia;
        switch (root.kind) {
        case CScanAreaRoot::EKind::kFileSystem:
            text = AfxLoadStringOrEmpty(IDS_TASK_AREAS_FILESYSTEM);
            image = kIconFileSystem;
            break;
        case CScanAreaRoot::EKind::kHome:
            text = AfxLoadStringOrEmpty(IDS_TASK_AREAS_HOME);
            image = kIconHome;
            break;
        case CScanAreaRoot::EKind::kMedia:
            text = root.label;
            break;
        }
        CNode node;
        node.path = root.path;
        node.bFolder = true;
        // The node must exist before its item, because InsertItem looks it up by number and stores
        // the item's handle in it.
        UINT_PTR id = AddNode(std::move(node));
        HTREEITEM h = InsertItem(id, TVI_ROOT, TVI_LAST, text.empty() ? root.path : text, image);
        if (root.kind == CScanAreaRoot::EKind::kHome)
            hHome = h;
    }
    // The home folder is where a user looks first.
    if (hHome != nullptr) {
        // Reading starts before the expansion so that the home folder already has its note as a
        // child. Should expanding call StartReading again, the state is no longer kUnread and
        // nothing is queued twice.
        StartReading(static_cast<UINT_PTR>(m_tree.GetItemData(hHome)));
        m_tree.Expand(hHome, TVE_EXPAND);
        m_tree.SelectItem(hHome);
    } else if (HTREEITEM hFirst = m_tree.GetRootItem()) {
        m_tree.SelectItem(hFirst);
    }
    return TRUE;
}

// Numbers start at 1 and are not given out again, so a late result for a folder that is gone
// cannot reach a newer node.
UINT_PTR CScanAreaBrowser::AddNode(CNode node) {
    UINT_PTR id = m_nNextNode++;
    m_nodes.emplace(id, std::move(node));
    return id;
}

// Null for 0 and for a node already erased. The pointer survives insertions into m_nodes, since an
// unordered_map does not move its elements, but not the erasing of the node itself.
CScanAreaBrowser::CNode* CScanAreaBrowser::Node(UINT_PTR nNode) {
    auto it = m_nodes.find(nNode);
    return it == m_nodes.end() ? nullptr : &it->second;
}

HTREEITEM CScanAreaBrowser::InsertItem(UINT_PTR nNode, HTREEITEM hParent, HTREEITEM hAfter,
                                       const std::string& text, int nImage) {
    CNode* node = Node(nNode);
    TVINSERTSTRUCT ins{};
    ins.hParent = hParent;
    ins.hInsertAfter = hAfter;
    ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    ins.item.pszText = const_cast<LPSTR>(text.c_str());
    ins.item.iImage = nImage;
    ins.item.iSelectedImage = nImage;
    ins.item.lParam = static_cast<LPARAM>(nNode);
    // A folder gets its button before anything is known of its contents, or the user could not
    // open it; UpdateButton corrects this later.
    ins.item.cChildren = node != nullptr && node->bFolder ? 1 : 0;
    if (node == nullptr) {
        // A note of the tree's own: no box, nothing to pick.
        ins.item.mask |= TVIF_STATE;
        // The state itself stays 0 from the zeroed structure, and state image 0 means none.
        ins.item.stateMask = TVIS_STATEIMAGEMASK;
    }
    HTREEITEM h = m_tree.InsertItem(&ins);
    if (node != nullptr)
        node->hItem = h;
    return h;
}

void CScanAreaBrowser::StartReading(UINT_PTR nNode) {
    CNode* folder = Node(nNode);
    // Each folder is queued at most once. One that could not be read is kRead too, so opening it
    // again does not try again.
    if (folder == nullptr || !folder->bFolder || folder->state != EState::kUnread)
        return;
    folder->state = EState::kReading;
    // The note stands first, where it is seen, and the entries follow it.
    folder->hNote = InsertItem(0, folder->hItem, TVI_FIRST,
                               AfxLoadStringOrEmpty(IDS_TASK_AREAS_READING), kIconFolder);
    m_pReader->Read(nNode, folder->path);
}

void CScanAreaBrowser::OnItemExpanding(NMHDR* pNotify, LRESULT* pResult) {
    const auto* nm = reinterpret_cast<const NMTREEVIEW*>(pNotify);
    if (nm->action == TVE_EXPAND)
        StartReading(static_cast<UINT_PTR>(nm->itemNew.lParam));
    *pResult = 0;
}

void CScanAreaBrowser::OnSelChanged(NMHDR* pNotify, LRESULT* pResult) {
    const auto* nm = reinterpret_cast<const NMTREEVIEW*>(pNotify);
    CNode* node = Node(static_cast<UINT_PTR>(nm->itemNew.lParam));
    // A note, or no selection at all, clears the path line.
    SetDlgItemText(IDC_TASK_AREAS_PATH, node != nullptr ? node->path.c_str() : "");
    *pResult = 0;
}

void CScanAreaBrowser::OnDeleteItem(NMHDR* pNotify, LRESULT* pResult) {
    const auto* nm = reinterpret_cast<const NMTREEVIEW*>(pNotify);
    // The tree sends this notification for each item that goes, including those below a deleted
    // folder, so the nodes follow their items. A note's number 0 erases nothing.
    m_nodes.erase(static_cast<UINT_PTR>(nm->itemOld.lParam));
    *pResult = 0;
}

LRESULT CScanAreaBrowser::OnFolderRead(WPARAM, LPARAM) {
    // The reader is gone once OnDestroy has run.
    if (!m_pReader)
        return 0;
    for (CScanAreaReader::CResult& result : m_pReader->Take()) {
        CNode* folder = Node(result.nFolder);
        if (folder == nullptr || folder->state != EState::kReading)
            continue; // hidden away meanwhile
        if (result.dwError != 0) {
            // The note stays and says why the folder shows nothing.
            m_tree.SetItemText(folder->hNote,
                               AfxLoadStringOrEmpty(IDS_TASK_AREAS_UNREADABLE).c_str());
            folder->state = EState::kRead;
            continue;
        }
        folder->entries = std::move(result.entries);
        // Runs parallel to entries: children[i] is the node of entries[i].
        folder->children.assign(folder->entries.size(), 0);
        folder->state = EState::kFilling;
        m_filling.push_back(result.nFolder);
    }
    // The flag keeps at most one kMsgFillMore in the queue, even when more folders arrive while
    // one is filling. If posting fails it stays false, so the next message can try again.
    if (Fill(kBatchSize) && !m_bFillPosted)
        m_bFillPosted = PostMessage(kMsgFillMore) != FALSE;
    return 0;
}

LRESULT CScanAreaBrowser::OnFillMore(WPARAM, LPARAM) {
    m_bFillPosted = false;
    if (Fill(kBatchSize))
        m_bFillPosted = PostMessage(kMsgFillMore) != FALSE;
    return 0;
}

bool CScanAreaBrowser::Shown(const CScanAreaReader::CEntry& entry) const {
    return m_bShowHidden || !entry.bHidden;
}

HTREEITEM CScanAreaBrowser::ShowEntry(CNode& folder, std::size_t i, HTREEITEM hAfter) {
    const CScanAreaReader::CEntry& entry = folder.entries[i];
    CNode child;
    child.path = Join(folder.path, entry.name);
    child.bFolder = entry.bFolder;
    child.bHidden = entry.bHidden;
    HTREEITEM hParent = folder.hItem;
    // Adding the child may rehash m_nodes, yet the folder reference stays valid.
    UINT_PTR id = AddNode(std::move(child));
    folder.children[i] = id;
    return InsertItem(id, hParent, hAfter != nullptr ? hAfter : TVI_FIRST, entry.name,
                      entry.bFolder ? kIconFolder : kIconFile);
}

// Spends one budget of n insertions over the waiting folders, in order of arrival. With n = 500, a
// folder of 1200 shown entries takes 500, 500 and 200; the 300 left in the third call go to the
// next folder. Entries that are not shown cost nothing.
bool CScanAreaBrowser::Fill(std::size_t n) {
    while (n > 0 && !m_filling.empty()) {
        CNode* folder = Node(m_filling.front());
        // The folder may have been deleted with a hidden parent while it waited.
        if (folder == nullptr || folder->state != EState::kFilling) {
            m_filling.pop_front();
            continue;
        }
        while (n > 0 && folder->nFilled < folder->entries.size()) {
            // This also counts entries that are not shown. ApplyHidden handles those below nFilled
            // and Fill the rest, so switching the check box during a fill neither loses an entry
            // nor inserts it twice.
            std::size_t i = folder->nFilled++;
            if (Shown(folder->entries[i])) {
                ShowEntry(*folder, i, TVI_LAST); // appending needs no search
                --n;
            }
        }
        if (folder->nFilled == folder->entries.size()) {
            FinishFolder(*folder);
            m_filling.pop_front();
        }
    }
    return !m_filling.empty();
}

void CScanAreaBrowser::FinishFolder(CNode& folder) {
    folder.state = EState::kRead;
    if (folder.hNote != nullptr) {
        HTREEITEM hNote = folder.hNote;
        folder.hNote = nullptr;
        m_tree.DeleteItem(hNote);
    }
    // This comes after the note's removal: the note is a child as well, and with it an empty
    // folder would keep its button.
    UpdateButton(folder);
}

void CScanAreaBrowser::UpdateButton(CNode& folder) {
    TVITEM tv{};
    tv.mask = TVIF_CHILDREN;
    tv.hItem = folder.hItem;
    tv.cChildren = m_tree.GetChildItem(folder.hItem) != nullptr ? 1 : 0;
    m_tree.SetItem(&tv);
}

void CScanAreaBrowser::OnHiddenClicked() {
    m_bShowHidden = IsDlgButtonChecked(IDC_TASK_AREAS_HIDDEN) == BST_CHECKED;
    // The numbers are gathered first because ApplyHidden adds and erases nodes, which must not
    // happen while m_nodes is being walked. Each is looked up again below, since an earlier step
    // may have removed it together with its hidden parent.
    std::vector<UINT_PTR> folders;
    for (const auto& [id, node] : m_nodes) {
        if (node.bFolder && node.nFilled > 0)
            folders.push_back(id);
    }
    for (UINT_PTR id : folders) {
        if (CNode* folder = Node(id))
            ApplyHidden(*folder);
    }
}

// Walks the entries in sorted order and keeps the last item on show in hPrevious, so that a
// returning entry lands in its place. With folder ".a", folder "b" and file ".c", of which only
// "b" is shown, ".a" goes first, "b" becomes hPrevious and ".c" goes after it.
void CScanAreaBrowser::ApplyHidden(CNode& folder) {
    HTREEITEM hPrevious = nullptr;
    for (std::size_t i = 0; i < folder.nFilled; ++i) {
        const CScanAreaReader::CEntry& entry = folder.entries[i];
        UINT_PTR child = folder.children[i];
        if (Shown(entry) && child == 0) {
            hPrevious = ShowEntry(folder, i, hPrevious);
        } else if (!Shown(entry) && child != 0) {
            // Cleared before the deletion, which erases the child's node through OnDeleteItem; the
            // 0 lets the entry be shown again later.
            folder.children[i] = 0;
            CNode* node = Node(child);
            if (node != nullptr)
                m_tree.DeleteItem(node->hItem); // its nodes go with their items
        } else if (child != 0) {
            CNode* node = Node(child);
            hPrevious = node != nullptr ? node->hItem : hPrevious;
        }
    }
    // While the folder is still filling, its note is there and FinishFolder will set the button.
    if (folder.state == EState::kRead)
        UpdateButton(folder);
}

// Goes through hItem and its later siblings, each followed by what lies below it, so a folder
// comes before its contents. Notes have no node and are passed over. A checked folder does not
// stand in for checked items inside it: both are listed.
void CScanAreaBrowser::CollectChecked(HTREEITEM hItem, std::vector<std::string>& paths) const {
    for (HTREEITEM h = hItem; h != nullptr; h = m_tree.GetNextSiblingItem(h)) {
        auto it = m_nodes.find(static_cast<UINT_PTR>(m_tree.GetItemData(h)));
        if (it != m_nodes.end() && m_tree.GetCheck(h))
            paths.push_back(it->second.path);
        CollectChecked(m_tree.GetChildItem(h), paths);
    }
}

void CScanAreaBrowser::OnOK() {
    std::vector<std::string> paths;
    CollectChecked(m_tree.GetRootItem(), paths);
    // A folder reached both from "/" and as a root of its own counts once.
    std::set<std::string> seen;
    m_picked.clear();
    for (std::string& path : paths) {
        // The set takes its own copy of the path before the string is moved away.
        if (seen.insert(path).second)
            m_picked.push_back(std::move(path));
    }
    CTarvoDlg::OnOK();
}

void CScanAreaBrowser::OnSize(UINT nType, int cx, int cy) {
    CTarvoDlg::OnSize(nType, cx, cy);
    if (m_cxLast == 0 || m_tree.m_hWnd == nullptr)
        return;
    // The differences are against the last size seen: going from 400 to 460 wide gives dx = 60.
    int dx = cx - m_cxLast;
    int dy = cy - m_cyLast;
    if (dx != 0 || dy != 0) {
        MoveResizeDlgItem(IDC_TASK_AREAS_TREE, 0, 0, dx, dy, FALSE);
        MoveResizeDlgItem(IDC_TASK_AREAS_PATH, 0, dy, dx, 0, FALSE);
        MoveResizeDlgItem(IDC_TASK_AREAS_HIDDEN, 0, dy, 0, 0, FALSE);
        MoveResizeDlgItem(IDOK, dx, dy, 0, 0, FALSE);
        MoveResizeDlgItem(IDCANCEL, dx, dy, 0, 0, FALSE);
        Invalidate();
    }
    m_cxLast = cx;
    m_cyLast = cy;
}

void CScanAreaBrowser::OnDestroy() {
    // The reader ends before the window it posts to.
    m_pReader.reset();
    // With nothing waiting, a kMsgFillMore handled after this inserts nothing and posts no other.
    m_filling.clear();
    CTarvoDlg::OnDestroy();
}
