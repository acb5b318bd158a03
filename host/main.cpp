// cfgp-host: a small front end of the configuration plug-in. It loads
// libkivCfgP.so, calls cfpInitLibrary, cfpDoConfig and cfpFreeLibrary and
// prints the result of cfpDoConfig; with --script it drives the dialog from a
// driver thread while cfpDoConfig runs on the main thread.
#include "HostOptions.h"
#include "HostWindow.h"
#include "LinkRecorder.h"
#include "PluginLoader.h"
#include "Script.h"
#include "ScriptRunner.h"

#include <win32/NamedObjectFolder.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// After cfpDoConfig has returned the driver may still be finishing a step that
// runs on this thread; keep its events flowing until it ends, which it tells
// the loop itself.
void PumpUntilFinished(CScriptRunner& runner) {
    if (QCoreApplication::instance() != nullptr) {
        QEventLoop loop;
        // Qt owns the call object invokeMethod makes; the analyzer cannot see that.
        // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
        runner.WhenFinished(
            [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
        // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)
        if (!runner.Finished())
            loop.exec();
        runner.WhenFinished(nullptr);
    }
    runner.Join();
}

} // namespace

int main(int argc, char** argv) {
    CHostOptions options;
    std::string error;
    if (!ParseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "cfgp-host: %s\n\n%s", error.c_str(), g_pszHostUsage);
        return 2;
    }
    if (options.bHelp) {
        std::fputs(g_pszHostUsage, stdout);
        return 0;
    }
    if (options.home && !IsFolder(*options.home)) {
        std::fprintf(stderr, "cfgp-host: --home %s: no such folder\n", options.home->c_str());
        return 2;
    }
    std::vector<CScriptLine> script;
    if (options.script && !ParseScriptFile(*options.script, script, error)) {
        // One line for each mistake, each named by the file.
        std::istringstream lines(error);
        for (std::string line; std::getline(lines, line);)
            std::fprintf(stderr, "%s: %s\n", options.script->c_str(), line.c_str());
        return 2;
    }
    if (options.home)
        setenv("TARVO_HOME", options.home->c_str(), 1);

    CPluginLoader plugin;
    if (!plugin.Load(error)) {
        std::fprintf(stderr, "cfgp-host: %s\n", error.c_str());
        return 2;
    }
    const CPluginEntryPoints& cfp = plugin.Entries();

    // A failed cfpInitLibrary has undone itself; a cfpFreeLibrary after it
    // would have no call to pair with.
    bool bInitialised = false;
    if (!options.bNoInit) {
        const uint32_t init = cfp.pfnInit();
        if (init != 0)
            std::fprintf(stderr, "cfgp-host: cfpInitLibrary returned %u\n", init);
        bInitialised = init == 0;
    }

    // The host's own window owns the dialog and hears the messages the
    // dialog posts to its caller; it needs the Qt application object that
    // cfpInitLibrary made.
    auto window = std::make_unique<CHostWindow>();
    std::unique_ptr<CLinkRecorder> links;
    std::unique_ptr<CScriptRunner> runner;
    if (options.script) {
        links = std::make_unique<CLinkRecorder>();
        runner = std::make_unique<CScriptRunner>(std::move(script));
        runner->Start();
    }

    CFP_PARAMS params{};
    params.dwFlags = options.dwFlags;
    params.hWndParent = window->Handle();
    params.nInitialPage = options.nInitialPage;
    const uint32_t result = cfp.pfnDoConfig(options.bNullParams ? nullptr : &params);

    if (runner) {
        runner->ConfigDone();
        PumpUntilFinished(*runner);
    }
    links.reset();
    window.reset();
    if (bInitialised)
        cfp.pfnFree();

    std::printf("result %u\n", result);
    std::fflush(stdout);
    // 1460 is also a lock another process holds; say so only when the lock
    // objects cannot be had at all, which no retry mends.
    std::string folder;
    std::string problem;
    if (result == 1460 && Win32CheckNamedObjectFolder(folder, problem) != 0)
        std::fprintf(stderr, "cfgp-host: the settings' lock objects cannot be opened: %s %s\n",
                     folder.c_str(), problem.c_str());
    return runner && !runner->Succeeded() ? 1 : 0;
}
