// The text of the exclusion list and the entries the Exclusions page shows:
// entries are separated by ";", nothing else is imposed on them. Splitting
// and joining are each other's inverse for every text whose first entry is
// not empty; empty entries before the first non-empty one vanish on joining.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The entries of a stored text, in order: every piece before a ";" and the
// piece after the last one, also when it is empty; none for an empty text.
// The text is walked character by character in the process's code page, so a
// ";" byte inside a multi-byte character does not split it. Pieces are kept
// whole, whatever their length, and are not trimmed.
std::vector<std::string> SplitExcludeEntries(std::string_view text);

// The stored text of entries: each entry after a ";" when the text built so
// far is not empty.
std::string JoinExcludeEntries(const std::vector<std::string>& entries);

// Appends to the terminated text in path what makes a picked folder a pattern
// of its whole content: "/" unless the text already ends with one, then "*".
// path must have room for strlen(path) + 3 bytes. The
// caller decides whether the text names a folder.
void AppendFolderPattern(char* path);
