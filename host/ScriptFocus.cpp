/*
 * Polls the control ID that has the keyboard focus until it equals the wanted one; ID 0 means no
 * focus on either side of the comparison, and a failed read goes back to the poll unchanged.
 */
#include "ScriptFocus.h"

#include <framework/AutoExpect.h>
#include <framework/Automation.h>

namespace {

std::string FocusName(int nID) {
    return nID == 0 ? std::string("no control") : AfxControlSubject(nID);
}

} // namespace

CAutoResult ExpectFocus(CScriptContext& ctx, int, const std::vector<CScriptArg>& args) {
    const int nWant = ScriptInt(args[0]);
    return PollScript(ctx, [&ctx, nWant]() -> CAutoResult {
        CAutoValue<int> focus = ctx.am.GetFocusID();
        if (!focus)
            return focus;
        if (focus.value != nWant)
            return AfxExpectFailure("", "the focus on " + FocusName(nWant),
                                    "it on " + FocusName(focus.value));
        return CAutoResult::Ok();
    });
}
