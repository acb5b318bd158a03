// The operating-system types that the plug-in and the stand-in libraries use.
// They keep the widths of the target system: a DWORD is 32 bits everywhere,
// while handles and message parameters are pointer-sized.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT = int;
using UINT = unsigned int;
using BOOL = int;
using CHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using COLORREF = DWORD;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Opaque handle kinds. Each is a distinct pointer type, as with strict handle
// checking on the target system, so that a window handle cannot be passed where
// a module handle is expected.
#define CFGP_DECLARE_HANDLE(name)                                                                  \
    struct name##__;                                                                               \
    using name = name##__* // NOLINT(bugprone-macro-parentheses): a type, not an expression
using HANDLE = void*;
CFGP_DECLARE_HANDLE(HWND);
CFGP_DECLARE_HANDLE(HINSTANCE);
CFGP_DECLARE_HANDLE(HICON);
CFGP_DECLARE_HANDLE(HMENU);
CFGP_DECLARE_HANDLE(HKEY);
CFGP_DECLARE_HANDLE(HCURSOR);
CFGP_DECLARE_HANDLE(HTREEITEM);
CFGP_DECLARE_HANDLE(HIMAGELIST);
using HMODULE = HINSTANCE;
using FARPROC = void (*)();

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))
#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu

// The only registry root the product uses for its per-user values.
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

inline WORD LOWORD(DWORD_PTR v) {
    return static_cast<WORD>(v & 0xFFFF);
}
inline WORD HIWORD(DWORD_PTR v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
inline DWORD MAKELONG(WORD lo, WORD hi) {
    return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
}
inline COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
