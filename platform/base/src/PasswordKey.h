// The key of the password coding: 32 random bytes in the program folder's file
// "Password.key", readable and writable by its owner alone.
#pragma once

#include "CKeyStream.h"

#include <win32/WinTypes.h>

#include <array>
#include <string>

namespace kivbase {

using PasswordKey = std::array<std::uint8_t, CKeyStream::kKeySize>;

// <program folder>/Password.key
std::string PasswordKeyPath();

// Reads the key; when there is none yet, makes it first. The file is made
// under a temporary name and linked into place, so a reader never sees half a
// key and of two processes that make it at once both end with the one that
// was linked first. A symbolic link, a file of another kind or size is not
// used. 0, BAS_E_PASSWORD_KEY or BAS_E_PASSWORD_KEY_DAMAGED.
DWORD LoadPasswordKey(PasswordKey& key);

} // namespace kivbase
