#include "ScriptCommands.h"

#include "ScriptListCommands.h"
#include "ScriptPages.h"

#include <framework/Automation.h>
#include <win32/NumberText.h>

#include <cctype>
#include <memory>

bool ParseScriptNumber(const std::string& text, long long& value) {
    numtext::SNumberRule rule;
    rule.blanks = {};
    rule.bPlus = false;
    rule.bHex = true;
    const numtext::SNumberText n = numtext::ReadNumber(text, rule);
    if (!n.IsWhole(text))
        return false;
    value =
        n.bNegative ? -static_cast<long long>(n.magnitude) : static_cast<long long>(n.magnitude);
    return true;
}

int ScriptInt(const CScriptArg& arg) {
    long long v = 0;
    ParseScriptNumber(arg.text, v);
    return static_cast<int>(v);
}

bool MatchScriptPattern(const char* pszPattern, const std::vector<CScriptArg>& args,
                        std::string& error) {
    std::vector<std::string> items;
    for (const char* p = pszPattern; *p;) {
        while (*p == ' ')
            ++p;
        const char* start = p;
        while (*p && *p != ' ')
            ++p;
        if (p > start)
            items.emplace_back(start, p);
    }
    auto fits = [&](char kind, const CScriptArg& a, std::string& why) {
        long long n = 0;
        switch (kind) {
        case 'N':
            if (a.bQuoted || !ParseScriptNumber(a.text, n)) {
                why = "expected a number, found \"" + a.text + "\"";
                return false;
            }
            return true;
        case 'Q':
            if (!a.bQuoted) {
                why = "expected a \"quoted text\", found " + a.text;
                return false;
            }
            return true;
        case 'W':
            if (a.bQuoted) {
                why = "expected a word, found \"" + a.text + "\"";
                return false;
            }
            return true;
        default:
            return true;
        }
    };
    std::size_t i = 0;
    for (const std::string& item : items) {
        const char kind = item[0];
        const char mod = item.size() > 1 ? item[1] : '\0';
        if (mod == '*') {
            for (; i < args.size(); ++i)
                if (!fits(kind, args[i], error))
                    return false;
            return true;
        }
        if (i >= args.size()) {
            if (mod == '?')
                continue;
            error = "too few arguments";
            return false;
        }
        if (!fits(kind, args[i], error)) {
            if (mod == '?')
                continue;
            return false;
        }
        ++i;
    }
    if (i < args.size()) {
        error = "too many arguments (from \"" + args[i].text + "\" on)";
        return false;
    }
    return true;
}

CAutoResult PollScript(CScriptContext& ctx, const std::function<CAutoResult()>& check) {
    // The predicate runs on the UI thread; the state it leaves outlives a wait
    // that ends early.
    auto last = std::make_shared<CAutoResult>(CAutoResult::Fail("the condition was never checked"));
    std::function<CAutoResult()> fn = check;
    ctx.am.WaitUntil(
        [last, fn] {
            *last = fn();
            return last->ok;
        },
        "condition", ctx.nTimeoutMs);
    return *last;
}

CAutoResult WaitForControl(CScriptContext& ctx, int nID) {
    return PollScript(ctx, [&ctx, nID]() -> CAutoResult {
        CAutoValue<bool> r = ctx.am.Exists(nID);
        if (!r)
            return r;
        if (!r.value)
            return CAutoResult::Fail("control " + std::to_string(nID) + " not found");
        return CAutoResult::Ok();
    });
}

namespace {

// ---- key names
struct CKeyName {
    const char* pszName;
    UINT vk;
};
const CKeyName kKeys[] = {{"space", VK_SPACE},   {"enter", VK_RETURN},  {"escape", VK_ESCAPE},
                          {"insert", VK_INSERT}, {"delete", VK_DELETE}, {"tab", VK_TAB},
                          {"up", VK_UP},         {"down", VK_DOWN}};

bool KeyCode(const std::string& name, UINT& vk) {
    for (const CKeyName& k : kKeys)
        if (name == k.pszName) {
            vk = k.vk;
            return true;
        }
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
        return true;
    }
    return false;
}

bool CheckKey(const CScriptLine& line, std::string& error) {
    UINT vk = 0;
    if (!KeyCode(line.args[1].text, vk)) {
        error = "unknown key \"" + line.args[1].text +
                "\" (space, enter, escape, insert, delete, tab, up, down or one letter)";
        return false;
    }
    for (std::size_t i = 2; i < line.args.size(); ++i)
        if (line.args[i].text != "ctrl" && line.args[i].text != "shift") {
            error = "unknown modifier \"" + line.args[i].text + "\" (ctrl or shift)";
            return false;
        }
    return true;
}

bool CheckFile(const CScriptLine& line, std::string& error) {
    if (!line.args[0].bQuoted && line.args[0].text != "cancel") {
        error = "file takes a \"quoted path\" or the word cancel";
        return false;
    }
    return true;
}

// ---- commands
CAutoResult RunWait(CScriptContext& ctx, const CScriptLine& line) {
    const int nTemplate = ScriptInt(line.args[0]);
    CAutoValue<HWND> r = ctx.am.WaitForDialog(nTemplate, ctx.nTimeoutMs);
    if (!r) {
        CAutoValue<int> shown = ctx.am.GetDialogID();
        return CAutoResult::Fail(
            "expected dialog " + std::to_string(nTemplate) + ", found " +
            (shown ? "dialog " + std::to_string(shown.value) : std::string("no dialog")));
    }
    return CAutoResult::Ok();
}

CAutoResult RunPage(CScriptContext& ctx, const CScriptLine& line) {
    return SelectPageByTemplate(ctx, ScriptInt(line.args[0]));
}

CAutoResult RunClick(CScriptContext& ctx, const CScriptLine& line) {
    const int nID = ScriptInt(line.args[0]);
    CAutoResult r = PollScript(ctx, [&ctx, nID]() -> CAutoResult {
        CAutoValue<bool> enabled = ctx.am.IsEnabled(nID);
        if (!enabled)
            return enabled;
        if (!enabled.value)
            return CAutoResult::Fail("control " + std::to_string(nID) + " is disabled");
        return CAutoResult::Ok();
    });
    return r ? ctx.am.Click(nID) : r;
}

CAutoResult RunType(CScriptContext& ctx, const CScriptLine& line) {
    const int nID = ScriptInt(line.args[0]);
    CAutoResult r = WaitForControl(ctx, nID);
    return r ? ctx.am.Type(nID, line.args[1].text) : r;
}

CAutoResult RunKey(CScriptContext& ctx, const CScriptLine& line) {
    const int nID = ScriptInt(line.args[0]);
    UINT vk = 0;
    KeyCode(line.args[1].text, vk);
    UINT mods = 0;
    for (std::size_t i = 2; i < line.args.size(); ++i)
        mods |= line.args[i].text == "ctrl" ? CAutomation::kControl : CAutomation::kShift;
    CAutoResult r = WaitForControl(ctx, nID);
    return r ? ctx.am.PressKey(nID, vk, mods) : r;
}

CAutoResult RunSelect(CScriptContext& ctx, const CScriptLine& line) {
    const int nID = ScriptInt(line.args[0]);
    std::vector<int> items;
    for (std::size_t i = 1; i < line.args.size(); ++i)
        items.push_back(ScriptInt(line.args[i]));
    CAutoResult r = WaitForControl(ctx, nID);
    return r ? ctx.am.SelectListItems(nID, items) : r;
}

CAutoResult RunSlide(CScriptContext& ctx, const CScriptLine& line) {
    const int nID = ScriptInt(line.args[0]);
    CAutoResult r = WaitForControl(ctx, nID);
    return r ? ctx.am.SetTrackbarPos(nID, ScriptInt(line.args[1])) : r;
}

CAutoResult RunMenu(CScriptContext& ctx, const CScriptLine& line) {
    CAutoValue<std::vector<std::string>> menu = ctx.am.WaitForPopupMenu(ctx.nTimeoutMs);
    if (!menu)
        return CAutoResult::Fail("expected a popup menu, found none");
    return ctx.am.ChooseMenuCommand(static_cast<UINT>(ScriptInt(line.args[0])));
}

CAutoResult RunFile(CScriptContext& ctx, const CScriptLine& line) {
    CAutoResult r = ctx.am.WaitForFileDialog(ctx.nTimeoutMs);
    if (!r)
        return CAutoResult::Fail("expected a file dialog, found none");
    return line.args[0].bQuoted ? ctx.am.AnswerFileDialog(line.args[0].text)
                                : ctx.am.CancelFileDialog();
}

CAutoResult RunMessage(CScriptContext& ctx, const CScriptLine& line) {
    CAutoValue<std::string> box = ctx.am.WaitForMessageBox(ctx.nTimeoutMs);
    if (!box)
        return CAutoResult::Fail("expected a message box, found none");
    if (!line.args.empty()) {
        const UINT nString = static_cast<UINT>(ScriptInt(line.args[0]));
        // The language module belongs to the UI thread; the check runs there.
        CAutoResult r = PollScript(ctx, [&ctx, nString]() -> CAutoResult {
            const std::string want = LoadLanguageString(nString);
            if (want.empty())
                return CAutoResult::Fail("string " + std::to_string(nString) +
                                         " is not in the language module");
            CAutoValue<std::string> text = ctx.am.WaitForMessageBox(0);
            if (!text)
                return CAutoResult::Fail("expected a message box of string " +
                                         std::to_string(nString) + ", found none");
            if (text.value.find(want) == std::string::npos)
                return CAutoResult::Fail("expected a message box of string " +
                                         std::to_string(nString) + " (\"" + want + "\"), found \"" +
                                         text.value + "\"");
            return CAutoResult::Ok();
        });
        if (!r)
            return r;
    }
    return ctx.am.AnswerMessageBox(IDOK);
}

CAutoResult PressDialogButton(CScriptContext& ctx, int nID) {
    CAutoValue<HWND> dlg = ctx.am.WaitForDialog(0, ctx.nTimeoutMs);
    if (!dlg)
        return CAutoResult::Fail("expected a dialog, found none");
    CScriptLine line;
    line.args.push_back({std::to_string(nID), false});
    return RunClick(ctx, line);
}

CAutoResult RunOk(CScriptContext& ctx, const CScriptLine&) {
    return PressDialogButton(ctx, IDOK);
}
CAutoResult RunCancel(CScriptContext& ctx, const CScriptLine&) {
    return PressDialogButton(ctx, IDCANCEL);
}

CAutoResult RunScreenshot(CScriptContext& ctx, const CScriptLine& line) {
    CAutoValue<HWND> dlg = ctx.am.WaitForDialog(0, ctx.nTimeoutMs);
    if (!dlg)
        return CAutoResult::Fail("expected a window to take a picture of, found none");
    return ctx.am.Screenshot(line.args[0].text);
}

// ---- expect forms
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

CAutoResult ExpectState(CScriptContext& ctx, int nID, const char* pszWant,
                        CAutoValue<bool> (CAutomation::*pfnRead)(int), bool bWant,
                        const char* pszOther) {
    return PollScript(ctx, [&ctx, nID, pszWant, pfnRead, bWant, pszOther]() -> CAutoResult {
        CAutoValue<bool> r = (ctx.am.*pfnRead)(nID);
        if (!r)
            return r;
        if (r.value != bWant)
            return CAutoResult::Fail("control " + std::to_string(nID) + ": expected " + pszWant +
                                     ", found " + pszOther);
        return CAutoResult::Ok();
    });
}

CAutoResult ExpectChecked(CScriptContext& c, int id, const std::vector<CScriptArg>&) {
    return ExpectState(c, id, "checked", &CAutomation::IsChecked, true, "unchecked");
}
CAutoResult ExpectUnchecked(CScriptContext& c, int id, const std::vector<CScriptArg>&) {
    return ExpectState(c, id, "unchecked", &CAutomation::IsChecked, false, "checked");
}
CAutoResult ExpectEnabled(CScriptContext& c, int id, const std::vector<CScriptArg>&) {
    return ExpectState(c, id, "enabled", &CAutomation::IsEnabled, true, "disabled");
}
CAutoResult ExpectDisabled(CScriptContext& c, int id, const std::vector<CScriptArg>&) {
    return ExpectState(c, id, "disabled", &CAutomation::IsEnabled, false, "enabled");
}
CAutoResult ExpectVisible(CScriptContext& c, int id, const std::vector<CScriptArg>&) {
    return ExpectState(c, id, "visible", &CAutomation::IsVisible, true, "hidden");
}
CAutoResult ExpectHidden(CScriptContext& c, int id, const std::vector<CScriptArg>&) {
    return ExpectState(c, id, "hidden", &CAutomation::IsVisible, false, "visible");
}

CAutoResult ExpectText(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args) {
    const std::string want = args[0].text;
    return PollScript(ctx, [&ctx, nID, want]() -> CAutoResult {
        CAutoValue<std::string> r = ctx.am.GetText(nID);
        if (!r)
            return r;
        if (r.value != want)
            return CAutoResult::Fail("control " + std::to_string(nID) + ": expected text \"" +
                                     want + "\", found \"" + r.value + "\"");
        return CAutoResult::Ok();
    });
}

CAutoResult ExpectItems(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args) {
    const std::vector<std::string> want = Texts(args);
    return PollScript(ctx, [&ctx, nID, want]() -> CAutoResult {
        CAutoValue<std::vector<std::string>> r = ReadControlItems(ctx, nID);
        if (!r)
            return r;
        if (r.value != want)
            return CAutoResult::Fail("control " + std::to_string(nID) + ": expected items " +
                                     Joined(want) + ", found " + Joined(r.value));
        return CAutoResult::Ok();
    });
}

CAutoResult ExpectTree(CScriptContext& ctx, int, const std::vector<CScriptArg>& args) {
    const std::vector<std::string> want = Texts(args);
    return PollScript(ctx, [&ctx, want]() -> CAutoResult {
        CAutoValue<std::vector<std::string>> r = ReadControlItems(ctx, kPageTreeID);
        if (!r)
            return r;
        if (r.value != want)
            return CAutoResult::Fail("expected page tree " + Joined(want) + ", found " +
                                     Joined(r.value));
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
            return CAutoResult::Fail("expected title \"" + want + "\", found \"" + r.value + "\"");
        return CAutoResult::Ok();
    });
}

CAutoResult ExpectMessage(CScriptContext& ctx, int, const std::vector<CScriptArg>& args) {
    const std::string want = args[0].text;
    return PollScript(ctx, [&ctx, want]() -> CAutoResult {
        CAutoValue<std::string> r = ctx.am.WaitForMessageBox(0);
        if (!r)
            return CAutoResult::Fail("expected a message box \"" + want + "\", found none");
        if (r.value != want)
            return CAutoResult::Fail("expected a message box \"" + want + "\", found \"" + r.value +
                                     "\"");
        return CAutoResult::Ok();
    });
}

CAutoResult ExpectHelp(CScriptContext& ctx, int, const std::vector<CScriptArg>& args) {
    return ExpectHelpTopic(ctx, static_cast<unsigned>(ScriptInt(args[0])));
}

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
    {"message", false, "Q", "expect message \"text\"", nullptr, &ExpectMessage},
    {"help", false, "N", "expect help TOPIC", nullptr, &ExpectHelp},
    {"item", true, "N W", "expect ID item N checked|unchecked", &CheckExpectItemState,
     &ExpectItemState},
    {"count", true, "N", "expect ID count N", nullptr, &ExpectItemCount},
    {"position", true, "N", "expect ID position N", nullptr, &ExpectTrackbarPosition},
};

// Splits "expect ..." into its form, the ID (0 without one) and the rest.
const CExpectForm* FindExpectForm(const CScriptLine& line, int& nID, std::vector<CScriptArg>& rest,
                                  std::string& error) {
    if (line.args.empty()) {
        error = "expect needs a control ID or a keyword";
        return nullptr;
    }
    long long n = 0;
    const bool bWithID = !line.args[0].bQuoted && ParseScriptNumber(line.args[0].text, n);
    const std::size_t k = bWithID ? 1 : 0;
    if (k >= line.args.size()) {
        error = "expect ID needs what to expect (checked, text, items, ...)";
        return nullptr;
    }
    const std::string& keyword = line.args[k].text;
    for (const CExpectForm& f : kExpectForms)
        if (f.bWithID == bWithID && keyword == f.pszKeyword && !line.args[k].bQuoted) {
            nID = static_cast<int>(n);
            rest.assign(line.args.begin() + static_cast<std::ptrdiff_t>(k + 1), line.args.end());
            return &f;
        }
    error = std::string("unknown expect form \"") + (bWithID ? "ID " : "") + keyword + "\"";
    return nullptr;
}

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
    return f->pfnCheck == nullptr || f->pfnCheck(rest, error);
}

CAutoResult RunExpect(CScriptContext& ctx, const CScriptLine& line) {
    int nID = 0;
    std::vector<CScriptArg> rest;
    std::string error;
    const CExpectForm* f = FindExpectForm(line, nID, rest, error);
    return f ? f->pfnRun(ctx, nID, rest) : CAutoResult::Fail(error);
}

const CScriptCommand kCommands[] = {
    {"wait", "N", "wait DIALOG", nullptr, &RunWait},
    {"page", "N", "page TEMPLATE", nullptr, &RunPage},
    {"click", "N", "click ID", nullptr, &RunClick},
    {"type", "N Q", "type ID \"text\"", nullptr, &RunType},
    {"key", "N W W? W?", "key ID NAME [ctrl] [shift]", &CheckKey, &RunKey},
    {"select", "N N*", "select ID N...", nullptr, &RunSelect},
    {"slide", "N N", "slide ID N", nullptr, &RunSlide},
    {"check", "N N", "check ID N", nullptr, &RunCheckListItem},
    {"menu", "N", "menu COMMAND", nullptr, &RunMenu},
    {"file", "T", "file \"path\" | file cancel", &CheckFile, &RunFile},
    {"message", "N?", "message [STRING]", nullptr, &RunMessage},
    {"ok", "", "ok", nullptr, &RunOk},
    {"cancel", "", "cancel", nullptr, &RunCancel},
    {"expect", "T*", "expect ...", &CheckExpect, &RunExpect},
    {"screenshot", "T", "screenshot FILE", nullptr, &RunScreenshot},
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
    return c->pfnCheck == nullptr || c->pfnCheck(line, error);
}
