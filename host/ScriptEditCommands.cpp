/*
 * Edits a list item's label and takes completion proposals, one script step at a time. The begin
 * step selects the item, presses F2 and waits for the editor; the typing and key steps wait for an
 * open editor before they act, so one must have been opened first. The completion step and the
 * checks poll what the dialog shows, and their failures name both the wanted and the found state.
 */
#include "ScriptEditCommands.h"

#include <framework/AutoExpect.h>
#include <framework/Automation.h>

#include <algorithm>

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string s;
    for (const std::string& t : texts)
        s += (s.empty() ? "" : " ") + Quoted(t);
    return s.empty() ? "none" : s;
}

// Waits until list nID has a label editor open (bWant) or none.
CAutoResult WaitForEditor(CScriptContext& ctx, int nID, bool bWant) {
    return PollScript(ctx, [&ctx, nID, bWant] {
        return AfxExpectState(AfxControlSubject(nID), ctx.am.IsEditingLabel(nID), bWant,
                              "a label being edited", "no label being edited");
    });
}

// Selects item nItem alone, unless it already is: a click on the sole
// selected item would start a second edit a moment later.
CAutoResult SelectOnly(CScriptContext& ctx, int nID, int nItem) {
    CAutoValue<int> count = ctx.am.GetItemCount(nID);
    if (!count)
        return count;
    // Items count from 0: with 3 items, 0 to 2 pass and 3 fails. The count is read once, without
    // polling, so the item must already be there.
    if (nItem < 0 || nItem >= count.value)
        return CAutoResult::Fail(AfxControlSubject(nID) + " has no item " + std::to_string(nItem) +
                                 " (" + std::to_string(count.value) + " items)");
    bool bAlone = true;
    for (int i = 0; i < count.value && bAlone; ++i) {
        CAutoValue<UINT> state = ctx.am.GetItemState(nID, i);
        if (!state)
            return state;
        // The wanted item must have both the selection and the focus, every other item neither.
        // With nItem 1 of 3, a focus left on item 0 ends the loop at once and item 1 is selected
        // anew.
        const UINT want = i == nItem ? (LVIS_SELECTED | LVIS_FOCUSED) : 0;
        bAlone = (state.value & (LVIS_SELECTED | LVIS_FOCUSED)) == want;
    }
    return bAlone ? CAutoResult::Ok() : ctx.am.SelectListItems(nID, {nItem});
}

CAutoResult BeginLabel(CScriptContext& ctx, int nID, int nItem) {
    CAutoResult r = WaitForControl(ctx, nID);
    // Each step runs only if the one before it succeeded, so F2 is not pressed after a failed
    // selection and the first failure is the one reported.
    if (r)
        r = SelectOnly(ctx, nID, nItem);
    if (r)
        r = ctx.am.PressKey(nID, VK_F2);
    return r ? WaitForEditor(ctx, nID, true) : r;
}

} // namespace

bool CheckLabel(const CScriptLine& line, std::string& error) {
    const CScriptArg& what = line.args[1];
    const bool bNumber = line.args.size() > 2;
    // Quoted text is tested first, so a quoted "begin" or "enter" counts as text to type and not
    // as a keyword.
    if (what.bQuoted || what.text == "enter" || what.text == "escape") {
        if (!bNumber)
            return true;
        error = "only \"label ID begin N\" takes an item number";
        return false;
    }
    if (what.text == "begin") {
        if (bNumber)
            return true;
        error = "label ID begin needs the item number";
        return false;
    }
    error = "label takes begin N, a \"quoted text\", enter or escape, not \"" + what.text + "\"";
    return false;
}

CAutoResult RunLabel(CScriptContext& ctx, const CScriptLine& line) {
    const int nID = ScriptInt(line.args[0]);
    const CScriptArg& what = line.args[1];
    // With the quotes, label 5 "begin" types the word; label 5 begin 2 opens the editor of item 2.
    // CheckLabel has made sure that args[2] exists here.
    if (!what.bQuoted && what.text == "begin")
        return BeginLabel(ctx, nID, ScriptInt(line.args[2]));
    // Typing and the two keys need an open editor, so a step that follows too early waits for it.
    CAutoResult r = WaitForControl(ctx, nID);
    if (r)
        r = WaitForEditor(ctx, nID, true);
    if (!r)
        return r;
    if (what.bQuoted)
        return ctx.am.TypeLabel(nID, what.text);
    // The editor has the focus; the keys go where a person's would.
    return ctx.am.PressKey(0, what.text == "enter" ? VK_RETURN : VK_ESCAPE);
}

CAutoResult RunComplete(CScriptContext& ctx, const CScriptLine& line) {
    const int nID = ScriptInt(line.args[0]);
    const std::string proposal = line.args[1].text;
    // The proposal must be listed before it can be chosen, at whatever place in the list. If it
    // does not come in time, nothing is chosen and the failure shows the proposals found.
    CAutoResult r = PollScript(ctx, [&ctx, nID, proposal]() -> CAutoResult {
        CAutoValue<std::vector<std::string>> shown = ctx.am.GetCompletions(nID, 0);
        if (!shown)
            return shown;
        if (std::find(shown.value.begin(), shown.value.end(), proposal) == shown.value.end())
            return AfxExpectFailure(AfxControlSubject(nID), "a proposal " + Quoted(proposal),
                                    Joined(shown.value));
        return CAutoResult::Ok();
    });
    return r ? ctx.am.ChooseCompletion(nID, proposal) : r;
}

bool CheckExpectLabel(const std::vector<CScriptArg>& args, std::string& error) {
    if (args[0].bQuoted || args[0].text == "none")
        return true;
    error = "expect ID label takes a \"quoted text\" or none, not \"" + args[0].text + "\"";
    return false;
}

CAutoResult ExpectLabel(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args) {
    // CheckExpectLabel lets only none through unquoted, so this waits for the editor to close.
    if (!args[0].bQuoted)
        return WaitForEditor(ctx, nID, false);
    const std::string want = args[0].text;
    return PollScript(ctx, [&ctx, nID, want]() -> CAutoResult {
        CAutoValue<bool> open = ctx.am.IsEditingLabel(nID);
        if (!open)
            return open;
        // Tested before the text is read, so that a closed editor is reported as such and not as a
        // wrong text.
        if (!open.value)
            return AfxExpectFailure(AfxControlSubject(nID),
                                    "a label being edited with " + Quoted(want),
                                    "no label being edited");
        CAutoValue<std::string> text = ctx.am.GetLabelText(nID);
        if (!text)
            return text;
        if (text.value != want)
            return AfxExpectFailure(AfxControlSubject(nID), "label " + Quoted(want),
                                    Quoted(text.value));
        return CAutoResult::Ok();
    });
}

CAutoResult ExpectCompletions(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args) {
    std::vector<std::string> want;
    for (const CScriptArg& a : args)
        want.push_back(a.text);
    return PollScript(ctx, [&ctx, nID, want]() -> CAutoResult {
        // No wait of its own: the poll asks again until the folder is read.
        CAutoValue<std::vector<std::string>> shown = ctx.am.GetCompletions(nID, 0);
        if (!shown)
            return shown;
        // Compares number, order and text: wanting "a" "b" fails on "b" "a" and on "a" alone, and
        // wanting no proposals fits only an empty list.
        if (shown.value != want)
            return AfxExpectFailure(AfxControlSubject(nID), "proposals " + Joined(want),
                                    Joined(shown.value));
        return CAutoResult::Ok();
    });
}
