// The setup interface's own state: what the update service last did, kept in
// the text file Setup/setiface.state of the program folder.
//
//     # comment
//     LastCheck=1735000000
//     ServerVersion=5
//     InstalledVersion=4
//
// One "Name=Number" per line, names compared without letter case, numbers
// unsigned decimal below 2^32, blanks around either ignored; '#' and ';' start
// comments. LastCheck is the time of the last check for updates (seconds
// since 1970-01-01 UTC, 0 for never); ServerVersion the part version the
// service found on its server, InstalledVersion the one installed. A value
// that is absent or not such a number reads as 0; so does everything of a
// file that is missing, unreadable or over 64 KiB. Writing one value keeps
// every other line as it was and replaces the file atomically (a temporary
// file beside it, then a rename) under a lock on "setiface.state.lock", so a
// crash leaves the old or the new file and two writers lose nothing.
#pragma once

#include <win32/WinTypes.h>

#include <string>
#include <vector>

class CSetupState {
public:
    // The names of the values, in the order they are listed.
    static const std::vector<std::string>& Names();
    // The canonical spelling of a known name (any letter case), or "".
    static std::string KnownName(const std::string& name);

    // <program folder>/Setup/setiface.state
    static std::string Path();

    // Reads the file: 0, ERROR_FILE_NOT_FOUND when there is none, or the
    // code of a read failure; the values are those of the file, or 0.
    DWORD Read();
    // The value of a name (0 when absent or broken) and whether it was valid.
    DWORD Get(const std::string& name, bool* pValid = nullptr) const;

    // Sets one value in the file (making the file and the Setup folder when
    // missing); ERROR_INVALID_PARAMETER for an unknown name.
    static DWORD Write(const std::string& name, DWORD value);
    // Removes one value's line; 0 also when it was not there.
    static DWORD Remove(const std::string& name);

private:
    struct SEntry {
        std::string name;
        DWORD value = 0;
        bool valid = false;
    };
    std::vector<SEntry> m_entries;

    static DWORD Change(const std::string& name, const DWORD* pValue);
};
