// Running the programs that deliver alerts: found on PATH, started without a
// shell, fed their input on standard input, and stopped when they take too
// long.
#pragma once

#include <win32/WinTypes.h>

#include <string>
#include <vector>

namespace kivbase {

// The path of the executable file called name in the folders of PATH (an empty
// entry is the current folder, as for execvp), then in extraFolders; empty when
// there is none. name holds no "/".
std::string FindProgram(const std::string& name, const std::vector<std::string>& extraFolders);

// Runs path with args (args[0] is the program's name) and the process's
// environment, input on its standard input, its standard output and error
// read and dropped. Waits for it at most timeoutMs, then kills it and the
// processes it started. 0 with exitStatus set (-1 when a signal ended it),
// NETALERT_E_PROGRAM_TIMEOUT or NETALERT_E_PROGRAM_START.
DWORD RunWithInput(const std::string& path, const std::vector<std::string>& args,
                   const std::string& input, int timeoutMs, int& exitStatus);

} // namespace kivbase
