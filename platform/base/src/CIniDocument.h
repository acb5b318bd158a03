// One profile text in memory: the text itself, one small record per line, and
// an index of the sections and keys that reads can see.
//
// Reading follows the target system's profile rules: section and key names
// compare without letter case, values are trimmed and a value in matching
// single or double quotes is unquoted, and of duplicate sections or keys the
// first one counts. A line ends at LF, at CR LF, or at a CR alone, as the
// target system's readers end it. Lines that cannot be read (no "=", no
// closing "]", a NUL byte, a key outside any section) are kept untouched, as
// are comments, blank lines, the line endings of each line and a UTF-8
// byte-order mark, so that the text is written back byte for byte apart from
// what a write changes. A section line with a NUL byte still ends the section
// before it: the keys under it belong to no section that can be read.
//
// The text is held once; a line is a 12-byte record of where it is, and a
// key's name and value are found in the line when asked for. Keys are indexed
// a section at a time, when a section is first looked into, so that a parse
// costs little more than splitting the text into lines, and the whole
// document little more than the text itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivbase {

class CIniDocument {
public:
    // The largest text a document holds; a larger one is refused by the
    // store (offsets are 32-bit).
    static constexpr size_t kMaxText = 0x7FFFFFFF;

    // Parses text; source names the file in warnings, which go to standard
    // error (a few per file and process) when the "profile" log is on.
    static CIniDocument Parse(std::string_view text, std::string_view source);
    // The same, keeping text rather than a copy of it.
    static CIniDocument ParseOwned(std::string&& text, std::string_view source);

    // The value of a visible key, or nothing when it is absent. The view is
    // valid until the document changes.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

    // Sets a key, replacing the value of the first one or adding a key at the
    // end of the section (before its trailing blank lines), or a section at the
    // end of the text. True when the text changed. Throws std::bad_alloc when
    // the text would pass kMaxText.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key from the visible section. True when the
    // text changed.
    bool Delete(std::string_view section, std::string_view key);
    // Removes every section of that name with all its lines.
    bool DeleteSection(std::string_view section);

    // Visible sections in file order, and the visible keys of each.
    void ForEachKey(const std::function<void(std::string_view section, std::string_view key,
                                             std::string_view value)>& fn) const;
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    // Lines that reads cannot use, with their numbers (from 1).
    struct SProblem {
        size_t line;
        const char* what;
    };
    std::vector<SProblem> Problems() const;

    std::string Serialize() const;
    // Bytes the document holds on the heap: text, line records and indexes.
    size_t MemoryUsed() const;

    // What a line is (for the parser's helpers).
    enum class EKind : std::uint8_t {
        Unread, // not looked at yet: neither a section line nor a bad one
        Blank,
        Comment,
        Section,
        BadSection, // starts like a section line but holds a NUL byte
        Key,
        Broken,
    };

private:
    enum class EEnding : std::uint8_t { None, Lf, CrLf, Cr };
    struct SLine {
        std::uint32_t start = 0;  // offset of the line in m_text
        std::uint32_t length = 0; // without its line ending
        EKind kind = EKind::Unread;
        EEnding ending = EEnding::Lf;
    };
    struct SSection {
        std::uint32_t header = 0; // line of the "[name]" header
        std::uint32_t end = 0;    // first line after the section
        std::uint32_t hash = 0;   // of the folded name
        // Open-addressing table of the visible keys: line - header, 0 when
        // empty; built when the section is first looked into.
        mutable std::vector<std::uint32_t> keys;
        mutable bool indexed = false;
    };
    struct SHeader {
        std::uint32_t line;
        std::uint32_t hash;
    };

    std::string_view LineText(const SLine& line) const;
    static EKind HeaderKind(std::string_view text);
    // The name of a section or key line, trimmed, as written.
    std::string_view NameOf(const SLine& line) const;
    // Offset in the line where a key's value begins (after "=" and blanks).
    static size_t ValueOffset(std::string_view text);
    static std::string_view ValueOf(std::string_view text);
    // Classifies a line not read yet.
    void Classify(SLine& line) const;
    // The hash of the folded name, and whether two names are the same one.
    std::uint32_t HashOf(std::string_view name) const;
    bool SameName(std::string_view a, std::string_view b) const;

    const SSection* FindSection(std::string_view section) const;
    void IndexKeys(const SSection& section) const;
    // The line of the visible key, or -1.
    std::ptrdiff_t FindKeyLine(const SSection& section, std::string_view key) const;
    // Inserts a key line into the section around at, or a section line.
    void InsertLine(size_t at, std::string_view text);
    void EraseLine(size_t at);
    // Moves the sections after a line inserted (delta 1) or erased (-1) at at.
    void ShiftSections(size_t at, int delta);
    // Appends text to m_text; its offset.
    std::uint32_t AppendText(std::string_view text);
    // Points a line of m_lines at a new text, kept at the end of m_text.
    void RewriteLine(SLine& line, std::string_view text);
    void Compact();
    // Builds the sections and their table from the section lines.
    void BuildSections(const std::vector<SHeader>& headers);
    // The same from the lines.
    void Reindex();

    std::string m_text;
    size_t m_garbage = 0; // bytes of m_text no line points to any more
    bool m_bom = false;
    EEnding m_newEnding = EEnding::Lf;
    mutable std::vector<SLine> m_lines;
    std::vector<SSection> m_sections; // first occurrence of each name, in file order
    // Open-addressing table of the visible sections: index + 1, 0 when empty.
    std::vector<std::uint32_t> m_sectionTable = std::vector<std::uint32_t>(8, 0);
    mutable std::string m_foldA; // scratch for names that are not plain ASCII
    mutable std::string m_foldB;
};

} // namespace kivbase
