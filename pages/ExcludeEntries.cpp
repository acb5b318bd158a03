/*
 * Converts between the stored exclusion text and its entries, and turns a folder path into a
 * pattern.
 */
#include "ExcludeEntries.h"

#include <win32/MbcsText.h>

std::vector<std::string> SplitExcludeEntries(std::string_view text) {
    std::vector<std::string> entries;
    if (text.empty())
        return entries;
    std::size_t start = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t len = mbcs::CharLength(text, pos);
        // For "a;b;" the pieces are "a", "b" and, from the line after the loop, an empty one.
        if (len == 1 && text[pos] == ';') {
            entries.emplace_back(text.substr(start, pos - start));
            start = pos + 1;
        }
        pos += len;
    }
    entries.emplace_back(text.substr(start));
    return entries;
}

std::string JoinExcludeEntries(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        // The test looks at the text, not at the position: "a", "" and "b" give "a;;b", but "" and
        // "a" give just "a".
        if (!text.empty())
            text += ';';
        text += entry;
    }
    return text;
}

void AppendFolderPattern(char* path) {
    const std::string_view text(path);
    // The last character, found by walking: a "/" byte that ends a longer
    // character is not a separator.
    std::size_t last = std::string_view::npos;
    for (std::size_t pos = 0; pos < text.size(); pos += mbcs::CharLength(text, pos))
        last = pos;
    std::size_t end = text.size();
    if (last == std::string_view::npos || text.substr(last) != "/")
        path[end++] = '/';
    path[end++] = '*';
    path[end] = '\0';
}
