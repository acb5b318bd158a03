/*
 * Clicks list items and checks their image or cell text, addressed by control ID and item index.
 * Script arguments become plain values before the polling starts, and the poll lambdas ask the
 * dialog afresh on each try. A click has two stages: a poll until the item exists and the control
 * is enabled, then one click outside it. The two checks leave comparing and wording to
 * AfxExpectValue.
 */
#include "ScriptItemCommands.h"

#include <framework/AutoExpect.h>
#include <framework/Automation.h>

namespace {

std::string Item(int nID, int nItem) {
    return AfxControlSubject(nID) + " item " + std::to_string(nItem);
}

} // namespace

// RunClickItem takes the mere presence of a third argument as a double click, so another word must
// be stopped here.
bool CheckClickItem(const CScriptLine& line, std::string& error) {
    if (line.args.size() > 2 && line.args[2].text != "double") {
        error = "clickitem ID N takes double or nothing after N, not \"" + line.args[2].text + "\"";
        return false;
    }
    return true;
}

CAutoResult RunClickItem(CScriptContext& ctx, const CScriptLine& line) {
    const int nID = ScriptInt(line.args[0]);
    const int nItem = ScriptInt(line.args[1]);
    const bool bDouble = line.args.size() > 2;
    CAutoResult r = PollScript(ctx, [&ctx, nID, nItem]() -> CAutoResult {
        CAutoValue<int> count = ctx.am.GetItemCount(nID);
        if (!count)
            return count;
        // -1 passes even for an empty list, since it means the space below the items; with 3
        // items, -1 to 2 pass and 3 fails.
        if (nItem < -1 || nItem >= count.value)
            return CAutoResult::Fail(AfxControlSubject(nID) + " has no item " +
                                     std::to_string(nItem) + " (" + std::to_string(count.value) +
                                     " items)");
        CAutoValue<bool> enabled = ctx.am.IsEnabled(nID);
        if (!enabled)
            return enabled;
        if (!enabled.value)
            return CAutoResult::Fail(AfxControlSubject(nID) + " is disabled");
        return CAutoResult::Ok();
    });
    // The click stands outside the poll so that a retry cannot click twice.
    return r ? ctx.am.ClickListItem(nID, nItem, bDouble) : r;
}

CAutoResult ExpectItemImage(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args) {
    const int nItem = ScriptInt(args[0]);
    const int nWant = ScriptInt(args[1]);
    return PollScript(ctx, [&ctx, nID, nItem, nWant] {
        return AfxExpectValue(Item(nID, nItem), ctx.am.GetItemImage(nID, nItem), nWant, [](int n) {
            return n < 0 ? std::string("no image") : "image " + std::to_string(n);
        });
    });
}

CAutoResult ExpectItemCell(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args) {
    const int nItem = ScriptInt(args[0]);
    const int nColumn = ScriptInt(args[1]);
    const std::string want = args[2].text;
    return PollScript(ctx, [&ctx, nID, nItem, nColumn, want] {
        return AfxExpectValue(Item(nID, nItem) + " column " + std::to_string(nColumn),
                              ctx.am.GetItemText(nID, nItem, nColumn), want,
                              [](const std::string& s) { return "\"" + s + "\""; });
    });
}
