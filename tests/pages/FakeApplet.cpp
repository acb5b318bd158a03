// Stands in for "mmsys.cpl" in the Sounds page's tests: it logs every
// control-panel message it gets to $FAKE_CPL_LOG, one line each
// ("message owner-is-set lParam1 lParam2"; for CPL_NEWINQUIRE lParam2 is left
// out, it is the caller's record), and answers as told:
//   FAKE_CPL_COUNT   applets (default 1)
//   FAKE_CPL_SIZE    the size field written by CPL_NEWINQUIRE (default 468)
//   FAKE_CPL_DATA    the data value written by CPL_NEWINQUIRE (default 77)
//   FAKE_CPL_DBLCLK  the answer to CPL_DBLCLK (default 0)
// Built without FAKE_CPL_EXPORT it exports no CPlApplet at all.
#include <win32/Cpl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if FAKE_CPL_EXPORT

namespace {

long Setting(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

void Log(UINT uMsg, HWND hwnd, LPARAM lParam1, const LPARAM* pParam2) {
    const char* path = std::getenv("FAKE_CPL_LOG");
    if (path == nullptr)
        return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%u %d %ld", uMsg, hwnd != nullptr ? 1 : 0, static_cast<long>(lParam1));
        if (pParam2 != nullptr)
            std::fprintf(f, " %ld", static_cast<long>(*pParam2));
        std::fprintf(f, "\n");
        std::fclose(f);
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) LONG CPlApplet(HWND hwnd, UINT uMsg,
                                                                 LPARAM lParam1, LPARAM lParam2) {
    Log(uMsg, hwnd, lParam1, uMsg == CPL_NEWINQUIRE ? nullptr : &lParam2);
    switch (uMsg) {
    case CPL_GETCOUNT:
        return static_cast<LONG>(Setting("FAKE_CPL_COUNT", 1));
    case CPL_NEWINQUIRE: {
        // The caller's record has room for the wide form.
        auto* pInfo = reinterpret_cast<NEWCPLINFOW*>(lParam2);
        std::memset(pInfo, 0, sizeof *pInfo);
        pInfo->dwSize = static_cast<DWORD>(Setting("FAKE_CPL_SIZE", sizeof(NEWCPLINFOW)));
        pInfo->lData = static_cast<LONG>(Setting("FAKE_CPL_DATA", 77));
        return 0;
    }
    case CPL_DBLCLK:
        return static_cast<LONG>(Setting("FAKE_CPL_DBLCLK", 0));
    default:
        return 1;
    }
}

#else

extern "C" __attribute__((visibility("default"))) int FakeAppletWithoutEntry() {
    return 0;
}

#endif
