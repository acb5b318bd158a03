/*
 * Lets a script check what left the dialog, by polling the messages noted by the host window and
 * the addresses noted by the link recorder. A successful try takes its entry, and a failed one
 * lists what the record holds, so the report shows what came instead.
 */
#include "ScriptCallerCommands.h"

#include "HostWindow.h"
#include "LinkRecorder.h"

#include <framework/AutoExpect.h>

namespace {

template <typename T, typename Text> std::string Listed(const std::vector<T>& values, Text text) {
    std::string s;
    for (const T& v : values)
        s += (s.empty() ? "" : ", ") + text(v);
    return s.empty() ? "nothing" : s;
}

} // namespace

CAutoResult ExpectReceived(CScriptContext& ctx, int, const std::vector<CScriptArg>& args) {
    // The number passes through int and back to UINT, which keeps all 32 bits.
    const UINT nWant = static_cast<UINT>(ScriptInt(args[0]));
    return PollScript(ctx, [nWant]() -> CAutoResult {
        // Looked up on each try, so a window that appears during the wait still counts.
        CHostWindow* pWindow = CHostWindow::Current();
        if (pWindow == nullptr)
            return CAutoResult::Fail("the host has no window to receive messages");
        if (pWindow->TakeReceived(nWant))
            return CAutoResult::Ok();
        return AfxExpectFailure("", "message " + std::to_string(nWant),
                                Listed(pWindow->Received(), [](UINT n) {
                                    return "message " + std::to_string(n);
                                }) + " received");
    });
}

CAutoResult ExpectOpened(CScriptContext& ctx, int, const std::vector<CScriptArg>& args) {
    const std::string want = args[0].text;
    return PollScript(ctx, [want]() -> CAutoResult {
        if (CLinkRecorder::TakeOpened(want))
            return CAutoResult::Ok();
        return AfxExpectFailure("", "\"" + want + "\" opened",
                                Listed(CLinkRecorder::Opened(), [](const std::string& s) {
                                    return "\"" + s + "\"";
                                }) + " opened");
    });
}
