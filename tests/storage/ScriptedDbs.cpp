// A storage module for the tests that cannot be set up with real databases:
// it keeps one object in memory, fails the calls it is told to, and logs
// every call. The test loads it itself as well, so its state outlives the
// plug-in's loading and freeing.
#include <storage/kivDbs.h>
#include <win32/WinError.h>

#include <map>
#include <string>

namespace {
struct SScript {
    bool bObjectExists = false;
    bool bNullStorage = false;
    DWORD dwNullStorageError = 0;
    DWORD dwFindFailure = 0;
    DWORD dwCreateFailure = 0;
    std::map<std::string, DWORD> getFailures;
    std::map<std::string, DWORD> setFailures;
    std::map<std::string, std::string> properties;
    std::string log;
};

SScript& Script() {
    static SScript script;
    return script;
}

int g_storage = 0;
int g_object = 0;
HANDLE const kStorage = &g_storage;
HANDLE const kObject = &g_object;
} // namespace

#define SCRIPTED_EXPORT extern "C" __attribute__((visibility("default")))

// "reset", "object" (it exists), "null-storage" (with the last error code),
// "fail-find", "fail-create", "fail-get" and "fail-set" (of property name),
// "put" (property name = text, as stored before the test).
SCRIPTED_EXPORT void scriptedDbsControl(const char* command, const char* name, const char* text,
                                        DWORD code) {
    SScript& s = Script();
    const std::string what = command;
    if (what == "reset") {
        s = SScript();
    } else if (what == "object") {
        s.bObjectExists = true;
    } else if (what == "null-storage") {
        s.bNullStorage = true;
        s.dwNullStorageError = code;
    } else if (what == "fail-find") {
        s.dwFindFailure = code;
    } else if (what == "fail-create") {
        s.dwCreateFailure = code;
    } else if (what == "fail-get") {
        s.getFailures[name] = code;
    } else if (what == "fail-set") {
        s.setFailures[name] = code;
    } else if (what == "put") {
        s.properties[name] = text;
    }
}

// One line per call: "get NAME", "set NAME=TEXT", "storage", "find", "create",
// "release", "begin", "end 1|0".
SCRIPTED_EXPORT const char* scriptedDbsLog() {
    return Script().log.c_str();
}

SCRIPTED_EXPORT HANDLE dbsGetStorage(DWORD number) {
    SScript& s = Script();
    s.log += "storage " + std::to_string(number) + "\n";
    if (s.bNullStorage) {
        SetLastError(s.dwNullStorageError);
        return nullptr;
    }
    return kStorage;
}

SCRIPTED_EXPORT DWORD dbsObjectByName(HANDLE storage, HANDLE* object, LPCSTR name, DWORD type) {
    SScript& s = Script();
    s.log += "find " + std::string(name) + " " + std::to_string(type) + "\n";
    *object = nullptr;
    if (storage != kStorage) {
        return ERROR_INVALID_HANDLE;
    }
    if (s.dwFindFailure != 0) {
        return s.dwFindFailure;
    }
    if (!s.bObjectExists) {
        return ERROR_NO_MORE_ITEMS;
    }
    *object = kObject;
    return 0;
}

SCRIPTED_EXPORT DWORD dbsGetObjectPropertyA(HANDLE storage, HANDLE object, LPCSTR property,
                                            LPSTR buffer, DWORD capacity, LPCSTR defaultText) {
    SScript& s = Script();
    s.log += "get " + std::string(property) + "\n";
    if (storage != kStorage || object != kObject) {
        return ERROR_INVALID_HANDLE;
    }
    if (const auto it = s.getFailures.find(property); it != s.getFailures.end()) {
        return it->second;
    }
    const auto it = s.properties.find(property);
    const std::string value = it != s.properties.end() ? it->second : defaultText;
    const std::string cut = value.substr(0, capacity - 1);
    cut.copy(buffer, cut.size());
    buffer[cut.size()] = '\0';
    return 0;
}

SCRIPTED_EXPORT DWORD dbsCreateObject(HANDLE storage, HANDLE* object, DWORD type, LPCSTR name,
                                      LPCSTR text, DWORD flags) {
    SScript& s = Script();
    s.log += "create " + std::string(name) + " " + std::to_string(type) + " [" + text + "] " +
             std::to_string(flags) + "\n";
    if (storage != kStorage) {
        return ERROR_INVALID_HANDLE;
    }
    if (s.dwCreateFailure != 0) {
        return s.dwCreateFailure;
    }
    s.bObjectExists = true;
    *object = kObject;
    return 0;
}

SCRIPTED_EXPORT DWORD dbsSetObjectPropertyA(HANDLE storage, HANDLE object, LPCSTR property,
                                            LPCSTR text) {
    SScript& s = Script();
    s.log += "set " + std::string(property) + "=" + text + "\n";
    if (storage != kStorage || object != kObject) {
        return ERROR_INVALID_HANDLE;
    }
    if (const auto it = s.setFailures.find(property); it != s.setFailures.end()) {
        return it->second;
    }
    s.properties[property] = text;
    return 0;
}

SCRIPTED_EXPORT DWORD dbsReleaseStorage(HANDLE storage) {
    Script().log += "release\n";
    return storage == kStorage ? 0 : ERROR_INVALID_HANDLE;
}

// Transactions are logged as "begin" and "end 1" (commit) or "end 0"; writes
// inside are applied at once, as the calls' order is what the tests look at.
SCRIPTED_EXPORT DWORD dbsBeginTransaction(HANDLE storage) {
    Script().log += "begin\n";
    return storage == kStorage ? 0 : ERROR_INVALID_HANDLE;
}

SCRIPTED_EXPORT DWORD dbsEndTransaction(HANDLE storage, BOOL commit) {
    Script().log += std::string("end ") + (commit ? "1" : "0") + "\n";
    return storage == kStorage ? 0 : ERROR_INVALID_HANDLE;
}
