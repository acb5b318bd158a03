// A second process for the named-object tests.
//
//   win32_object_holder hold-semaphore NAME [MS]  create or open (1 of 1), wait: "held"/"timeout"
//   win32_object_holder open-semaphore NAME   create or open (1 of 1): "created"/"opened"
//   win32_object_holder take-semaphore NAME   create or open, wait 0 ms: "got"/"busy"
//   win32_object_holder hold-mutex NAME [MS]  create or open, wait: "held"/"abandoned"/"timeout"
//
// The holding waits last MS milliseconds, 15000 unless given.
//
// Then reads commands from stdin, one line each, answering one line:
// "release" (gives the count back or releases the mutex), "close" (closes
// the handle), "exit". End of input ends the process.
#include <win32/Sync.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

const char* WaitResult(DWORD result) {
    switch (result) {
    case WAIT_OBJECT_0:
        return "held";
    case WAIT_ABANDONED:
        return "abandoned";
    case WAIT_TIMEOUT:
        return "timeout";
    default:
        return "failed";
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s COMMAND NAME [MS]\n", argv[0]);
        return 2;
    }
    const std::string command = argv[1];
    const char* name = argv[2];
    const DWORD waitMs = argc == 4 ? static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10)) : 15000;
    const bool mutex = command == "hold-mutex";
    HANDLE handle =
        mutex ? CreateMutexA(nullptr, FALSE, name) : CreateSemaphoreA(nullptr, 1, 1, name);
    if (handle == nullptr) {
        std::printf("error %u\n", GetLastError());
        std::fflush(stdout);
        return 1;
    }
    if (command == "hold-semaphore" || command == "hold-mutex") {
        Say(WaitResult(WaitForSingleObject(handle, waitMs)));
    } else if (command == "open-semaphore") {
        Say(GetLastError() == ERROR_ALREADY_EXISTS ? "opened" : "created");
    } else if (command == "take-semaphore") {
        Say(WaitForSingleObject(handle, 0) == WAIT_OBJECT_0 ? "got" : "busy");
    } else {
        Say("unknown");
        return 2;
    }

    char line[64];
    while (std::fgets(line, sizeof(line), stdin) != nullptr) {
        line[std::strcspn(line, "\r\n")] = '\0';
        if (std::strcmp(line, "release") == 0) {
            const BOOL ok = mutex ? ReleaseMutex(handle) : ReleaseSemaphore(handle, 1, nullptr);
            Say(ok ? "released" : "failed");
        } else if (std::strcmp(line, "close") == 0) {
            Say(CloseHandle(handle) ? "closed" : "failed");
            handle = nullptr;
        } else if (std::strcmp(line, "exit") == 0) {
            Say("bye");
            return 0;
        } else {
            Say("unknown");
        }
    }
    return 0;
}
