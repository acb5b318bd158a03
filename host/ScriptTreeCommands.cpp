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

CAutoResult WaitForItem(CScriptContext& ctx, int nID, const std::string& path) {
    CAutoResult r = WaitForControl(ctx, nID);
    return r ? ctx.am.WaitForTreeItem(nID, path, ctx.nTimeoutMs) : r;
}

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
        if ((state.value & kStateImageMask) == 0)
            return CAutoResult::Fail(Item(nID, path) + " has no check box");
        const bool bChecked = (state.value & kStateImageMask) == kStateChecked;
        return AfxExpectState(Item(nID, path), CAutoValue<bool>(bChecked), bWant, "picked",
                              "not picked");
    });
}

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
    for (std::size_t i = 1; i < args.size(); ++i)
        want.push_back(args[i].text);
    return PollScript(ctx, [&ctx, nID, parent, want]() -> CAutoResult {
        CAutoValue<std::vector<std::string>> paths = ctx.am.GetTreeItems(nID);
        if (!paths)
            return paths;
        const std::string prefix = parent + "/";
        bool bFound = false;
        std::vector<std::string> children;
        for (const std::string& path : paths.value) {
            if (path == parent)
                bFound = true;
            else if (path.compare(0, prefix.size(), prefix) == 0 &&
                     path.find('/', prefix.size()) == std::string::npos)
                children.push_back(path.substr(prefix.size()));
        }
        if (!bFound)
            return CAutoResult::Fail(AfxControlSubject(nID) + " has no item \"" + parent + "\"");
        if (children != want)
            return AfxExpectFailure(Item(nID, parent), "children " + Joined(want),
                                    Joined(children));
        return CAutoResult::Ok();
    });
}
