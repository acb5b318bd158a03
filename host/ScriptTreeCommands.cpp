/*
 * Expands, selects and ticks tree items and checks their states and children, addressing an item
 * by control ID and text path. Steps that act go through WaitForItem first and then act once.
 * Steps that expect copy their arguments and read the tree again on each try inside PollScript.
 * kStateWords serves both ways: from word to bit before the poll, and from bit back to word for
 * the failure text. CheckSelect and CheckExpectTreeState judge a line's arguments without touching
 * the dialog.
 */
#include "ScriptTreeCommands.h"

#include <framework/AutoExpect.h>
#include <framework/Automation.h>

namespace {

// State images of a tree with check boxes: 1 unchecked, 2 checked.
const UINT kStateImageMask = 0xF000;
const UINT kStateChecked = 0x2000;

std::string Item(int nID, const std::string& path) {
    return AfxControlSubject(nID) + " item \"" + path + "\"";
}

// The control has to be there before its items can be looked for; the wait for the item then gets
// the script's full timeout.
CAutoResult WaitForItem(CScriptContext& ctx, int nID, const std::string& path) {
    CAutoResult r = WaitForControl(ctx, nID);
    return r ? ctx.am.WaitForTreeItem(nID, path, ctx.nTimeoutMs) : r;
}

// The paths are handled in the order given, each waited for just before its own change, so an item
// may appear as a result of the one before. The first failure ends the step, and items already
// changed stay changed.
CAutoResult PickAll(CScriptContext& ctx, const CScriptLine& line, bool bChecked) {
    const int nID = ScriptInt(line.args[0]);
    for (std::size_t i = 1; i < line.args.size(); ++i) {
        const std::string& path = line.args[i].text;
        CAutoResult r = WaitForItem(ctx, nID, path);
        if (r)
            r = ctx.am.CheckTreeItem(nID, path, bChecked);
        if (!r)
            return r;
    }
    return CAutoResult::Ok();
}

CAutoResult ExpectPicked(CScriptContext& ctx, int nID, const std::string& path, bool bWant) {
    return PollScript(ctx, [&ctx, nID, path, bWant]() -> CAutoResult {
        CAutoValue<UINT> state = ctx.am.GetTreeItemState(nID, path);
        if (!state)
            return state;
        // Without this test an item that has no check box would pass as not picked.
        if ((state.value & kStateImageMask) == 0)
            return CAutoResult::Fail(Item(nID, path) + " has no check box");
        // State image 2 alone counts as picked: 0x2000 is, 0x1000 is not, and neither is any
        // higher index.
        const bool bChecked = (state.value & kStateImageMask) == kStateChecked;
        return AfxExpectState(Item(nID, path), CAutoValue<bool>(bChecked), bWant, "picked",
                              "not picked");
    });
}

// A word holds when the item's nBit is set and bSet is true, or when it is clear and bSet is
// false.
struct CStateWord {
    const char* pszWord;
    UINT nBit;
    bool bSet;
};
// Each bit needs a row for both of its values, because ExpectTreeState looks up the opposite word
// to say what it found.
const CStateWord kStateWords[] = {
    {"bold", TVIS_BOLD, true},         {"normal", TVIS_BOLD, false},
    {"expanded", TVIS_EXPANDED, true}, {"collapsed", TVIS_EXPANDED, false},
    {"selected", TVIS_SELECTED, true}, {"unselected", TVIS_SELECTED, false},
};

// The result points into the static table, so callers may keep it for the length of a poll; null
// means an unknown word.
const CStateWord* FindStateWord(const std::string& word) {
    for (const CStateWord& w : kStateWords)
        if (word == w.pszWord)
            return &w;
    return nullptr;
}

// Each text gets its own quotes, so a single empty text shows as "" and "nothing" is left for an
// empty list.
std::string Joined(const std::vector<std::string>& texts) {
    std::string s;
    for (const std::string& t : texts)
        s += (s.empty() ? "\"" : " \"") + t + "\"";
    return s.empty() ? "nothing" : s;
}

} // namespace

CAutoResult RunExpandTreeItem(CScriptContext& ctx, const CScriptLine& line) {
    const int nID = ScriptInt(line.args[0]);
    const std::string& path = line.args[1].text;
    CAutoResult r = WaitForItem(ctx, nID, path);
    return r ? ctx.am.ExpandTreeItem(nID, path) : r;
}

CAutoResult RunPickTreeItems(CScriptContext& ctx, const CScriptLine& line) {
    return PickAll(ctx, line, true);
}

CAutoResult RunUnpickTreeItems(CScriptContext& ctx, const CScriptLine& line) {
    return PickAll(ctx, line, false);
}

CAutoResult ExpectTreeItemPicked(CScriptContext& ctx, int nID,
                                 const std::vector<CScriptArg>& args) {
    return ExpectPicked(ctx, nID, args[0].text, true);
}

CAutoResult ExpectTreeItemUnpicked(CScriptContext& ctx, int nID,
                                   const std::vector<CScriptArg>& args) {
    return ExpectPicked(ctx, nID, args[0].text, false);
}

CAutoResult ExpectTreeItemChildren(CScriptContext& ctx, int nID,
                                   const std::vector<CScriptArg>& args) {
    const std::string parent = args[0].text;
    std::vector<std::string> want;
    // The first argument is the parent, so the children start at index 1; with none given, the
    // parent is expected to have no children.
    for (std::size_t i = 1; i < args.size(); ++i)
        want.push_back(args[i].text);
    return PollScript(ctx, [&ctx, nID, parent, want]() -> CAutoResult {
        // The tree's own children, so that a text holding "/" stays one child.
        CAutoValue<std::vector<std::string>> children = ctx.am.GetTreeChildren(nID, parent);
        if (!children)
            return children;
        // The order, the number and repeated texts all count: "A" "B" does not match "B" "A".
        if (children.value != want)
            return AfxExpectFailure(Item(nID, parent), "children " + Joined(want),
                                    Joined(children.value));
        return CAutoResult::Ok();
    });
}

// Sorts the arguments after the ID into quoted paths and bare numbers, then refuses a mixture.
// Only the form is checked, not whether the items exist.
bool CheckSelect(const CScriptLine& line, std::string& error) {
    bool bQuoted = false, bNumbers = false;
    for (std::size_t i = 1; i < line.args.size(); ++i) {
        long long n = 0;
        // Quotes are tested first, so a quoted "12" is a path and a bare 12 an item number.
        if (line.args[i].bQuoted)
            bQuoted = true;
        else if (ParseScriptNumber(line.args[i].text, n))
            bNumbers = true;
        else {
            error =
                "select takes item numbers or one \"tree path\", not \"" + line.args[i].text + "\"";
            return false;
        }
    }
    // Size 2 is the ID and one path. With ID 5, the arguments 5 "A/B" pass, while 5 "A/B" "C" and
    // 5 "A/B" 3 are refused; 5 3 4 has no quotes and passes.
    if (bQuoted && (bNumbers || line.args.size() != 2)) {
        error = "select takes item numbers or one \"tree path\", not both";
        return false;
    }
    return true;
}

CAutoResult RunSelectTreeItem(CScriptContext& ctx, const CScriptLine& line) {
    const int nID = ScriptInt(line.args[0]);
    const std::string& path = line.args[1].text;
    // The item may still be on its way (added by the step before).
    CAutoResult r = WaitForItem(ctx, nID, path);
    return r ? ctx.am.SelectTreeItem(nID, path) : r;
}

// ExpectTreeState uses the looked-up words without a null test, so each of them must have passed
// here. A known word in quotes is refused too.
bool CheckExpectTreeState(const std::vector<CScriptArg>& args, std::string& error) {
    if (args.size() < 2) {
        error = "expect ID state \"path\" needs a state (bold, normal, expanded, collapsed, "
                "selected, unselected)";
        return false;
    }
    for (std::size_t i = 1; i < args.size(); ++i)
        if (args[i].bQuoted || FindStateWord(args[i].text) == nullptr) {
            error = "unknown tree item state \"" + args[i].text +
                    "\" (bold, normal, expanded, collapsed, selected, unselected)";
            return false;
        }
    return true;
}

CAutoResult ExpectTreeState(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args) {
    const std::string path = args[0].text;
    std::vector<const CStateWord*> words;
    // The words are looked up once, before the poll, as they do not change between tries.
    for (std::size_t i = 1; i < args.size(); ++i)
        words.push_back(FindStateWord(args[i].text));
    return PollScript(ctx, [&ctx, nID, path, words]() -> CAutoResult {
        // One reading serves all the words, so "bold expanded" needs both bits set at the same
        // moment. The first word that does not hold is the one reported.
        CAutoValue<UINT> state = ctx.am.GetTreeItemState(nID, path);
        if (!state)
            return state;
        for (const CStateWord* w : words) {
            const bool bSet = (state.value & w->nBit) != 0;
            if (bSet != w->bSet) {
                const CStateWord* found = nullptr;
                // Finds the row for the same bit with the value actually read: if "bold" was
                // wanted and TVIS_BOLD is clear, the row is "normal".
                for (const CStateWord& other : kStateWords)
                    if (other.nBit == w->nBit && other.bSet == bSet)
                        found = &other;
                return AfxExpectFailure(Item(nID, path), w->pszWord,
                                        found ? found->pszWord : "another state");
            }
        }
        return CAutoResult::Ok();
    });
}
