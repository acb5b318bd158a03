// tarvo-settings report get|set|list|delete-object: the report settings object
// "*Simple" of storage 2, reached through the storage library that the base
// library loads, exactly as the plug-in reaches it.
#include "CommandGroup.h"

#include <ReportObject.h>
#include <base/kivBase.h>
#include <storage/kivDbs.h>
#include <win32/WinError.h>

#include <cstdio>
#include <strings.h>
#include <utility>

namespace {
using SProperties = std::vector<std::pair<std::string, std::string>>;

// Called by the storage library for each property. The context must be the SProperties that List()
// passes; the texts are copied into it, so nothing depends on the library's pointers after the
// call.
BOOL CollectProperty(LPCSTR name, LPCSTR value, LPVOID context) {
    static_cast<SProperties*>(context)->emplace_back(name, value);
    return TRUE;
}

// The storage library with storage 2 open, for one command.
class CReportStorage {
public:
    // Undoes Open() in reverse: the storage needs its library loaded, and the library was loaded
    // through the base library. Each step has its own test, so an Open() that stopped halfway is
    // undone just as far as it got.
    ~CReportStorage() {
        if (m_hStorage != nullptr && m_pfnRelease != nullptr) {
            m_pfnRelease(m_hStorage);
        }
        if (m_hModule != nullptr) {
            basFreeStorage(m_hModule);
        }
        if (m_bBaseUp) {
            basFreeLibrary();
        }
    }

    // kExitOk, or the failure already reported.
    int Open() {
        if (const DWORD code = basInitLibrary(1)) {
            return Failure(std::string("program folder ") + fsGetTarvoProgramPath(), code);
        }
        // Set only after the start succeeded, so the destructor does not free a base library that
        // never came up.
        m_bBaseUp = true;
        const std::string folder = fsGetTarvoProgramPath();
        m_hModule = basLoadStorage();
        if (m_hModule == nullptr) {
            return Failure("cannot load the storage library from " + folder, GetLastError());
        }
        // The chain stops at the first procedure that is not found, so m_missing holds that name
        // for the message. All are looked up before the storage is opened, which means
        // m_pfnRelease is known whenever there is a handle to release.
        if (!Find(m_pfnGetStorage, "_dbsGetStorage@4") ||
            !Find(m_pfnObjectByName, "_dbsObjectByName@16") ||
            !Find(m_pfnCreate, "_dbsCreateObject@24") ||
            !Find(m_pfnSet, "_dbsSetObjectPropertyA@16") ||
            !Find(m_pfnRelease, "_dbsReleaseStorage@4") ||
            !Find(m_pfnEnum, "_dbsEnumObjectProperties@16") ||
            !Find(m_pfnDelete, "_dbsDeleteObject@8")) {
            return Failure("the storage library in " + folder + " lacks " + m_missing,
                           ERROR_PROC_NOT_FOUND);
        }
        // A null handle is the only sign of failure; the reason comes from GetLastError.
        m_hStorage = m_pfnGetStorage(CFP_REPORT_STORAGE);
        if (m_hStorage == nullptr) {
            return Failure("cannot open storage " + std::to_string(CFP_REPORT_STORAGE) + " in " +
                               folder,
                           GetLastError());
        }
        return kExitOk;
    }

    // Commands run only after Open() has found every procedure, which the
    // analyzer does not always follow into Open().
    // NOLINTBEGIN(clang-analyzer-core.CallAndMessage)
    // 0, ERROR_NO_MORE_ITEMS when the object does not exist, or the failure.
    DWORD FindObject(HANDLE& object) const {
        return m_pfnObjectByName(m_hStorage, &object, CFP_REPORT_OBJECT_NAME,
                                 CFP_REPORT_OBJECT_TYPE);
    }
    DWORD CreateObject(HANDLE& object) const {
        return m_pfnCreate(m_hStorage, &object, CFP_REPORT_OBJECT_TYPE, CFP_REPORT_OBJECT_NAME, "",
                           0);
    }
    DWORD Set(HANDLE object, const std::string& name, const std::string& text) const {
        return m_pfnSet(m_hStorage, object, name.c_str(), text.c_str());
    }
    // Hands the list to CollectProperty as its context. Properties are appended, so the caller
    // passes an empty list.
    DWORD List(HANDLE object, SProperties& properties) const {
        return m_pfnEnum(m_hStorage, object, CollectProperty, &properties);
    }
    DWORD Delete(HANDLE object) const { return m_pfnDelete(m_hStorage, object); }
    // NOLINTEND(clang-analyzer-core.CallAndMessage)

private:
    // T is taken from the member that is passed in, so each address is cast to that member's own
    // type. The name must be the decorated one, whose number after "@" is the size of the
    // arguments in bytes.
    template <typename T> bool Find(T& procedure, const char* name) {
        procedure = reinterpret_cast<T>(basGetProcAddress(m_hModule, name));
        if (procedure == nullptr) {
            m_missing = name;
        }
        return procedure != nullptr;
    }

    bool m_bBaseUp = false;
    HMODULE m_hModule = nullptr;
    HANDLE m_hStorage = nullptr;
    std::string m_missing;
    // The pointer types are taken from the declarations in the storage header, so a changed
    // signature there shows up as a compile error in the calls above. The addresses themselves are
    // found at run time.
    decltype(&dbsGetStorage) m_pfnGetStorage = nullptr;
    decltype(&dbsObjectByName) m_pfnObjectByName = nullptr;
    decltype(&dbsCreateObject) m_pfnCreate = nullptr;
    decltype(&dbsSetObjectPropertyA) m_pfnSet = nullptr;
    decltype(&dbsReleaseStorage) m_pfnRelease = nullptr;
    decltype(&dbsEnumObjectProperties) m_pfnEnum = nullptr;
    decltype(&dbsDeleteObject) m_pfnDelete = nullptr;
};

const std::string kObjectText = std::string("report object ") + CFP_REPORT_OBJECT_NAME;

// The object, or the exit status when it is absent or cannot be looked up.
int NeedObject(const CReportStorage& storage, HANDLE& object) {
    // Keeps "there is no object" (exit status 3) apart from a failed lookup (exit status 1).
    // object may be used only when the result is kExitOk.
    const DWORD code = storage.FindObject(object);
    if (code == ERROR_NO_MORE_ITEMS) {
        return Absent(kObjectText + " does not exist");
    }
    if (code != 0) {
        return Failure("cannot look up " + kObjectText, code);
    }
    return kExitOk;
}

int ListProperties(const CReportStorage& storage, HANDLE object, SProperties& properties) {
    if (const DWORD code = storage.List(object, properties)) {
        return Failure("cannot read the properties of " + kObjectText, code);
    }
    return kExitOk;
}
} // namespace

// Arguments are checked first, then the program folder, and only then is the library loaded, so a
// mistyped command touches no storage.
int RunReportGroup(const std::vector<std::string>& args) {
    const std::string command = args.empty() ? "" : args[0];
    const size_t n = args.size();
    const bool known = (command == "get" && n == 2) || (command == "set" && n == 3) ||
                       (command == "list" && n == 1) || (command == "delete-object" && n == 1);
    if (!known) {
        return UsageError(command.empty() ? "report needs a command"
                                          : "bad use of report " + command);
    }
    // The two commands excluded here have no second word; for get and set the count test above
    // guarantees that args[1] exists.
    if (command != "list" && command != "delete-object" && args[1].empty()) {
        return UsageError("a property needs a name");
    }
    if (const int status = NeedProgramFolder()) {
        return status;
    }
    // Lives until the function returns, so each return below, failures included, closes the
    // storage and unloads the library.
    CReportStorage storage;
    if (const int status = storage.Open()) {
        return status;
    }
    HANDLE object = nullptr;

    // Handled before NeedObject because this is the one command that may run without the object:
    // it makes it.
    if (command == "set") {
        DWORD code = storage.FindObject(object);
        // Creates only when the lookup says there is no such object. Any other failure is passed
        // on, and the test below covers both the lookup and the creation.
        if (code == ERROR_NO_MORE_ITEMS) {
            code = storage.CreateObject(object);
        }
        if (code != 0) {
            return Failure("cannot open or create " + kObjectText, code);
        }
        if (const DWORD setCode = storage.Set(object, args[1], args[2])) {
            return Failure("cannot write " + args[1] + " of " + kObjectText, setCode);
        }
        return kExitOk;
    }
    if (const int status = NeedObject(storage, object)) {
        return status;
    }
    if (command == "delete-object") {
        if (const DWORD code = storage.Delete(object)) {
            return Failure("cannot delete " + kObjectText, code);
        }
        return kExitOk;
    }
    // Both "list" and "get" read all properties; "get" then picks its one from the list.
    SProperties properties;
    if (const int status = ListProperties(storage, object, properties)) {
        return status;
    }
    if (command == "list") {
        for (const auto& [name, value] : properties) {
            std::printf("%s=%s\n", name.c_str(), value.c_str());
        }
        return kExitOk;
    }
    // Property names are compared without letter case, as the storage does.
    for (const auto& [name, value] : properties) {
        // The first match wins, and the rest of the list is not looked at.
        if (strcasecmp(name.c_str(), args[1].c_str()) == 0) {
            std::printf("%s\n", value.c_str());
            return kExitOk;
        }
    }
    return Absent(args[1] + " of " + kObjectText + " is not set");
}
