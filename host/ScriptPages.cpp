/*
 * Finds and checks dialog pages by the template they were made from, and reads control items,
 * language strings and the help topic. A tree item leads to its page through its item data, a
 * window pointer that PageTemplate turns into a template number. SelectPageByTemplate searches the
 * tree for that number, builds a text path and hands it to SelectTreeItem, while ExpectShownPage
 * starts from the selected item. Both touch the tree inside PollScript lambdas, where
 * ActivePageTree belongs.
 */
#include "ScriptPages.h"

#include <framework/AutoExpect.h>
#include <framework/Automation.h>
#include <framework/Dialog.h>
#include <framework/TreeCtrl.h>
#include <ui/HelpWindow.h>
#include <ui/kivUInt.h>
#include <win32/ResourceModule.h>

#include <cstdio>
#include <memory>

namespace {

// The page tree of the active dialog; runs on the UI thread.
CTreeCtrl* ActivePageTree(CScriptContext& ctx, std::string& why) {
    // The zero timeout makes this a single look; the waiting is left to the poll around the
    // caller.
    CAutoValue<HWND> dlg = ctx.am.WaitForDialog(0, 0);
    if (!dlg) {
        why = "no dialog is open";
        return nullptr;
    }
    CWnd* pDlg = CWnd::FromHandle(dlg.value);
    CWnd* pTree = pDlg ? pDlg->GetDlgItem(kPageTreeID) : nullptr;
    // The cast gives null for a missing control as well as for one of another class, so one test
    // covers both.
    auto* pTreeCtrl = dynamic_cast<CTreeCtrl*>(pTree);
    if (pTreeCtrl == nullptr)
        why = "the active dialog has no page tree (control 1023)";
    return pTreeCtrl;
}

// The template a tree item's page was made from (the item's data is the
// page, a dialog of the framework); 0 for none.
int PageTemplate(const CTreeCtrl& tree, HTREEITEM hItem) {
    // The data must be 0 or a CWnd pointer to a window object that still exists: the first cast
    // checks nothing, only the second does. Data 0 passes through both as null and gives template
    // 0.
    auto* pWnd = reinterpret_cast<CWnd*>(tree.GetItemData(hItem));
    auto* pPage = dynamic_cast<CDialog*>(pWnd);
    return pPage ? static_cast<int>(pPage->m_nIDTemplate) : 0;
}

// The "/"-joined path of the item whose page has that template, depth first.
bool FindPagePath(const CTreeCtrl& tree, HTREEITEM hItem, const std::string& prefix,
                  int nTemplateID, std::string& path) {
    // The loop takes the siblings and the recursion the children, a parent before its children. An
    // item "A" with a child "B" is tried as "A", then with the prefix "A/" as "A/B". The path is
    // written only on a match.
    for (; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
        const std::string here = prefix + tree.GetItemText(hItem);
        if (PageTemplate(tree, hItem) == nTemplateID) {
            path = here;
            return true;
        }
        if (FindPagePath(tree, tree.GetChildItem(hItem), here + "/", nTemplateID, path))
            return true;
    }
    return false;
}

} // namespace

CAutoResult SelectPageByTemplate(CScriptContext& ctx, int nTemplateID) {
    // The lambda captures by value, so the shared string is what carries the path out of the poll.
    auto path = std::make_shared<std::string>();
    CAutoResult found = PollScript(ctx, [&ctx, nTemplateID, path]() -> CAutoResult {
        std::string why;
        CTreeCtrl* pTree = ActivePageTree(ctx, why);
        if (pTree == nullptr)
            return CAutoResult::Fail(why);
        // The dialog makes all its pages when it opens: a page missing now
        // never comes.
        if (!FindPagePath(*pTree, pTree->GetRootItem(), "", nTemplateID, *path))
            return CAutoResult::Never("no page of template " + std::to_string(nTemplateID) +
                                      " in the page tree");
        return CAutoResult::Ok();
    });
    if (!found)
        return found;
    // The path is filled in by now, and the selection is made once, outside the poll.
    return ctx.am.SelectTreeItem(kPageTreeID, *path);
}

CAutoResult ExpectShownPage(CScriptContext& ctx, int nTemplateID) {
    return PollScript(ctx, [&ctx, nTemplateID]() -> CAutoResult {
        std::string why;
        CTreeCtrl* pTree = ActivePageTree(ctx, why);
        if (pTree == nullptr)
            return CAutoResult::Fail(why);
        HTREEITEM hSel = pTree->GetSelectedItem();
        const int shown = hSel ? PageTemplate(*pTree, hSel) : 0;
        auto* pPage =
            hSel ? dynamic_cast<CDialog*>(reinterpret_cast<CWnd*>(pTree->GetItemData(hSel)))
                 : nullptr;
        const bool visible = pPage != nullptr && pPage->IsWindowVisible();
        // Both tests are needed: the selected item may have the right template while its page is
        // still hidden. A hidden page is reported as no page shown, whatever its template.
        if (shown != nTemplateID || !visible)
            return AfxExpectFailure("", "page " + std::to_string(nTemplateID),
                                    visible ? "page " + std::to_string(shown)
                                            : std::string("no page shown"));
        return CAutoResult::Ok();
    });
}

// The control is tried as a tree first. If that fails, the error is dropped and the control is
// read as a list, so the error a caller sees is the list's.
CAutoValue<std::vector<std::string>> ReadControlItems(CScriptContext& ctx, int nID) {
    CAutoValue<std::vector<std::string>> tree = ctx.am.GetTreeItems(nID);
    if (tree)
        return tree;
    CAutoValue<int> count = ctx.am.GetItemCount(nID);
    // The error is wrapped again because the two results hold different value types.
    if (!count)
        return CAutoValue<std::vector<std::string>>(CAutoResult(count));
    std::vector<std::string> texts;
    for (int i = 0; i < count.value; ++i) {
        CAutoValue<std::string> t = ctx.am.GetItemText(nID, i, 0);
        if (!t)
            return CAutoValue<std::vector<std::string>>(CAutoResult(t));
        texts.push_back(t.value);
    }
    return CAutoValue<std::vector<std::string>>(texts);
}

std::string LoadLanguageString(unsigned nStringID) {
    // The zeroed buffer makes a missing string come out empty; a text longer than 1023 characters
    // is cut.
    char text[1024] = {};
    LoadStringA(usiGetLang(), nStringID, text, sizeof text);
    return text;
}

CAutoResult ExpectHelpTopic(CScriptContext& ctx, unsigned nTopic) {
    return PollScript(ctx, [nTopic]() -> CAutoResult {
        const unsigned shown = ui::HelpWindowTopic();
        if (shown != nTopic) {
            // "0x", eight hex digits and the terminator need 11 characters, so 16 hold any 32-bit
            // topic.
            char want[16], found[16];
            std::snprintf(want, sizeof want, "0x%X", nTopic);
            std::snprintf(found, sizeof found, "0x%X", shown);
            // A shown topic of 0 is worded as no help window.
            return AfxExpectFailure("", std::string("help topic ") + want,
                                    shown ? std::string("topic ") + found
                                          : std::string("no help window"));
        }
        return CAutoResult::Ok();
    });
}
