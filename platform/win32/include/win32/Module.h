// Loading modules by path and finding their procedures.
//
// A module is either a shared object (dlopen) or a language resource module
// (a file in the resource-module format, recognised by its signature), so that
// "Lang.dll" can be loaded like any other module and its resources looked up.
//
// Names of the target system are mapped in one place: "\" becomes "/"; a file
// name ending in ".dll" or ".cpl" that does not exist as given is looked for as
// "lib<stem>.so" in the same folder ("Setup\setiface.dll" ->
// "Setup/libsetiface.so", "mmsys.cpl" -> "libmmsys.so"), each also with the
// letter case of the file name ignored ("Setup\SetIFace.dll" finds the same
// file; the folders keep their case). A name without a folder
// is searched in the folders of WIN32_MODULE_PATH (colon-separated) when that is
// set, else in the system module folder of the installation.
#pragma once

#include <win32/WinError.h>

#include <string>

#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008u

HMODULE LoadLibraryA(LPCSTR name);
HMODULE LoadLibraryExA(LPCSTR name, HANDLE reserved, DWORD flags);
BOOL FreeLibrary(HMODULE module);
// Exact symbol look-up; decorated names are the base library's concern.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// The file the module was loaded from.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD capacity);

// The file a module name maps to (see above), or an empty text when no such
// file exists.
std::string Win32ResolveModulePath(LPCSTR name);

// Why the calling thread's last failed load failed (the file and the reason,
// e.g. what the dynamic linker or the resource reader said), for diagnostics.
std::string Win32ModuleLoadError();

// Test seam: the system module folder used for bare names when
// WIN32_MODULE_PATH is unset.
std::string Win32SystemModuleFolder();
