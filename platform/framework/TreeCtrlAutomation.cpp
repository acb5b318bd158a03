// Automation of the tree: items by the path of their texts ("#n" for the
// n-th item of a level), read and acted on as a person would.
#include "TreeCtrlImpl.h"

#include "ItemInput.h"
#include "TreeCtrlWidget.h"

#include <framework/Wnd.h>
#include <win32/NumberText.h>

#include <QtWidgets/QTreeWidget>

#include <functional>

namespace {

// "#n" in an automation path: decimal digits alone.
constexpr numtext::SNumberRule kIndexRule{{}, false, false, false};

} // namespace

// Climbs from the item to its top-level ancestor and puts each text in front: a leaf "C" under "B"
// under "A" gives "A/B/C". The loop ends because Find returns null for the missing parent of a
// top-level item.
std::string CTreeCtrlImpl::PathOf(const Item* pItem) const {
    std::string path;
    for (const Item* p = pItem; p != nullptr; p = Find(p->pItem->parent())) {
        path = path.empty() ? p->text : p->text + "/" + path;
    }
    return path;
}

// Counts parents before their children, collapsed branches included. With A holding B and C,
// followed by D, the numbers 0 to 3 give A, B, C and D. This is the order in which
// AutoGetTreeItems lists its paths, so the two must change together. A negative or too large n
// gives null.
CTreeCtrlImpl::Item* CTreeCtrlImpl::NthPreorder(int n) const {
    Item* found = nullptr;
    int i = 0;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* qi) {
        // Stops the remaining calls once the item is found, since returning from one level does
        // not end the loops above it.
        if (found != nullptr) {
            return;
        }
        if (i++ == n) {
            found = Find(qi);
            return;
        }
        for (int c = 0; c < qi->childCount(); ++c) {
            walk(qi->child(c));
        }
    };
    for (int t = 0; t < m_pTree->topLevelItemCount(); ++t) {
        walk(m_pTree->topLevelItem(t));
    }
    return found;
}

// Goes down one level for each segment: "Root/#1" takes the item "Root" and then its second child.
// On failure it returns null and fills error with the whole path and the control's id.
CTreeCtrlImpl::Item* CTreeCtrlImpl::FindPath(const std::string& path, std::string& error) const {
    // Segments are item texts, or "#n" for the n-th (from 0) item of a level.
    QTreeWidgetItem* cur = nullptr;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        std::string seg =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        int n = cur != nullptr ? cur->childCount() : m_pTree->topLevelItemCount();
        auto at = [&](int i) { return cur != nullptr ? cur->child(i) : m_pTree->topLevelItem(i); };
        QTreeWidgetItem* next = nullptr;
        // An empty segment must start at 0, because substr throws when the start lies beyond the
        // end.
        const std::string_view digits = std::string_view(seg).substr(seg.empty() ? 0 : 1);
        const numtext::SNumberText index = numtext::ReadNumber(digits, kIndexRule);
        // A lone "#", or one followed by anything but digits, is compared as ordinary text.
        if (seg.size() > 1 && seg[0] == '#' && index.IsWhole(digits)) {
            // The comparison is made before the cast to int, so a large number cannot turn into a
            // valid index. An index out of range fails; it is not tried as a text.
            next = index.magnitude < static_cast<unsigned>(n)
                       ? at(static_cast<int>(index.magnitude))
                       : nullptr;
        } else {
            // Texts must match exactly, including case. Among siblings with equal texts the first
            // wins; the others can be reached by "#n".
            for (int i = 0; i < n && next == nullptr; ++i) {
                Item* it = Find(at(i));
                if (it != nullptr && it->text == seg) {
                    next = at(i);
                }
            }
        }
        if (next == nullptr) {
            error = "tree item \"" + path + "\" not found in control " +
                    std::to_string(GetDlgCtrlID(m_hWnd));
            return nullptr;
        }
        cur = next;
        // No further slash means that this was the last segment.
        if (slash == std::string::npos) {
            return Find(cur);
        }
        start = slash + 1;
    }
}

CAutoResult CTreeCtrlImpl::AutoGetItemCount(int& count) const {
    // Counts the records of all levels, whether or not their parents are expanded.
    count = static_cast<int>(m_items.size());
    return CAutoResult::Ok();
}

CAutoResult CTreeCtrlImpl::AutoGetItemText(int item, int subItem, std::string& text) const {
    Item* pItem = NthPreorder(item);
    // The tree has one column, so a subItem other than 0 is refused with the same message as a
    // missing item.
    if (pItem == nullptr || subItem != 0) {
        return CAutoResult::Fail("control " + std::to_string(GetDlgCtrlID(m_hWnd)) +
                                 " has no item " + std::to_string(item));
    }
    text = pItem->text;
    return CAutoResult::Ok();
}

CAutoResult CTreeCtrlImpl::AutoGetTreeItems(std::vector<std::string>& paths) const {
    paths.clear();
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* qi) {
        if (Item* it = Find(qi)) {
            paths.push_back(PathOf(it));
        }
        for (int c = 0; c < qi->childCount(); ++c) {
            walk(qi->child(c));
        }
    };
    for (int t = 0; t < m_pTree->topLevelItemCount(); ++t) {
        walk(m_pTree->topLevelItem(t));
    }
    return CAutoResult::Ok();
}

// Selects by a simulated click rather than by Select, so the selection takes the same way as a
// user's. The item must therefore be visible first.
CAutoResult CTreeCtrlImpl::AutoSelectTreeItem(const std::string& path) {
    std::string error;
    Item* pItem = FindPath(path, error);
    if (pItem == nullptr) {
        return CAutoResult::Fail(error);
    }
    // Kept by value because handlers that run during the click may delete the item, after which
    // pItem must not be used.
    std::uintptr_t id = pItem->id;
    EnsureVisible(Handle(pItem));
    QRect r = m_pTree->visualItemRect(pItem->pItem);
    // Qt gives an invalid rectangle for an item that is not laid out, for example below a
    // collapsed parent, and then there is no point to click.
    if (!r.isValid()) {
        return CAutoResult::Fail("tree item \"" + path + "\" cannot be shown");
    }
    itemctl::SendClick(m_pTree->viewport(), r.center(), Qt::NoModifier, false);
    // The click can be processed and still leave another item selected, so success is judged by
    // the selection itself.
    if (m_selected != id) {
        return CAutoResult::Fail("tree item \"" + path + "\" was not selected by the click");
    }
    return CAutoResult::Ok();
}

CAutoResult CTreeCtrlImpl::AutoGetSelectedTreeItem(std::string& path) const {
    Item* pSel = Find(reinterpret_cast<HTREEITEM>(m_selected));
    // Having no selection is not an error: the path is then empty and the result is Ok.
    path = pSel != nullptr ? PathOf(pSel) : std::string();
    return CAutoResult::Ok();
}

CAutoResult CTreeCtrlImpl::AutoGetTreeItemState(const std::string& path, UINT& state) const {
    std::string error;
    Item* pItem = FindPath(path, error);
    if (pItem == nullptr) {
        return CAutoResult::Fail(error);
    }
    state = GetState(*pItem);
    return CAutoResult::Ok();
}

CAutoResult CTreeCtrlImpl::AutoExpandTreeItem(const std::string& path, bool bExpand) {
    std::string error;
    Item* pItem = FindPath(path, error);
    if (pItem == nullptr) {
        return CAutoResult::Fail(error);
    }
    // Refused for an item without an expand button, since a user would have nothing to click
    // there.
    if (!HasChildButton(*pItem)) {
        return CAutoResult::Fail("tree item \"" + path + "\" has no children to show");
    }
    pItem->pItem->setExpanded(bExpand); // the state follows through the signal
    return CAutoResult::Ok();
}

CAutoResult CTreeCtrlImpl::AutoGetTreeChildren(const std::string& path,
                                               std::vector<std::string>& texts) const {
    std::string error;
    Item* pItem = FindPath(path, error);
    if (pItem == nullptr) {
        return CAutoResult::Fail(error);
    }
    // Cleared only after the path was found, so a failed call leaves the caller's list as it was.
    // Only direct children are listed.
    texts.clear();
    for (int c = 0; c < pItem->pItem->childCount(); ++c) {
        if (Item* child = Find(pItem->pItem->child(c))) {
            texts.push_back(child->text);
        }
    }
    return CAutoResult::Ok();
}
