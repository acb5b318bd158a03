// Where the storages live and how their files come into being.
#pragma once

#include <win32/WinTypes.h>

#include <string>

// $TARVO_HOME when set and not empty, else the folder this module was loaded
// from; empty when neither is known.
std::string DbsProgramFolder();
// "<program folder>/Storage<number>.db", or empty without a program folder.
std::string DbsStoragePath(DWORD number);
// Creates the file readable and writable by the user alone when it does not
// exist yet; SQLite gives its -wal and -shm files the same mode. 0 when the
// file exists afterwards, else the code of the failure.
DWORD DbsCreatePrivateFile(const std::string& path);
// True when this process may not write the file, or its mode lets nobody
// write it (the target system's read-only attribute, which binds root too).
bool DbsIsWriteProtected(const std::string& path);
// True when the file belongs to this process's user, who is not root, and
// nobody else may read or write it: then nobody else can ever need its -wal
// and -shm files, and they may stay when the last connection closes.
bool DbsIsPrivateToUs(const std::string& path);
