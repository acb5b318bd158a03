// The framework's exceptions: the memory exception raised when memory runs out,
// and the exception that carries a 32-bit result code up to the function that
// turns it back into a return value. Plain C++ types; throw by value, catch by
// reference.
#pragma once

#include <win32/WinTypes.h>

#include <new>

class CException {
public:
    virtual ~CException() = default;
};

class CMemoryException : public CException {};

class CCodeException : public CException {
public:
    explicit CCodeException(DWORD code) : m_dwCode(code) {}
    DWORD m_dwCode;
};

[[noreturn]] inline void AfxThrowMemoryException() {
    throw CMemoryException();
}
[[noreturn]] inline void AfxThrowCodeException(DWORD code) {
    throw CCodeException(code);
}

// Runs f and turns the exceptions that reach it into result codes: a carried
// code stays, a memory exception (or std::bad_alloc) becomes 8.
template <typename F> DWORD AfxCatchCodes(F&& f) {
    try {
        return f();
    } catch (const CCodeException& e) {
        return e.m_dwCode;
    } catch (const CMemoryException&) {
        return 8;
    } catch (const std::bad_alloc&) {
        return 8;
    }
}
