/*
 * Runs the script lines in order on a thread of its own and stops at the first that fails. The
 * main thread reports through ConfigDone, and atomic flags carry the state between the two. After
 * a failure CloseEverything clears the open windows, then the script's lock is released, and
 * Finish comes last on each path. CloseEverything loops until ConfigDone has been called, so the
 * caller must call it before joining.
 */
#include "ScriptRunner.h"

#include "ScriptCommands.h"
#include "ScriptLock.h"

#include <framework/Automation.h>

#include <cstdio>

CScriptRunner::CScriptRunner(std::vector<CScriptLine> script, int nTimeoutMs)
    : m_script(std::move(script)), m_nTimeoutMs(nTimeoutMs) {}

// Destroying a joinable std::thread ends the process, and Run uses the members until it returns.
CScriptRunner::~CScriptRunner() {
    Join();
}

void CScriptRunner::Start() {
    m_thread = std::thread([this] { Run(); });
}

void CScriptRunner::ConfigDone() {
    m_bConfigDone = true;
}

void CScriptRunner::WhenFinished(std::function<void()> onFinished) {
    std::lock_guard<std::mutex> guard(m_finishLock);
    m_onFinished = std::move(onFinished);
}

// The callback runs under the mutex, so once WhenFinished(null) has returned, no call is under way
// or still to come. The callback must not call WhenFinished itself, as the mutex is not recursive.
void CScriptRunner::Finish() {
    std::lock_guard<std::mutex> guard(m_finishLock);
    m_bFinished = true;
    if (m_onFinished)
        m_onFinished();
}

void CScriptRunner::Join() {
    if (m_thread.joinable())
        m_thread.join();
}

void CScriptRunner::Fail(const std::string& text) {
    m_bFailed = true;
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

// Cancels whatever is open, innermost first, until cfpDoConfig has returned:
// after a failed check nothing may stay open waiting for a script that stopped.
void CScriptRunner::CloseEverything() {
    CAutomation am(m_nTimeoutMs);
    while (!m_bConfigDone) {
        // Each pass closes one thing and starts again from the top, since closing it may uncover
        // or open another.
        if (am.DismissPopupMenu())
            continue;
        if (am.WaitForFileDialog(0) && am.CancelFileDialog())
            continue;
        if (am.WaitForMessageBox(0)) {
            // OK is the second choice, for a box that cannot be answered with Cancel.
            if (!am.AnswerMessageBox(IDCANCEL))
                am.AnswerMessageBox(IDOK);
            continue;
        }
        CAutoValue<HWND> dlg = am.WaitForDialog(0, 100);
        if (dlg) {
            CAutoValue<bool> cancel = am.IsEnabled(IDCANCEL);
            if (!(cancel && cancel.value && am.Click(IDCANCEL)))
                am.CloseActiveWindow();
            // Gives the dialog up to a second to go, so that the next pass does not act on it
            // again.
            am.WaitForDialogClosed(0, 1000);
        }
    }
}

void CScriptRunner::Run() {
    CAutomation am(m_nTimeoutMs);
    CScriptContext ctx{am, m_nTimeoutMs};
    for (const CScriptLine& line : m_script) {
        CAutoResult r = line.pCommand->pfnRun(ctx, line);
        if (!r) {
            Fail("line " + std::to_string(line.nLine) + ": " + r.error);
            CloseEverything();
            ReleaseScriptLock(ctx);
            Finish();
            return;
        }
    }
    // The script is done; whatever it opened must close by itself now.
    CAutoResult closed = am.WaitForDialogClosed(0, m_nTimeoutMs);
    // A wait that failed does not count if cfpDoConfig has returned in the meantime.
    if (!closed && !m_bConfigDone) {
        CAutoValue<int> id = am.GetDialogID();
        Fail("end of script: " +
             (id ? "dialog " + std::to_string(id.value) : std::string("a window")) +
             " is still open");
        CloseEverything();
    }
    // Held until the windows have closed: an OK just pressed still runs.
    ReleaseScriptLock(ctx);
    Finish();
}
