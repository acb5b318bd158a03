#include "ScriptTreeCommands.h"

#include <framework/AutoExpect.h>
#include <framework/Automation.h>

namespace {

struct CStateWord {
    const char* pszWord;
    UINT nBit;
    bool bSet;
};
const CStateWord kStateWords[] = {
    {"bold", TVIS_BOLD, true},         {"normal", TVIS_BOLD, false},
    {"expanded", TVIS_EXPANDED, true}, {"collapsed", TVIS_EXPANDED, false},
    {"selected", TVIS_SELECTED, true}, {"unselected", TVIS_SELECTED, false},
};

const CStateWord* FindStateWord(const std::string& word) {
    for (const CStateWord& w : kStateWords)
        if (word == w.pszWord)
            return &w;
    return nullptr;
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string s;
    for (const std::string& t : texts)
        s += (s.empty() ? "\"" : " \"") + t + "\"";
    return s.empty() ? "none" : s;
}

std::string Subject(int nID, const std::string& path) {
    return AfxControlSubject(nID) + " item \"" + path + "\"";
}

} // namespace

bool CheckSelect(const CScriptLine& line, std::string& error) {
    bool bQuoted = false, bNumbers = false;
    for (std::size_t i = 1; i < line.args.size(); ++i) {
        long long n = 0;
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
    if (bQuoted && (bNumbers || line.args.size() != 2)) {
        error = "select takes item numbers or one \"tree path\", not both";
        return false;
    }
    return true;
}

CAutoResult RunSelectTreeItem(CScriptContext& ctx, const CScriptLine& line) {
    const int nID = ScriptInt(line.args[0]);
    const std::string path = line.args[1].text;
    // The item may still be on its way (added by the step before).
    CAutoResult r = PollScript(ctx, [&ctx, nID, path]() -> CAutoResult {
        CAutoValue<UINT> state = ctx.am.GetTreeItemState(nID, path);
        return state ? CAutoResult::Ok() : CAutoResult(state);
    });
    return r ? ctx.am.SelectTreeItem(nID, path) : r;
}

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

CAutoResult ExpectTreeChildren(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args) {
    const std::string path = args[0].text;
    std::vector<std::string> want;
    for (std::size_t i = 1; i < args.size(); ++i)
        want.push_back(args[i].text);
    return PollScript(ctx, [&ctx, nID, path, want]() -> CAutoResult {
        CAutoValue<std::vector<std::string>> r = ctx.am.GetTreeChildren(nID, path);
        if (!r)
            return r;
        if (r.value != want)
            return AfxExpectFailure(Subject(nID, path), "children " + Joined(want),
                                    Joined(r.value));
        return CAutoResult::Ok();
    });
}

CAutoResult ExpectTreeState(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args) {
    const std::string path = args[0].text;
    std::vector<const CStateWord*> words;
    for (std::size_t i = 1; i < args.size(); ++i)
        words.push_back(FindStateWord(args[i].text));
    return PollScript(ctx, [&ctx, nID, path, words]() -> CAutoResult {
        CAutoValue<UINT> state = ctx.am.GetTreeItemState(nID, path);
        if (!state)
            return state;
        for (const CStateWord* w : words) {
            const bool bSet = (state.value & w->nBit) != 0;
            if (bSet != w->bSet) {
                const CStateWord* found = nullptr;
                for (const CStateWord& other : kStateWords)
                    if (other.nBit == w->nBit && other.bSet == bSet)
                        found = &other;
                return AfxExpectFailure(Subject(nID, path), w->pszWord,
                                        found ? found->pszWord : "another state");
            }
        }
        return CAutoResult::Ok();
    });
}
