/*
 * Splits a profile text into line records, finds sections and keys through hash tables, and edits
 * the text without disturbing other lines. A parse classifies only lines that start with "[";
 * other lines stay Unread until IndexKeys, Problems or a write needs them, so code that tests for
 * other kinds must call Classify or IndexKeys first. Edits append new text to m_text and repoint
 * or insert records, after which ShiftSections or Reindex brings the section ranges up to date.
 * Const reads also fill mutable state (line kinds, key tables, fold buffers), so one document must
 * not be read from two threads at once without a lock.
 */
#include "CIniDocument.h"

#include "LogSwitch.h"
#include "ProfileText.h"
#include <win32/MbcsText.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>

namespace kivbase {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// A broken file must not flood standard error even with the log on: every
// reader parses it again after each write, so each file is warned about a few
// times per process only.
constexpr int kWarningsPerFile = 3;

class CWarner {
public:
    // Keeps a view only, so the source name must outlive the warner.
    explicit CWarner(std::string_view source) : m_source(source) {}
    void Warn(size_t line, const char* what) {
        int count = 0;
        {
            // The counts are shared by all parses in the process, which may run on different
            // threads.
            static std::mutex mutex;
            static std::unordered_map<std::string, int> counts;
            std::lock_guard<std::mutex> guard(mutex);
            count = ++counts[std::string(m_source)];
        }
        if (count <= kWarningsPerFile)
            std::fprintf(stderr, "kivBase: %.*s:%zu: %s; the line is kept as it is\n",
                         static_cast<int>(m_source.size()), m_source.data(), line, what);
        // The third warning prints its own line and then this one; from the fourth on, both tests
        // fail and nothing is printed.
        if (count == kWarningsPerFile)
            std::fprintf(stderr, "kivBase: %.*s: further problems are not reported\n",
                         static_cast<int>(m_source.size()), m_source.data());
    }

private:
    std::string_view m_source;
};

// IsProfileBlank, inlined where every line of a parse goes through it.
inline bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

unsigned char AsciiLower(unsigned char b) {
    return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + ('a' - 'A')) : b;
}

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// What a line that starts with "[" at first (after its blanks) is, and the
// name of a section line; in one pass, since a parse meets every section line.
CIniDocument::EKind ReadHeader(const char* first, const char* to, std::string_view& name) {
    // The first "]" closes the name and whatever follows it is ignored: "[ ab ]x" gives "ab". A
    // line without "]" or with a blank name is Broken, and a Broken line does not end the section
    // above it, while a BadSection does.
    const auto size = static_cast<size_t>(to - first);
    if (std::memchr(first, '\0', size) != nullptr)
        return CIniDocument::EKind::BadSection;
    const char* close = static_cast<const char*>(std::memchr(first, ']', size));
    if (close == nullptr)
        return CIniDocument::EKind::Broken;
    const char* b = first + 1;
    const char* e = close;
    while (b < e && IsBlank(*b))
        ++b;
    while (e > b && IsBlank(e[-1]))
        --e;
    if (b == e)
        return CIniDocument::EKind::Broken;
    name = std::string_view(b, static_cast<size_t>(e - b));
    return CIniDocument::EKind::Section;
}

// FNV-1a over bytes that are already folded; the multiplication wraps at 32 bits. HashOf repeats
// these two constants in its ASCII path, and the two places must stay the same.
std::uint32_t Fnv1a(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// A power of two with room for twice as many entries as count.
size_t TableSize(size_t count) {
    // Keeps every table at most half full, so a probe always meets an empty slot and ends: 4
    // entries give 8 slots, 5 give 16. The power of two lets callers use size - 1 as the index
    // mask.
    size_t size = 8;
    while (size < count * 2)
        size *= 2;
    return size;
}

} // namespace

std::string_view CIniDocument::LineText(const SLine& line) const {
    return std::string_view(m_text).substr(line.start, line.length);
}

// Gives an inserted line the kind that ReadHeader would give it in a parse. The two must agree, or
// a document would read differently after it is written out and parsed again. Unread means that
// the line does not start with "[" and is left to Classify.
CIniDocument::EKind CIniDocument::HeaderKind(std::string_view text) {
    size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    if (first == text.size() || text[first] != '[')
        return EKind::Unread;
    std::string_view trimmed = TrimProfileBlanks(text);
    if (trimmed.find('\0') != std::string_view::npos)
        return EKind::BadSection;
    size_t close = trimmed.find(']');
    if (close == std::string_view::npos || TrimProfileBlanks(trimmed.substr(1, close - 1)).empty())
        return EKind::Broken;
    return EKind::Section;
}

// Works only on lines already known to be a Section or a Key, since it relies on the "]" or "="
// being there. For "[ab]" the bracket is at 3, so substr(1, 2) is the name.
std::string_view CIniDocument::NameOf(const SLine& line) const {
    std::string_view text = LineText(line);
    if (line.kind == EKind::Section) {
        std::string_view trimmed = TrimProfileBlanks(text);
        return TrimProfileBlanks(trimmed.substr(1, trimmed.find(']') - 1));
    }
    return TrimProfileBlanks(text.substr(0, text.find('=')));
}

size_t CIniDocument::ValueOffset(std::string_view text) {
    // The line must hold an "=". In "a = b" it is at 2, the search for the value starts at 3 and
    // the result is 4.
    size_t v = text.find('=') + 1;
    while (v < text.size() && IsBlank(text[v]))
        ++v;
    return v;
}

std::string_view CIniDocument::ValueOf(std::string_view text) {
    return ProfileValueOf(text.substr(ValueOffset(text)));
}

// Names that SameName holds equal have to hash alike: FindSection compares hashes before names,
// and a key probe starts at the slot the hash gives.
std::uint32_t CIniDocument::HashOf(std::string_view name) const {
    // ASCII names, the usual ones, fold as they are hashed.
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        auto b = static_cast<unsigned char>(c);
        // One byte outside ASCII drops the partial hash and starts over on the whole name, folded
        // by the code page rules in mbcs.
        if (b >= 0x80) {
            m_foldA.clear();
            mbcs::AppendFolded(name, m_foldA);
            return Fnv1a(m_foldA);
        }
        h ^= AsciiLower(b);
        h *= 16777619u;
    }
    return h;
}

bool CIniDocument::SameName(std::string_view a, std::string_view b) const {
    if (IsAscii(a) && IsAscii(b)) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (AsciiLower(static_cast<unsigned char>(a[i])) !=
                AsciiLower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
    // HashOf uses m_foldA as well, so a folded name must not be kept there across a call to either
    // method.
    m_foldA.clear();
    mbcs::AppendFolded(a, m_foldA);
    m_foldB.clear();
    mbcs::AppendFolded(b, m_foldB);
    return m_foldA == m_foldB;
}

void CIniDocument::Classify(SLine& line) const {
    if (line.kind != EKind::Unread)
        return;
    std::string_view text = LineText(line);
    // Broken is the fallback for what no branch below accepts: a NUL byte, a "[" line, no "=" at
    // all, or nothing before it, as in "=x".
    line.kind = EKind::Broken;
    if (text.find('\0') != std::string_view::npos)
        return;
    std::string_view trimmed = TrimProfileBlanks(text);
    if (trimmed.empty()) {
        line.kind = EKind::Blank;
    } else if (trimmed.front() == ';' || trimmed.front() == '#') {
        line.kind = EKind::Comment;
    } else if (trimmed.front() != '[') {
        size_t eq = text.find('=');
        if (eq != std::string_view::npos && !TrimProfileBlanks(text.substr(0, eq)).empty())
            line.kind = EKind::Key;
    }
}

CIniDocument CIniDocument::Parse(std::string_view text, std::string_view source) {
    return ParseOwned(std::string(text), source);
}

CIniDocument CIniDocument::ParseOwned(std::string&& text, std::string_view source) {
    CIniDocument doc;
    // The mark is taken out of the text, so line offsets count from the byte after it; Serialize
    // puts it back.
    if (std::string_view(text).substr(0, kBom.size()) == kBom) {
        doc.m_bom = true;
        text.erase(0, kBom.size());
    }
    // Must come before any record is made, since offsets and lengths are stored in 32 bits.
    if (text.size() > kMaxText)
        throw std::bad_alloc();
    doc.m_text = std::move(text);
    const char* const base = doc.m_text.data();
    const char* const end = base + doc.m_text.size();
    // A guess of one line per 32 bytes to spare reallocations: 3200 bytes reserve 116 records.
    // More lines than that still fit, as the vector grows.
    doc.m_lines.reserve(doc.m_text.size() / 32 + 16);
    std::vector<SHeader> headers;

    bool endingChosen = false;
    auto add = [&](const char* from, const char* to, EEnding ending)
        __attribute__((always_inline)) {
        SLine line;
        line.start = static_cast<std::uint32_t>(from - base);
        line.length = static_cast<std::uint32_t>(to - from);
        line.ending = ending;
        // Only a line that starts with "[" needs a closer look now.
        const char* first = from;
        while (first < to && IsBlank(*first))
            ++first;
        if (first < to && *first == '[') {
            std::string_view name;
            line.kind = ReadHeader(first, to, name);
            if (line.kind == EKind::Section || line.kind == EKind::BadSection)
                headers.push_back(SHeader{static_cast<std::uint32_t>(doc.m_lines.size()),
                                          line.kind == EKind::Section ? doc.HashOf(name) : 0});
        }
        doc.m_lines.push_back(line);
        // The first line ending found in the text becomes the one for lines added later; a text
        // without any keeps the default LF.
        if (!endingChosen && ending != EEnding::None) {
            doc.m_newEnding = ending;
            endingChosen = true;
        }
    };
    auto find = [end](const char* from, char c) {
        const void* at = std::memchr(from, c, static_cast<size_t>(end - from));
        return at ? static_cast<const char*>(at) : end;
    };
    // A CR alone ends a line too; one right before the LF makes CR LF. The
    // next CR is looked for once, not in every line.
    const char* cr = find(base, '\r');
    const char* p = base;
    while (p < end) {
        const char* nl = find(p, '\n');
        // Takes every lone CR before the next LF and stops at one that touches the LF. In
        // "a\rb\r\nc" this loop adds "a" with Cr, the branch below adds "b" with CrLf, and the
        // last round adds "c" with None.
        while (cr < nl && !(nl < end && cr + 1 == nl)) {
            add(p, cr, EEnding::Cr);
            p = cr + 1;
            cr = find(p, '\r');
        }
        if (cr < nl) {
            add(p, cr, EEnding::CrLf);
            p = nl + 1;
            cr = find(p, '\r');
        } else if (nl < end) {
            add(p, nl, EEnding::Lf);
            p = nl + 1;
        } else {
            // After a final lone CR, p is already at the end, and no empty extra line may be
            // added: "a\r" is one line.
            if (p < end)
                add(p, end, EEnding::None);
            p = end;
        }
    }

    // Problems classifies every line, which a parse otherwise puts off, so this cost is paid only
    // with the log on.
    if (IsLogOn("profile")) {
        CWarner warner(source);
        for (const SProblem& problem : doc.Problems())
            warner.Warn(problem.line, problem.what);
    }
    doc.BuildSections(headers);
    return doc;
}

std::vector<CIniDocument::SProblem> CIniDocument::Problems() const {
    std::vector<SProblem> problems;
    bool inSection = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        SLine& line = m_lines[i];
        Classify(line);
        if (line.kind == EKind::Broken || line.kind == EKind::BadSection)
            problems.push_back(SProblem{i + 1, "line not understood"});
        else if (line.kind == EKind::Key && !inSection)
            problems.push_back(SProblem{i + 1, "key outside any section"});
        // Only Section and BadSection lines change the state. Keys under a BadSection are
        // therefore reported as outside any section, while keys under a duplicate section are not
        // reported.
        if (line.kind == EKind::Section || line.kind == EKind::BadSection)
            inSection = line.kind == EKind::Section;
    }
    return problems;
}

void CIniDocument::BuildSections(const std::vector<SHeader>& headers) {
    m_sections.clear();
    m_sections.reserve(headers.size());
    m_sectionTable.assign(TableSize(headers.size()), 0);
    const size_t mask = m_sectionTable.size() - 1;
    SSection* last = nullptr; // null before the first section and in hidden ones
    for (const SHeader& header : headers) {
        if (last)
            last->end = header.line;
        last = nullptr;
        const SLine& line = m_lines[header.line];
        if (line.kind != EKind::Section)
            continue;
        size_t slot = header.hash & mask;
        bool duplicate = false;
        for (; m_sectionTable[slot] != 0; slot = (slot + 1) & mask) {
            const SSection& other = m_sections[m_sectionTable[slot] - 1];
            if (other.hash == header.hash &&
                SameName(NameOf(m_lines[other.header]), NameOf(line))) {
                duplicate = true; // the first of duplicate sections counts
                break;
            }
        }
        if (duplicate)
            continue;
        m_sections.push_back(SSection{
            header.line, static_cast<std::uint32_t>(m_lines.size()), header.hash, {}, false});
        // The size after the push is the index plus 1, which leaves 0 to mean an empty slot.
        m_sectionTable[slot] = static_cast<std::uint32_t>(m_sections.size());
        last = &m_sections.back();
    }
}

void CIniDocument::Reindex() {
    std::vector<SHeader> headers;
    // No Classify is needed here, because the parser and InsertLine settle both section kinds at
    // once.
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const SLine& line = m_lines[i];
        if (line.kind == EKind::Section || line.kind == EKind::BadSection)
            headers.push_back(SHeader{static_cast<std::uint32_t>(i),
                                      line.kind == EKind::Section ? HashOf(NameOf(line)) : 0});
    }
    BuildSections(headers);
}

// The result points into m_sections and lasts until the next BuildSections. A document without
// sections has a table of zeros, so the probe ends at its first slot.
const CIniDocument::SSection* CIniDocument::FindSection(std::string_view section) const {
    const std::uint32_t hash = HashOf(section);
    const size_t mask = m_sectionTable.size() - 1;
    for (size_t slot = hash & mask; m_sectionTable[slot] != 0; slot = (slot + 1) & mask) {
        const SSection& s = m_sections[m_sectionTable[slot] - 1];
        if (s.hash == hash && SameName(NameOf(m_lines[s.header]), section))
            return &s;
    }
    return nullptr;
}

void CIniDocument::IndexKeys(const SSection& section) const {
    if (section.indexed)
        return;
    // The first pass classifies the lines and counts the keys, duplicates included, so that the
    // table is large enough before the second pass fills it.
    size_t count = 0;
    for (size_t i = section.header + 1; i < section.end; ++i) {
        Classify(m_lines[i]);
        count += m_lines[i].kind == EKind::Key;
    }
    section.keys.assign(TableSize(count), 0);
    const size_t mask = section.keys.size() - 1;
    for (size_t i = section.header + 1; i < section.end; ++i) {
        const SLine& line = m_lines[i];
        if (line.kind != EKind::Key)
            continue;
        const std::string_view name = NameOf(line);
        size_t slot = HashOf(name) & mask;
        bool duplicate = false;
        for (; section.keys[slot] != 0; slot = (slot + 1) & mask) {
            if (SameName(NameOf(m_lines[section.header + section.keys[slot]]), name)) {
                duplicate = true; // the first of duplicate keys counts
                break;
            }
        }
        if (!duplicate)
            section.keys[slot] = static_cast<std::uint32_t>(i - section.header);
    }
    section.indexed = true;
}

std::ptrdiff_t CIniDocument::FindKeyLine(const SSection& section, std::string_view key) const {
    IndexKeys(section);
    const size_t mask = section.keys.size() - 1;
    // The table keeps no hashes, so each occupied slot on the way costs a name comparison.
    for (size_t slot = HashOf(key) & mask; section.keys[slot] != 0; slot = (slot + 1) & mask) {
        const size_t at = section.header + section.keys[slot];
        if (SameName(NameOf(m_lines[at]), key))
            return static_cast<std::ptrdiff_t>(at);
    }
    return -1;
}

std::optional<std::string_view> CIniDocument::Find(std::string_view section,
                                                   std::string_view key) const {
    const SSection* s = FindSection(section);
    if (!s)
        return std::nullopt;
    std::ptrdiff_t at = FindKeyLine(*s, key);
    if (at < 0)
        return std::nullopt;
    return ValueOf(LineText(m_lines[static_cast<size_t>(at)]));
}

// Copies the lines in file order into a new string; each record is repointed only after its old
// text has been read. Line endings live in the records and are not copied, so the text may shrink
// by more than m_garbage. Views into the old text become invalid.
void CIniDocument::Compact() {
    std::string text;
    text.reserve(m_text.size() - m_garbage);
    for (SLine& line : m_lines) {
        const size_t start = text.size();
        text += LineText(line);
        line.start = static_cast<std::uint32_t>(start);
    }
    m_text = std::move(text);
    m_garbage = 0;
}

std::uint32_t CIniDocument::AppendText(std::string_view text) {
    // The text passed in must not be a view into m_text, since Compact and the append below can
    // both replace that storage. Set passes strings of its own.
    if (m_text.size() + text.size() > kMaxText) {
        Compact();
        if (m_text.size() + text.size() > kMaxText)
            throw std::bad_alloc();
    }
    const auto start = static_cast<std::uint32_t>(m_text.size());
    m_text += text;
    return start;
}

void CIniDocument::RewriteLine(SLine& line, std::string_view text) {
    // Appending comes first because it may throw, and the record then still points at the old
    // text. Changing "k=1" to "k=22" adds 4 bytes and leaves 3 as garbage.
    const std::uint32_t start = AppendText(text);
    m_garbage += line.length;
    line.start = start;
    line.length = static_cast<std::uint32_t>(text.size());
    // Rewritten lines leave their old text behind; once that is most of the
    // text, the text is written out afresh.
    if (m_garbage > 65536 && m_garbage > m_text.size() / 2)
        Compact();
}

void CIniDocument::ShiftSections(size_t at, int delta) {
    // A line inserted at at joins the section whose lines reach to at; the
    // sections after it move.
    for (SSection& s : m_sections) {
        if (s.header >= at)
            s.header += static_cast<std::uint32_t>(delta);
        if (delta > 0 ? s.end >= at : s.end > at) {
            s.end += static_cast<std::uint32_t>(delta);
            if (s.header < at)
                s.indexed = false;
        }
    }
}

void CIniDocument::InsertLine(size_t at, std::string_view text) {
    SLine line;
    line.start = AppendText(text);
    line.length = static_cast<std::uint32_t>(text.size());
    // HeaderKind leaves all but "[" lines Unread, and Classify settles those. Both need the text
    // in place, and ShiftSections or Reindex relies on the kind.
    line.kind = HeaderKind(text);
    Classify(line);
    if (at == m_lines.size() && !m_lines.empty() && m_lines.back().ending == EEnding::None) {
        // Appending to a text without a final line ending keeps it that way.
        line.ending = EEnding::None;
        // The old last line now needs an ending, or the two lines would run together: "a=1" plus
        // "b=2" becomes "a=1", an ending and "b=2".
        m_lines.back().ending = m_newEnding;
    } else {
        line.ending = m_newEnding;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    // A new header changes where sections begin and which names are visible, so the section table
    // is rebuilt; for other lines moving the ranges is enough.
    if (line.kind == EKind::Section)
        Reindex();
    else
        ShiftSections(at, 1);
}

// Meant for lines inside a section: ShiftSections moves ranges but does not remove a section whose
// header is erased. The text stays in m_text as garbage.
void CIniDocument::EraseLine(size_t at) {
    m_garbage += m_lines[at].length;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(at));
    ShiftSections(at, -1);
}

bool CIniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string text(key);
    text += '=';
    if (const SSection* s = FindSection(section)) {
        std::ptrdiff_t found = FindKeyLine(*s, key);
        if (found >= 0) {
            SLine& line = m_lines[static_cast<size_t>(found)];
            std::string_view old = LineText(line);
            size_t offset = ValueOffset(old);
            // Compares the raw text, not the value a read would give. Setting v over "v" in quotes
            // therefore counts as a change and drops the quotes.
            if (old.substr(offset) == value)
                return false;
            // Keeps the key as the file spells it, with the blanks around "=", and replaces all
            // that follows, trailing blanks included.
            std::string rewritten(old.substr(0, offset));
            rewritten += value;
            RewriteLine(line, rewritten);
            return true;
        }
        // Steps back over blank lines, but never past the header. With the header at 0, a key at
        // 1, a blank line at 2 and the next header at 3, the new key goes in at 2 and the blank
        // line still separates the sections.
        size_t at = s->end;
        while (at > s->header + 1) {
            Classify(m_lines[at - 1]);
            if (m_lines[at - 1].kind != EKind::Blank)
                break;
            --at;
        }
        InsertLine(at, text + std::string(value));
    } else {
        std::string header(1, '[');
        header += section;
        header += ']';
        // Inserting the header rebuilds the index, with the new section reaching to the end of the
        // lines; the key inserted next then joins it.
        InsertLine(m_lines.size(), header);
        InsertLine(m_lines.size(), text + std::string(value));
    }
    return true;
}

bool CIniDocument::Delete(std::string_view section, std::string_view key) {
    const SSection* s = FindSection(section);
    if (!s)
        return false;
    // Copied because EraseLine changes the section's end while the loop runs.
    const size_t header = s->header;
    size_t end = s->end;
    bool changed = false;
    // Runs from the last line down, so that an erased line does not shift those still to be
    // visited: header 2 and end 5 visit 4, then 3. All duplicates must go, or the next one would
    // become the visible key.
    for (size_t i = end; i-- > header + 1;) {
        Classify(m_lines[i]);
        const SLine& line = m_lines[i];
        if (line.kind == EKind::Key && SameName(NameOf(line), key)) {
            EraseLine(i);
            changed = true;
        }
    }
    return changed;
}

bool CIniDocument::DeleteSection(std::string_view section) {
    std::vector<SLine> kept;
    kept.reserve(m_lines.size());
    bool inside = false;
    bool changed = false;
    for (const SLine& line : m_lines) {
        // Compares every header instead of using the index, which knows only the first section of
        // a name. A duplicate left behind would become visible once the first is gone.
        if (line.kind == EKind::Section)
            inside = SameName(NameOf(line), section);
        else if (line.kind == EKind::BadSection)
            inside = false;
        if (inside) {
            changed = true;
            m_garbage += line.length;
        } else {
            kept.push_back(line);
        }
    }
    if (!changed)
        return false;
    // The section ranges still refer to the old line numbers until Reindex has run.
    m_lines = std::move(kept);
    Reindex();
    return true;
}

void CIniDocument::ForEachKey(
    const std::function<void(std::string_view, std::string_view, std::string_view)>& fn) const {
    // The callback must not change the document, because its arguments and this loop's references
    // point into it.
    for (const SSection& s : m_sections) {
        const std::string_view name = NameOf(m_lines[s.header]);
        IndexKeys(s);
        for (size_t i = s.header + 1; i < s.end; ++i) {
            const SLine& line = m_lines[i];
            if (line.kind != EKind::Key)
                continue;
            const std::string_view key = NameOf(line);
            // A lookup finds the first line of a name, so a later duplicate gets another line
            // number and is skipped.
            if (FindKeyLine(s, key) == static_cast<std::ptrdiff_t>(i))
                fn(name, key, ValueOf(LineText(line)));
        }
    }
}

std::vector<std::string> CIniDocument::SectionNames() const {
    std::vector<std::string> names;
    for (const SSection& s : m_sections)
        names.emplace_back(NameOf(m_lines[s.header]));
    return names;
}

std::vector<std::string> CIniDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    if (const SSection* s = FindSection(section)) {
        // Must precede the loop: lines not classified yet are Unread and would be passed over as
        // if they were no keys.
        IndexKeys(*s);
        for (size_t i = s->header + 1; i < s->end; ++i) {
            if (m_lines[i].kind != EKind::Key)
                continue;
            const std::string_view key = NameOf(m_lines[i]);
            if (FindKeyLine(*s, key) == static_cast<std::ptrdiff_t>(i))
                names.emplace_back(key);
        }
    }
    return names;
}

std::string CIniDocument::Serialize() const {
    size_t size = m_bom ? kBom.size() : 0;
    // Two bytes a line allow for the longest ending, CR LF, so the output is allocated once.
    for (const SLine& line : m_lines)
        size += line.length + 2;
    std::string out;
    out.reserve(size);
    if (m_bom)
        out += kBom;
    // Follows the order of the records, not of m_text, where rewritten and inserted lines stand at
    // the end.
    for (const SLine& line : m_lines) {
        out += LineText(line);
        switch (line.ending) {
        case EEnding::CrLf:
            out += "\r\n";
            break;
        case EEnding::Lf:
            out += '\n';
            break;
        case EEnding::Cr:
            out += '\r';
            break;
        case EEnding::None:
            break;
        }
    }
    return out;
}

size_t CIniDocument::MemoryUsed() const {
    // Counts capacity rather than size, so reserved room is included; the two fold buffers are
    // left out.
    size_t bytes = m_text.capacity() + m_lines.capacity() * sizeof(SLine) +
                   m_sections.capacity() * sizeof(SSection) +
                   m_sectionTable.capacity() * sizeof(std::uint32_t);
    for (const SSection& s : m_sections)
        bytes += s.keys.capacity() * sizeof(std::uint32_t);
    return bytes;
}

} // namespace kivbase
