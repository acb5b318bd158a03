/*
 * Carries out the expect command through a table of forms. Parsing splits a line into form,
 * control ID and remaining arguments and matches these against the form's pattern; running splits
 * the same line again and calls the form's function. Most of these functions copy the wanted value
 * and poll until what they read fits it or the time-out ends, so a check right after an action
 * needs no pause. A mismatch is reported with both the wanted and the found state.
 */
#include "ScriptExpect.h"

#include "ScriptEditCommands.h"
#include "ScriptListCommands.h"
#include "ScriptPages.h"
#include "ScriptTreeCommands.h"

#include <framework/AutoExpect.h>
#include <framework/Automation.h>

namespace {

// The quotes keep the borders between items visible: two texts come out as "a" "b", one empty text
// as "", and no texts at all as nothing.
std::string Joined(const std::vector<std::string>& texts) {
    std::string s;
    for (const std::string& t : texts)
        s += (s.empty() ? "\"" : " \"") + t + "\"";
    return s.empty() ? "nothing" : s;
}

std::vector<std::string> Texts(const std::vector<CScriptArg>& args) {
    std::vector<std::string> v;
    for (const CScriptArg& a : args)
        v.push_back(a.text);
    return v;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A state that is on or off, read by pfnRead, named pszOn and pszOff.
CAutoResult ExpectState(CScriptContext& ctx, int nID, CAutoValue<bool> (CAutomation::*pfnRead)(int),
                        bool bWant, const char* pszOn, const char* pszOff) {
    // The member pointer lets one poll serve several on-off queries. The query is repeated on each
    // try, and its result goes to AfxExpectState with the names of both states.
    return PollScript(ctx, [&ctx, nID, pfnRead, bWant, pszOn, pszOff] {
        return AfxExpectState(AfxControlSubject(nID), (ctx.am.*pfnRead)(nID), bWant, pszOn, pszOff);
    });
}

CAutoResult ExpectChecked(CScriptContext& c, int id, const std::vector<CScriptArg>&) {
    return ExpectState(c, id, &CAutomation::IsChecked, true, "checked", "unchecked");
}
CAutoResult ExpectUnchecked(CScriptContext& c, int id, const std::vector<CScriptArg>&) {
    return ExpectState(c, id, &CAutomation::IsChecked, false, "checked", "unchecked");
}
CAutoResult ExpectEnabled(CScriptContext& c, int id, const std::vector<CScriptArg>&) {
    return ExpectState(c, id, &CAutomation::IsEnabled, true, "enabled", "disabled");
}
CAutoResult ExpectDisabled(CScriptContext& c, int id, const std::vector<CScriptArg>&) {
    return ExpectState(c, id, &CAutomation::IsEnabled, false, "enabled", "disabled");
}
CAutoResult ExpectVisible(CScriptContext& c, int id, const std::vector<CScriptArg>&) {
    return ExpectState(c, id, &CAutomation::IsVisible, true, "visible", "hidden");
}
CAutoResult ExpectHidden(CScriptContext& c, int id, const std::vector<CScriptArg>&) {
    return ExpectState(c, id, &CAutomation::IsVisible, false, "visible", "hidden");
}

CAutoResult ExpectText(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args) {
    // The pattern "Q" guarantees args[0]. The text is copied into the predicate, which may outlive
    // this call.
    const std::string want = args[0].text;
    return PollScript(ctx, [&ctx, nID, want]() -> CAutoResult {
        CAutoValue<std::string> r = ctx.am.GetText(nID);
        // A failed read is this try's result and the poll goes on, so a read that works later can
        // still succeed.
        if (!r)
            return r;
        if (r.value != want)
            return AfxExpectFailure(AfxControlSubject(nID), "text " + Quoted(want),
                                    Quoted(r.value));
        return CAutoResult::Ok();
    });
}

CAutoResult ExpectItems(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args) {
    const std::vector<std::string> want = Texts(args);
    return PollScript(ctx, [&ctx, nID, want]() -> CAutoResult {
        CAutoValue<std::vector<std::string>> r = ReadControlItems(ctx, nID);
        if (!r)
            return r;
        // Whole lists are compared, so an extra, missing or reordered item fails. Without texts
        // the form passes only on an empty list.
        if (r.value != want)
            return AfxExpectFailure(AfxControlSubject(nID), "items " + Joined(want),
                                    Joined(r.value));
        return CAutoResult::Ok();
    });
}

CAutoResult ExpectTree(CScriptContext& ctx, int, const std::vector<CScriptArg>& args) {
    const std::vector<std::string> want = Texts(args);
    return PollScript(ctx, [&ctx, want]() -> CAutoResult {
        // The page tree is read by the same function as the items of other controls, under its
        // fixed ID, so the script need not give one.
        CAutoValue<std::vector<std::string>> r = ReadControlItems(ctx, kPageTreeID);
        if (!r)
            return r;
        if (r.value != want)
            return AfxExpectFailure("", "page tree " + Joined(want), Joined(r.value));
        return CAutoResult::Ok();
    });
}

CAutoResult ExpectPage(CScriptContext& ctx, int, const std::vector<CScriptArg>& args) {
    return ExpectShownPage(ctx, ScriptInt(args[0]));
}

CAutoResult ExpectTitle(CScriptContext& ctx, int, const std::vector<CScriptArg>& args) {
    const std::string want = args[0].text;
    return PollScript(ctx, [&ctx, want]() -> CAutoResult {
        CAutoValue<std::string> r = ctx.am.GetTitle();
        if (!r)
            return r;
        if (r.value != want)
            return AfxExpectFailure("", "title " + Quoted(want), Quoted(r.value));
        return CAutoResult::Ok();
    });
}

// "expect message "text"": exactly that text; "expect message contains
// "text"": a text that holds it (a code and its meaning in an error message).
bool CheckExpectMessage(const std::vector<CScriptArg>& args, std::string& error) {
    const bool bExact = args.size() == 1 && args[0].bQuoted;
    // Needed beyond the pattern "T Q?", which would also let through the bare word contains alone
    // or two quoted texts.
    const bool bContains =
        args.size() == 2 && !args[0].bQuoted && args[0].text == "contains" && args[1].bQuoted;
    if (!bExact && !bContains) {
        error = "expect message takes \"text\" or contains \"text\"";
        return false;
    }
    return true;
}

CAutoResult ExpectMessage(CScriptContext& ctx, int, const std::vector<CScriptArg>& args) {
    // CheckExpectMessage leaves just two shapes, so the count tells them apart, and the last
    // argument is the text in both.
    const bool bContains = args.size() == 2;
    const std::string want = args.back().text;
    return PollScript(ctx, [&ctx, want, bContains]() -> CAutoResult {
        CAutoValue<std::string> r = ctx.am.WaitForMessageBox(0);
        // The value is looked at only if the read succeeded. With contains, "5" fits "Error 5:
        // denied" as a substring; without it, the whole text must be the same.
        const bool bMatch =
            r && (bContains ? r.value.find(want) != std::string::npos : r.value == want);
        if (!bMatch)
            return AfxExpectFailure(
                "", std::string("a message box ") + (bContains ? "containing " : "") + Quoted(want),
                r ? Quoted(r.value) : std::string("none"));
        return CAutoResult::Ok();
    });
}

CAutoResult ExpectHelp(CScriptContext& ctx, int, const std::vector<CScriptArg>& args) {
    // The number passes through int and returns to unsigned with its 32 bits kept: 0xFFFFFFFF
    // becomes -1 and then 4294967295.
    return ExpectHelpTopic(ctx, static_cast<unsigned>(ScriptInt(args[0])));
}

// A form is found by keyword and bWithID together, so that pair must be unique. The functions
// index args by what the pattern guarantees, so a changed pattern calls for a look at its function
// and extra check too.
const CExpectForm kExpectForms[] = {
    {"checked", true, "", "expect ID checked", nullptr, &ExpectChecked},
    {"unchecked", true, "", "expect ID unchecked", nullptr, &ExpectUnchecked},
    {"enabled", true, "", "expect ID enabled", nullptr, &ExpectEnabled},
    {"disabled", true, "", "expect ID disabled", nullptr, &ExpectDisabled},
    {"visible", true, "", "expect ID visible", nullptr, &ExpectVisible},
    {"hidden", true, "", "expect ID hidden", nullptr, &ExpectHidden},
    {"text", true, "Q", "expect ID text \"text\"", nullptr, &ExpectText},
    {"items", true, "Q*", "expect ID items \"text\"...", nullptr, &ExpectItems},
    {"tree", false, "Q*", "expect tree \"label\"...", nullptr, &ExpectTree},
    {"page", false, "N", "expect page TEMPLATE", nullptr, &ExpectPage},
    {"title", false, "Q", "expect title \"text\"", nullptr, &ExpectTitle},
    {"message", false, "T Q?", "expect message \"text\" | expect message contains \"text\"",
     &CheckExpectMessage, &ExpectMessage},
    {"help", false, "N", "expect help TOPIC", nullptr, &ExpectHelp},
    {"item", true, "N W", "expect ID item N checked|unchecked", &CheckExpectItemState,
     &ExpectItemState},
    {"count", true, "N", "expect ID count N", nullptr, &ExpectItemCount},
    {"selected", true, "N*", "expect ID selected N...", nullptr, &ExpectSelectedItems},
    {"position", true, "N", "expect ID position N", nullptr, &ExpectTrackbarPosition},
    {"label", true, "T", "expect ID label \"text\" | expect ID label none", &CheckExpectLabel,
     &ExpectLabel},
    {"completions", true, "Q*", "expect ID completions \"proposal\"...", nullptr,
     &ExpectCompletions},
    {"picked", true, "Q", "expect ID picked \"path\"", nullptr, &ExpectTreeItemPicked},
    {"unpicked", true, "Q", "expect ID unpicked \"path\"", nullptr, &ExpectTreeItemUnpicked},
    {"children", true, "Q Q*", "expect ID children \"path\" \"text\"...", nullptr,
     &ExpectTreeItemChildren},
    {"state", true, "Q W*", "expect ID state \"path\" bold|normal|expanded|collapsed|...",
     &CheckExpectTreeState, &ExpectTreeState},
};

// Splits "expect ..." into its form, the ID (0 without one) and the rest.
const CExpectForm* FindExpectForm(const CScriptLine& line, int& nID, std::vector<CScriptArg>& rest,
                                  std::string& error) {
    if (line.args.empty()) {
        error = "expect needs a control ID or a keyword";
        return nullptr;
    }
    // Stays 0 when the first argument is no number, which gives the forms without an ID their 0.
    long long n = 0;
    // A quoted number is no ID. For expect 5 text "x", k is 1, the keyword is text and the rest is
    // "x"; for expect title "x", k is 0 and the keyword is title.
    const bool bWithID = !line.args[0].bQuoted && ParseScriptNumber(line.args[0].text, n);
    const std::size_t k = bWithID ? 1 : 0;
    if (k >= line.args.size()) {
        error = "expect ID needs what to expect (checked, text, items, ...)";
        return nullptr;
    }
    const std::string& keyword = line.args[k].text;
    // An ID given to a form that takes none, as in expect 5 title "x", finds no match, and the
    // message then speaks of "ID title".
    for (const CExpectForm& f : kExpectForms)
        if (f.bWithID == bWithID && keyword == f.pszKeyword && !line.args[k].bQuoted) {
            nID = static_cast<int>(n);
            rest.assign(line.args.begin() + static_cast<std::ptrdiff_t>(k + 1), line.args.end());
            return &f;
        }
    error = std::string("unknown expect form \"") + (bWithID ? "ID " : "") + keyword + "\"";
    return nullptr;
}

} // namespace

bool CheckExpect(const CScriptLine& line, std::string& error) {
    int nID = 0;
    std::vector<CScriptArg> rest;
    const CExpectForm* f = FindExpectForm(line, nID, rest, error);
    if (f == nullptr)
        return false;
    if (!MatchScriptPattern(f->pszPattern, rest, error)) {
        error += std::string(" (usage: ") + f->pszUsage + ")";
        return false;
    }
    // Reached only after the pattern has matched, which CheckExpectLabel relies on when it reads
    // args[0].
    return f->pfnCheck == nullptr || f->pfnCheck(rest, error);
}

// Splits the line anew but does not match the pattern again: the form's function relies on
// CheckExpect having passed. A line without a known form still fails with the message from the
// split.
CAutoResult RunExpect(CScriptContext& ctx, const CScriptLine& line) {
    int nID = 0;
    std::vector<CScriptArg> rest;
    std::string error;
    const CExpectForm* f = FindExpectForm(line, nID, rest, error);
    return f ? f->pfnRun(ctx, nID, rest) : CAutoResult::Fail(error);
}
