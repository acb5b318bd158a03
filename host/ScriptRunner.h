// Runs a parsed script on a driver thread while cfpDoConfig runs on the main
// thread.
#pragma once

#include "Script.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CScriptRunner {
public:
    explicit CScriptRunner(std::vector<CScriptLine> script, int nTimeoutMs = 10000);
    ~CScriptRunner();

    // Starts the driver thread.
    void Start();
    // Tells the driver that cfpDoConfig has returned: after a failure it stops
    // closing windows, and a script still waiting ends with a failure.
    void ConfigDone();
    bool Finished() const { return m_bFinished.load(); }
    // Called on the driver thread as soon as the script has finished (not
    // when it had finished before); null to stop it.
    void WhenFinished(std::function<void()> onFinished);
    void Join();
    // False when a command failed; the failure was printed to standard error.
    bool Succeeded() const { return !m_bFailed.load(); }

private:
    void Run();
    void Finish();
    void Fail(const std::string& text);
    void CloseEverything();

    std::vector<CScriptLine> m_script;
    int m_nTimeoutMs;
    std::thread m_thread;
    std::atomic<bool> m_bConfigDone{false};
    std::atomic<bool> m_bFinished{false};
    std::atomic<bool> m_bFailed{false};
    std::mutex m_finishLock;
    std::function<void()> m_onFinished;
};
