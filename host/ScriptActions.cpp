/*
 * Carries out script commands on the dialog through ctx.am and checks the words of two of them.
 * The Check functions look only at the line, while the Run functions wait for what they need,
 * return a failure if it does not come, and otherwise act. Arguments are read by position without
 * testing their count, so a line must already fit its command. RunKey also relies on CheckKey
 * having accepted the line.
 */
#include "ScriptActions.h"

#include "ScriptPages.h"
#include "ScriptTreeCommands.h"

#include <framework/AutoExpect.h>
#include <framework/Automation.h>

#include <cctype>

namespace {

// ---- key names
struct CKeyName {
    const char* pszName;
    UINT vk;
};
const CKeyName kKeys[] = {{"space", VK_SPACE},   {"enter", VK_RETURN},  {"escape", VK_ESCAPE},
                          {"insert", VK_INSERT}, {"delete", VK_DELETE}, {"tab", VK_TAB},
                          {"up", VK_UP},         {"down", VK_DOWN}};

// Table names match in exact case, so "Enter" is unknown. A single letter may have either case:
// "a" and "A" both give 65, the virtual-key code of the A key, and shift must be asked for as a
// modifier. vk is left alone on failure.
bool KeyCode(const std::string& name, UINT& vk) {
    for (const CKeyName& k : kKeys)
        if (name == k.pszName) {
            vk = k.vk;
            return true;
        }
    // The cast to unsigned char is needed because isalpha and toupper are undefined for negative
    // values, which a plain char can hold for non-ASCII bytes.
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
        return true;
    }
    return false;
}

} // namespace

bool CheckKey(const CScriptLine& line, std::string& error) {
    UINT vk = 0;
    if (!KeyCode(line.args[1].text, vk)) {
        error = "unknown key \"" + line.args[1].text +
                "\" (space, enter, escape, insert, delete, tab, up, down or one letter)";
        return false;
    }
    // Argument 0 is the control and argument 1 the key, so modifiers start at 2. There may be
    // none, and a repeated one is accepted.
    for (std::size_t i = 2; i < line.args.size(); ++i)
        if (line.args[i].text != "ctrl" && line.args[i].text != "shift") {
            error = "unknown modifier \"" + line.args[i].text + "\" (ctrl or shift)";
            return false;
        }
    return true;
}

bool CheckFile(const CScriptLine& line, std::string& error) {
    // The quotes decide the meaning: "cancel" in quotes is a path of that name, the bare word
    // dismisses the file dialog.
    if (!line.args[0].bQuoted && line.args[0].text != "cancel") {
        error = "file takes a \"quoted path\" or the word cancel";
        return false;
    }
    return true;
}

CAutoResult RunWait(CScriptContext& ctx, const CScriptLine& line) {
    const int nTemplate = ScriptInt(line.args[0]);
    CAutoValue<HWND> r = ctx.am.WaitForDialog(nTemplate, ctx.nTimeoutMs);
    if (!r) {
        // Asked only after the wait failed, so that the message can set the dialog expected beside
        // the one shown, or say that there is none.
        CAutoValue<int> shown = ctx.am.GetDialogID();
        return AfxExpectFailure("", "dialog " + std::to_string(nTemplate),
                                shown ? "dialog " + std::to_string(shown.value)
                                      : std::string("no dialog"));
    }
    return CAutoResult::Ok();
}

CAutoResult RunPage(CScriptContext& ctx, const CScriptLine& line) {
    return SelectPageByTemplate(ctx, ScriptInt(line.args[0]));
}

CAutoResult RunClick(CScriptContext& ctx, const CScriptLine& line) {
    const int nID = ScriptInt(line.args[0]);
    // Typing and selecting wait with WaitForControl; a click also requires the control to be
    // enabled. A failed query and a disabled control give different failures, and the click is
    // sent only after the check has passed.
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
    // The result is ignored because CheckKey refuses unknown names; without that check vk would
    // stay 0.
    KeyCode(line.args[1].text, vk);
    UINT mods = 0;
    for (std::size_t i = 2; i < line.args.size(); ++i)
        mods |= line.args[i].text == "ctrl" ? CAutomation::kControl : CAutomation::kShift;
    CAutoResult r = WaitForControl(ctx, nID);
    return r ? ctx.am.PressKey(nID, vk, mods) : r;
}

CAutoResult RunSelect(CScriptContext& ctx, const CScriptLine& line) {
    // One quoted argument after the control selects a tree item by text; otherwise the arguments
    // are list item numbers. So select 7 2 4 passes items 2 and 4, and select 7 alone would pass
    // an empty list.
    if (line.args.size() == 2 && line.args[1].bQuoted)
        return RunSelectTreeItem(ctx, line);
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
    // The menu's texts are not used: the wait only makes sure a popup is open before the command
    // is chosen by its ID.
    CAutoValue<std::vector<std::string>> menu = ctx.am.WaitForPopupMenu(ctx.nTimeoutMs);
    if (!menu)
        return AfxExpectFailure("", "a popup menu", "none");
    return ctx.am.ChooseMenuCommand(static_cast<UINT>(ScriptInt(line.args[0])));
}

CAutoResult RunFile(CScriptContext& ctx, const CScriptLine& line) {
    CAutoResult r = ctx.am.WaitForFileDialog(ctx.nTimeoutMs);
    if (!r)
        return AfxExpectFailure("", "a file dialog", "none");
    return line.args[0].bQuoted ? ctx.am.AnswerFileDialog(line.args[0].text)
                                : ctx.am.CancelFileDialog();
}

CAutoResult RunMessage(CScriptContext& ctx, const CScriptLine& line) {
    CAutoValue<std::string> box = ctx.am.WaitForMessageBox(ctx.nTimeoutMs);
    if (!box)
        return AfxExpectFailure("", "a message box", "none");
    // Without an argument any message box will do and is simply answered.
    if (!line.args.empty()) {
        const UINT nString = static_cast<UINT>(ScriptInt(line.args[0]));
        // The language module belongs to the UI thread; the check runs there.
        CAutoResult r = PollScript(ctx, [&ctx, nString]() -> CAutoResult {
            const std::string want = LoadLanguageString(nString);
            // An empty string is found in every text, so without this test a missing string would
            // match whatever box is shown.
            if (want.empty())
                return CAutoResult::Fail("string " + std::to_string(nString) +
                                         " is not in the language module");
            // The box was already waited for above, so a timeout of 0 asks only for what is
            // showing now.
            CAutoValue<std::string> text = ctx.am.WaitForMessageBox(0);
            if (!text)
                return AfxExpectFailure("", "a message box of string " + std::to_string(nString),
                                        "none");
            // The string need only occur somewhere in the box, so text around it does not matter.
            if (text.value.find(want) == std::string::npos)
                return AfxExpectFailure("",
                                        "a message box of string " + std::to_string(nString) +
                                            " (\"" + want + "\")",
                                        "\"" + text.value + "\"");
            return CAutoResult::Ok();
        });
        // On a mismatch the box is left unanswered.
        if (!r)
            return r;
    }
    return ctx.am.AnswerMessageBox(IDOK);
}

namespace {

CAutoResult PressDialogButton(CScriptContext& ctx, int nID) {
    CAutoValue<HWND> dlg = ctx.am.WaitForDialog(0, ctx.nTimeoutMs);
    if (!dlg)
        return AfxExpectFailure("", "a dialog", "none");
    CScriptLine line;
    // RunClick reads only the first argument, so a line holding just the button's ID is enough.
    // IDOK is 1, goes in as the text "1" and is read back as a number; the button thus gets the
    // same enabled check as a scripted click.
    line.args.push_back({std::to_string(nID), false});
    return RunClick(ctx, line);
}

} // namespace

CAutoResult RunOk(CScriptContext& ctx, const CScriptLine&) {
    return PressDialogButton(ctx, IDOK);
}
CAutoResult RunCancel(CScriptContext& ctx, const CScriptLine&) {
    return PressDialogButton(ctx, IDCANCEL);
}

CAutoResult RunScreenshot(CScriptContext& ctx, const CScriptLine& line) {
    // Waiting first turns a missing window into a failure of its own before a picture is tried.
    CAutoValue<HWND> dlg = ctx.am.WaitForDialog(0, ctx.nTimeoutMs);
    if (!dlg)
        return AfxExpectFailure("", "a window to take a picture of", "none");
    return ctx.am.Screenshot(line.args[0].text);
}
