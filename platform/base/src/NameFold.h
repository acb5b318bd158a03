// Letter-case folding of section, key and value names.
//
// Names compare as the target system's multi-byte aware case-insensitive
// compare does: character by character in the process's code page (UTF-8),
// with non-ASCII letters folded too. Two names are equal exactly when their
// folded forms are equal byte for byte, so the folded form can key a hash map.
#pragma once

#include <string>
#include <string_view>

namespace kivbase {

// Appends the folded form of name to out. Bytes that do not start a valid
// UTF-8 sequence are kept as they are.
void AppendFoldedName(std::string_view name, std::string& out);
std::string FoldName(std::string_view name);

} // namespace kivbase
