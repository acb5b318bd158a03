// A second process of the product for the lock tests: constructs CCfgData
// and takes or gives back its access lock, or takes the initialisation mutex,
// on commands read line by line from stdin. Answers each command with one line.
#include "CfgData.h"

#include <win32/Sync.h>

#include <cstdio>
#include <cstring>

int main() {
    CFP_PARAMS params{};
    CCfgData data(&params);
    std::printf("%s\n", data.m_hAccess != nullptr ? "ready" : "no-semaphore");
    std::fflush(stdout);

    HANDLE hInit = nullptr;
    char line[64];
    while (std::fgets(line, sizeof(line), stdin) != nullptr) {
        line[std::strcspn(line, "\r\n")] = '\0';
        const char* reply = "unknown";
        if (std::strcmp(line, "lock") == 0) {
            reply = data.Lock() ? "1" : "0";
        } else if (std::strcmp(line, "unlock") == 0) {
            data.Unlock();
            reply = "ok";
        } else if (std::strcmp(line, "init") == 0) {
            hInit = CreateMutexA(nullptr, FALSE, CFP_INIT_MUTEX_NAME);
            reply = hInit != nullptr && WaitForSingleObject(hInit, 0) == WAIT_OBJECT_0 ? "1" : "0";
        }
        std::printf("%s\n", reply);
        std::fflush(stdout);
    }
    return 0;
}
