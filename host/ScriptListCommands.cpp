/*
 * Clicks check boxes in lists and checks item state, item count, selection and trackbar position.
 * Each step reads the control through ctx.am inside a PollScript lambda, so a value that arrives
 * late can still satisfy it. The check state comes from the state image bits of an item, the
 * selection from LVIS_SELECTED. Count and position share ExpectNumber and differ only in their
 * reader and failure wording.
 */
#include "ScriptListCommands.h"

#include <framework/AutoExpect.h>
#include <framework/Automation.h>

namespace {

// State images of a check-box list: 1 unchecked, 2 checked.
const UINT kStateImageMask = 0xF000;
// The image index sits in bits 12 to 15: index 2 is 2 << 12 = 0x2000, index 1 is 0x1000.
const UINT kStateChecked = 0x2000;

std::string Control(int nID) {
    return AfxControlSubject(nID);
}

} // namespace

// The present check state is not read: the step asks for a click, not for a box that ends up
// checked.
CAutoResult RunCheckListItem(CScriptContext& ctx, const CScriptLine& line) {
    const int nID = ScriptInt(line.args[0]);
    const int nItem = ScriptInt(line.args[1]);
    CAutoResult r = PollScript(ctx, [&ctx, nID, nItem]() -> CAutoResult {
        CAutoValue<int> count = ctx.am.GetItemCount(nID);
        if (!count)
            return count;
        // Unlike clickitem, -1 is refused, because the empty space has no check box.
        if (nItem < 0 || nItem >= count.value)
            return CAutoResult::Fail(Control(nID) + " has no item " + std::to_string(nItem) + " (" +
                                     std::to_string(count.value) + " items)");
        CAutoValue<bool> enabled = ctx.am.IsEnabled(nID);
        if (!enabled)
            return enabled;
        if (!enabled.value)
            return CAutoResult::Fail(Control(nID) + " is disabled");
        return CAutoResult::Ok();
    });
    return r ? ctx.am.ClickListItem(nID, nItem, false, true) : r;
}

// ExpectItemState compares with "checked" alone, so any other word let through here would be taken
// as unchecked.
bool CheckExpectItemState(const std::vector<CScriptArg>& args, std::string& error) {
    if (args[1].text != "checked" && args[1].text != "unchecked") {
        error = "expect ID item N takes checked or unchecked, not \"" + args[1].text + "\"";
        return false;
    }
    return true;
}

CAutoResult ExpectItemState(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args) {
    const int nItem = ScriptInt(args[0]);
    const bool bWant = args[1].text == "checked";
    return PollScript(ctx, [&ctx, nID, nItem, bWant]() -> CAutoResult {
        CAutoValue<UINT> state = ctx.am.GetItemState(nID, nItem);
        if (!state)
            return state;
        // Masking drops bits such as the selection: 0x2002 is checked, 0x1002 is not. An item with
        // no state image (0) reads as unchecked.
        const bool bChecked = (state.value & kStateImageMask) == kStateChecked;
        return AfxExpectState(Control(nID) + " item " + std::to_string(nItem),
                              CAutoValue<bool>(bChecked), bWant, "checked", "unchecked");
    });
}

namespace {

// Waits until get() (a CAutoValue<int>) reads nWant; what(n) says what a
// reading n means, for the failure text.
template <typename Get, typename What>
CAutoResult ExpectNumber(CScriptContext& ctx, int nID, int nWant, Get get, What what) {
    // The lambda holds copies of get and what, and calls get again on each try.
    return PollScript(
        ctx, [nID, nWant, get, what] { return AfxExpectValue(Control(nID), get(), nWant, what); });
}

} // namespace

CAutoResult ExpectItemCount(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args) {
    return ExpectNumber(
        ctx, nID, ScriptInt(args[0]), [&ctx, nID] { return ctx.am.GetItemCount(nID); },
        [](int n) { return std::to_string(n) + " items"; });
}

CAutoResult ExpectTrackbarPosition(CScriptContext& ctx, int nID,
                                   const std::vector<CScriptArg>& args) {
    return ExpectNumber(
        ctx, nID, ScriptInt(args[0]), [&ctx, nID] { return ctx.am.GetTrackbarPos(nID); },
        [](int n) { return "position " + std::to_string(n); });
}

// The selection is gathered by rising index and compared as a list, so the script has to name the
// items in that order: "1 3", not "3 1". No numbers at all means that nothing may be selected.
CAutoResult ExpectSelectedItems(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args) {
    std::vector<int> want;
    for (const CScriptArg& a : args)
        want.push_back(ScriptInt(a));
    auto name = [](const std::vector<int>& items) {
        std::string s;
        for (int i : items)
            s += (s.empty() ? "" : " ") + std::to_string(i);
        return s.empty() ? std::string("no item selected") : "items " + s + " selected";
    };
    return PollScript(ctx, [&ctx, nID, want, name]() -> CAutoResult {
        CAutoValue<int> count = ctx.am.GetItemCount(nID);
        if (!count)
            return count;
        std::vector<int> selected;
        // The list is scanned from the start on each try, and one unreadable item ends that try
        // with its error.
        for (int i = 0; i < count.value; ++i) {
            CAutoValue<UINT> state = ctx.am.GetItemState(nID, i);
            if (!state)
                return state;
            if (state.value & LVIS_SELECTED)
                selected.push_back(i);
        }
        return AfxExpectValue(Control(nID), CAutoValue<std::vector<int>>(selected), want, name);
    });
}
