/*
 * Maps command names to their patterns, checks and functions, and supplies the polling that
 * waiting commands build on. A line is looked up and checked during parsing, so its run function
 * can take the form of its arguments for granted. A waiting command hands over a condition, which
 * is repeated on the UI thread, and gets back the result of the last try.
 */
#include "ScriptCommands.h"

#include "ScriptActions.h"
#include "ScriptEditCommands.h"
#include "ScriptExpect.h"
#include "ScriptListCommands.h"
#include "ScriptLock.h"
#include "ScriptTreeCommands.h"

#include <framework/Automation.h>

#include <memory>

CAutoResult PollScript(CScriptContext& ctx, const std::function<CAutoResult()>& check) {
    // The predicate runs on the UI thread; the state it leaves outlives a wait
    // that ends early.
    auto last = std::make_shared<CAutoResult>(CAutoResult::Fail("the condition was never checked"));
    // check refers to the caller's object, often a temporary lambda; the copy lets the predicate
    // outlive this call.
    std::function<CAutoResult()> fn = check;
    ctx.am.WaitUntil(
        [last, fn] {
            *last = fn();
            return last->ok;
        },
        "condition", ctx.nTimeoutMs);
    // The outcome of the wait itself is not used. After a time-out this is the last failure, which
    // says what was found instead, or the initial text if no try ran.
    return *last;
}

CAutoResult WaitForControl(CScriptContext& ctx, int nID) {
    return PollScript(ctx, [&ctx, nID]() -> CAutoResult {
        // A failed query and a missing control both count as a failed try and are asked again
        // until the time-out.
        CAutoValue<bool> r = ctx.am.Exists(nID);
        if (!r)
            return r;
        if (!r.value)
            return CAutoResult::Fail("control " + std::to_string(nID) + " not found");
        return CAutoResult::Ok();
    });
}

namespace {

// Names must differ, since the search takes the first match. A pattern such as "N Q Q*" asks for
// an ID and at least one path.
const CScriptCommand kCommands[] = {
    {"wait", "N", "wait DIALOG", nullptr, &RunWait},
    {"page", "N", "page TEMPLATE", nullptr, &RunPage},
    {"click", "N", "click ID", nullptr, &RunClick},
    {"type", "N Q", "type ID \"text\"", nullptr, &RunType},
    {"key", "N W W? W?", "key ID NAME [ctrl] [shift]", &CheckKey, &RunKey},
    {"select", "N T*", "select ID N... | select ID \"tree path\"", &CheckSelect, &RunSelect},
    {"slide", "N N", "slide ID N", nullptr, &RunSlide},
    {"check", "N N", "check ID N", nullptr, &RunCheckListItem},
    {"label", "N T N?", "label ID begin N | label ID \"text\" | label ID enter|escape", &CheckLabel,
     &RunLabel},
    {"complete", "N Q", "complete ID \"proposal\"", nullptr, &RunComplete},
    {"expand", "N Q", "expand ID \"path\"", nullptr, &RunExpandTreeItem},
    {"pick", "N Q Q*", "pick ID \"path\"...", nullptr, &RunPickTreeItems},
    {"unpick", "N Q Q*", "unpick ID \"path\"...", nullptr, &RunUnpickTreeItems},
    {"menu", "N", "menu COMMAND", nullptr, &RunMenu},
    {"file", "T", "file \"path\" | file cancel", &CheckFile, &RunFile},
    {"message", "N?", "message [STRING]", nullptr, &RunMessage},
    {"ok", "", "ok", nullptr, &RunOk},
    {"cancel", "", "cancel", nullptr, &RunCancel},
    {"expect", "T*", "expect ...", &CheckExpect, &RunExpect},
    {"screenshot", "T", "screenshot FILE", nullptr, &RunScreenshot},
    {"lock", "", "lock", nullptr, &RunLock},
    {"unlock", "", "unlock", nullptr, &RunUnlock},
};

} // namespace

const CScriptCommand* FindScriptCommand(const std::string& name) {
    for (const CScriptCommand& c : kCommands)
        if (name == c.pszName)
            return &c;
    return nullptr;
}

bool CheckScriptLine(const CScriptLine& line, std::string& error) {
    const CScriptCommand* c = line.pCommand ? line.pCommand : FindScriptCommand(line.command);
    if (c == nullptr) {
        error = "unknown command \"" + line.command + "\"";
        return false;
    }
    if (!MatchScriptPattern(c->pszPattern, line.args, error)) {
        error += std::string(" (usage: ") + c->pszUsage + ")";
        return false;
    }
    // The extra check runs only after the pattern has matched, so it may index the arguments the
    // pattern requires without testing their count.
    return c->pfnCheck == nullptr || c->pfnCheck(line, error);
}
