// One profile text in memory: every line as it was read, plus an index of the
// sections and keys that reads can see.
//
// Reading follows the target system's profile rules: section and key names
// compare without letter case, values are trimmed and a value in matching
// single or double quotes is unquoted, and of duplicate sections or keys the
// first one counts. Lines that cannot be read (no "=", no closing "]", a NUL
// byte, a key outside any section) are kept untouched, as are comments, blank
// lines, the line endings of each line and a UTF-8 byte-order mark, so that the
// text is written back byte for byte apart from what a write changes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kivbase {

class CIniDocument {
public:
    // Parses text; source names the file in warnings (at most a few per parse
    // go to standard error).
    static CIniDocument Parse(std::string_view text, std::string_view source);

    // The value of a visible key, or null when it is absent.
    const std::string* Find(std::string_view section, std::string_view key) const;

    // Sets a key, replacing the value of the first one or adding a key at the
    // end of the section (before its trailing blank lines), or a section at the
    // end of the text. True when the text changed.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key from the visible section. True when the
    // text changed.
    bool Delete(std::string_view section, std::string_view key);
    // Removes every section of that name with all its lines.
    bool DeleteSection(std::string_view section);

    // Visible sections in file order, and the visible keys of each.
    void ForEachKey(const std::function<void(const std::string& section, const std::string& key,
                                             const std::string& value)>& fn) const;
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    std::string Serialize() const;

private:
    enum class ELineKind { Blank, Comment, Section, Key, Broken };
    enum class EEnding { None, Lf, CrLf };
    struct SLine {
        std::string text; // without its line ending
        EEnding ending = EEnding::Lf;
        ELineKind kind = ELineKind::Broken;
        std::string name;   // section or key name, trimmed, as written
        std::string folded; // name with letter case folded
        std::string value;  // key: trimmed and unquoted
        size_t valueOffset = 0;
    };
    struct SSection {
        size_t header = 0; // line of the "[name]" header
        size_t end = 0;    // first line after the section
        std::unordered_map<std::string, size_t> keys;
    };

    static SLine ClassifyLine(std::string text, EEnding ending);
    static void SetValue(SLine& line, std::string_view value);
    const SSection* FindSection(std::string_view section) const;
    void InsertLine(size_t at, SLine line);
    void Reindex();

    bool m_bom = false;
    EEnding m_newEnding = EEnding::Lf;
    std::vector<SLine> m_lines;
    std::vector<SSection> m_sections; // first occurrence of each name, in file order
    std::unordered_map<std::string, size_t> m_sectionIndex;
};

} // namespace kivbase
