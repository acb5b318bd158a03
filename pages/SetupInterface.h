// The setup interface as the pages load it: a name below the program folder
// ("Setup\setiface.dll") joined to the program folder and loaded by its full
// path, its own folder searched first for what it needs, and released again
// when the object goes. The pages call its procedures, found by name, and
// ignore what they return.
#pragma once

#include <framework/Exceptions.h>
#include <win32/WinError.h>
#include <win32/WinTypes.h>

#include <new>

class CSetupInterface {
public:
    // nCapacity: the room of the joined path, as the caller's buffer has it.
    explicit CSetupInterface(LPCSTR pszName, DWORD nCapacity = MAX_PATH);
    ~CSetupInterface();
    CSetupInterface(const CSetupInterface&) = delete;
    CSetupInterface& operator=(const CSetupInterface&) = delete;

    // True when the module was loaded; otherwise Error() is the load's code.
    bool Loaded() const { return m_hModule != nullptr; }
    DWORD Error() const { return m_dwError; }
    // The procedure (basGetProcAddress), or null with the last error set.
    template <typename F> F Proc(LPCSTR pszName) const {
        return reinterpret_cast<F>(RawProc(pszName));
    }

private:
    FARPROC RawProc(LPCSTR pszName) const;
    HMODULE m_hModule;
    DWORD m_dwError;
};

// For a worker thread, from which no exception may leave: loads the module,
// finds pszProc and calls call(pfn). 0 once it was called; else the load's or
// the look-up's code, 8 when memory ran out, dwFailed for anything else thrown.
template <typename F, typename Call>
DWORD CallSetupProcedure(LPCSTR pszModule, LPCSTR pszProc, DWORD dwFailed, Call&& call) noexcept {
    try {
        CSetupInterface setup(pszModule);
        if (!setup.Loaded())
            return setup.Error();
        const F pfn = setup.Proc<F>(pszProc);
        if (pfn == nullptr)
            return GetLastError();
        call(pfn);
        return 0;
    } catch (const CMemoryException&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    } catch (...) {
        return dwFailed;
    }
}
