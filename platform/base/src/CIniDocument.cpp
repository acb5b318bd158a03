#include "CIniDocument.h"

#include "LogSwitch.h"
#include "NameFold.h"
#include "ProfileText.h"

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
    explicit CWarner(std::string_view source) : m_source(source) {}
    void Warn(size_t line, const char* what) {
        int count = 0;
        {
            static std::mutex mutex;
            static std::unordered_map<std::string, int> counts;
            std::lock_guard<std::mutex> guard(mutex);
            count = ++counts[std::string(m_source)];
        }
        if (count <= kWarningsPerFile)
            std::fprintf(stderr, "kivBase: %.*s:%zu: %s; the line is kept as it is\n",
                         static_cast<int>(m_source.size()), m_source.data(), line, what);
        if (count == kWarningsPerFile)
            std::fprintf(stderr, "kivBase: %.*s: further problems are not reported\n",
                         static_cast<int>(m_source.size()), m_source.data());
    }

private:
    std::string_view m_source;
};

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
    size_t size = 8;
    while (size < count * 2)
        size *= 2;
    return size;
}

} // namespace

std::string_view CIniDocument::LineText(const SLine& line) const {
    return std::string_view(m_text).substr(line.start, line.length);
}

CIniDocument::EKind CIniDocument::HeaderKind(std::string_view text) {
    std::string_view trimmed = TrimProfileBlanks(text);
    if (trimmed.empty() || trimmed.front() != '[')
        return EKind::Unread;
    if (trimmed.find('\0') != std::string_view::npos)
        return EKind::BadSection;
    size_t close = trimmed.find(']');
    if (close == std::string_view::npos || TrimProfileBlanks(trimmed.substr(1, close - 1)).empty())
        return EKind::Broken;
    return EKind::Section;
}

std::string_view CIniDocument::NameOf(const SLine& line) const {
    std::string_view text = LineText(line);
    if (line.kind == EKind::Section) {
        std::string_view trimmed = TrimProfileBlanks(text);
        return TrimProfileBlanks(trimmed.substr(1, trimmed.find(']') - 1));
    }
    return TrimProfileBlanks(text.substr(0, text.find('=')));
}

size_t CIniDocument::ValueOffset(std::string_view text) {
    size_t v = text.find('=') + 1;
    while (v < text.size() && IsProfileBlank(text[v]))
        ++v;
    return v;
}

std::string_view CIniDocument::ValueOf(std::string_view text) {
    return ProfileValueOf(text.substr(ValueOffset(text)));
}

std::uint32_t CIniDocument::HashOf(std::string_view name) const {
    m_fold2.clear();
    AppendFoldedName(name, m_fold2);
    return Fnv1a(m_fold2);
}

const std::string& CIniDocument::Folded(std::string_view name) const {
    m_fold.clear();
    AppendFoldedName(name, m_fold);
    return m_fold;
}

bool CIniDocument::SameName(std::string_view name, std::string_view folded) const {
    m_fold2.clear();
    AppendFoldedName(name, m_fold2);
    return m_fold2 == folded;
}

void CIniDocument::Classify(SLine& line) const {
    if (line.kind != EKind::Unread)
        return;
    std::string_view text = LineText(line);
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
        if (eq == std::string_view::npos)
            return;
        std::string_view key = TrimProfileBlanks(text.substr(0, eq));
        if (key.empty())
            return;
        line.kind = EKind::Key;
        line.hash = HashOf(key);
    }
}

CIniDocument CIniDocument::Parse(std::string_view text, std::string_view source) {
    CIniDocument doc;
    if (text.substr(0, kBom.size()) == kBom) {
        doc.m_bom = true;
        text.remove_prefix(kBom.size());
    }
    if (text.size() > kMaxText)
        throw std::bad_alloc();
    doc.m_text.assign(text);
    const char* const base = doc.m_text.data();
    const char* const end = base + doc.m_text.size();

    size_t newlines = 0;
    for (const char* p = base; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p)
        ++newlines;
    doc.m_lines.reserve(newlines + 1);

    bool endingChosen = false;
    auto add = [&](const char* from, const char* to, EEnding ending) {
        SLine line;
        line.start = static_cast<std::uint32_t>(from - base);
        line.length = static_cast<std::uint32_t>(to - from);
        line.ending = ending;
        line.kind = HeaderKind(std::string_view(from, line.length));
        if (line.kind == EKind::Section)
            line.hash = doc.HashOf(doc.NameOf(line));
        doc.m_lines.push_back(line);
        if (!endingChosen && ending != EEnding::None) {
            doc.m_newEnding = ending;
            endingChosen = true;
        }
    };
    for (const char* p = base; p < end;) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* lineEnd = nl ? nl : end;
        // A CR alone ends a line too; one right before the LF makes CR LF.
        for (;;) {
            const char* cr = static_cast<const char*>(std::memchr(p, '\r', lineEnd - p));
            if (cr == nullptr) {
                add(p, lineEnd, nl ? EEnding::Lf : EEnding::None);
                p = nl ? nl + 1 : end;
                break;
            }
            if (nl != nullptr && cr + 1 == nl) {
                add(p, cr, EEnding::CrLf);
                p = nl + 1;
                break;
            }
            add(p, cr, EEnding::Cr);
            p = cr + 1;
            if (p == lineEnd && nl == nullptr)
                break;
        }
    }

    if (IsLogOn("profile")) {
        CWarner warner(source);
        for (const SProblem& problem : doc.Problems())
            warner.Warn(problem.line, problem.what);
    }
    doc.Reindex();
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
        if (line.kind == EKind::Section || line.kind == EKind::BadSection)
            inSection = line.kind == EKind::Section;
    }
    return problems;
}

void CIniDocument::Reindex() {
    m_sections.clear();
    std::vector<std::uint32_t> headers;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == EKind::Section || m_lines[i].kind == EKind::BadSection)
            headers.push_back(static_cast<std::uint32_t>(i));
    }
    m_sections.reserve(headers.size());
    m_sectionTable.assign(TableSize(headers.size()), 0);
    const size_t mask = m_sectionTable.size() - 1;
    SSection* last = nullptr; // null before the first section and in hidden ones
    for (std::uint32_t header : headers) {
        if (last)
            last->end = header;
        last = nullptr;
        const SLine& line = m_lines[header];
        if (line.kind != EKind::Section)
            continue;
        const std::string& folded = Folded(NameOf(line));
        size_t slot = line.hash & mask;
        bool duplicate = false;
        for (; m_sectionTable[slot] != 0; slot = (slot + 1) & mask) {
            const SLine& other = m_lines[m_sections[m_sectionTable[slot] - 1].header];
            if (other.hash == line.hash && SameName(NameOf(other), folded)) {
                duplicate = true;
                break;
            }
        }
        if (duplicate)
            continue;
        m_sections.push_back(
            SSection{header, static_cast<std::uint32_t>(m_lines.size()), {}, false});
        m_sectionTable[slot] = static_cast<std::uint32_t>(m_sections.size());
        last = &m_sections.back();
    }
}

const CIniDocument::SSection* CIniDocument::FindSection(std::string_view section) const {
    const std::string& folded = Folded(section);
    const std::uint32_t hash = Fnv1a(folded);
    const size_t mask = m_sectionTable.size() - 1;
    for (size_t slot = hash & mask; m_sectionTable[slot] != 0; slot = (slot + 1) & mask) {
        const SSection& s = m_sections[m_sectionTable[slot] - 1];
        const SLine& line = m_lines[s.header];
        if (line.hash == hash && SameName(NameOf(line), folded))
            return &s;
    }
    return nullptr;
}

void CIniDocument::IndexKeys(const SSection& section) const {
    if (section.indexed)
        return;
    size_t count = 0;
    for (size_t i = section.header + 1; i < section.end; ++i) {
        Classify(m_lines[i]);
        count += m_lines[i].kind == EKind::Key;
    }
    section.keys.assign(TableSize(count), 0);
    const size_t mask = section.keys.size() - 1;
    std::string folded;
    for (size_t i = section.header + 1; i < section.end; ++i) {
        const SLine& line = m_lines[i];
        if (line.kind != EKind::Key)
            continue;
        folded.clear();
        AppendFoldedName(NameOf(line), folded);
        size_t slot = line.hash & mask;
        bool duplicate = false;
        for (; section.keys[slot] != 0; slot = (slot + 1) & mask) {
            const SLine& other = m_lines[section.header + section.keys[slot]];
            if (other.hash == line.hash && SameName(NameOf(other), folded)) {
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
    const std::string& folded = Folded(key);
    const std::uint32_t hash = Fnv1a(folded);
    const size_t mask = section.keys.size() - 1;
    for (size_t slot = hash & mask; section.keys[slot] != 0; slot = (slot + 1) & mask) {
        const size_t at = section.header + section.keys[slot];
        const SLine& line = m_lines[at];
        if (line.hash == hash && SameName(NameOf(line), folded))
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
    const std::uint32_t start = AppendText(text);
    m_garbage += line.length;
    line.start = start;
    line.length = static_cast<std::uint32_t>(text.size());
    // Rewritten lines leave their old text behind; once that is most of the
    // text, the text is written out afresh.
    if (m_garbage > 65536 && m_garbage > m_text.size() / 2)
        Compact();
}

void CIniDocument::InsertLine(size_t at, std::string_view text) {
    SLine line;
    line.start = AppendText(text);
    line.length = static_cast<std::uint32_t>(text.size());
    line.kind = HeaderKind(text);
    if (line.kind == EKind::Section)
        line.hash = HashOf(NameOf(line));
    Classify(line);
    if (at == m_lines.size() && !m_lines.empty() && m_lines.back().ending == EEnding::None) {
        // Appending to a text without a final line ending keeps it that way.
        line.ending = EEnding::None;
        m_lines.back().ending = m_newEnding;
    } else {
        line.ending = m_newEnding;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), line);
}

void CIniDocument::EraseLine(size_t at) {
    m_garbage += m_lines[at].length;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(at));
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
            if (old.substr(offset) == value)
                return false;
            std::string rewritten(old.substr(0, offset));
            rewritten += value;
            RewriteLine(line, rewritten);
            return true;
        }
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
        InsertLine(m_lines.size(), header);
        InsertLine(m_lines.size(), text + std::string(value));
    }
    Reindex();
    return true;
}

bool CIniDocument::Delete(std::string_view section, std::string_view key) {
    const SSection* s = FindSection(section);
    if (!s)
        return false;
    const std::uint32_t header = s->header;
    const std::uint32_t end = s->end;
    const std::string folded = Folded(key);
    const std::uint32_t hash = Fnv1a(folded);
    bool changed = false;
    for (size_t i = end; i-- > header + 1;) {
        Classify(m_lines[i]);
        const SLine& line = m_lines[i];
        if (line.kind == EKind::Key && line.hash == hash && SameName(NameOf(line), folded)) {
            EraseLine(i);
            changed = true;
        }
    }
    if (changed)
        Reindex();
    return changed;
}

bool CIniDocument::DeleteSection(std::string_view section) {
    const std::string folded = Folded(section);
    std::vector<SLine> kept;
    kept.reserve(m_lines.size());
    bool inside = false;
    bool changed = false;
    for (const SLine& line : m_lines) {
        if (line.kind == EKind::Section)
            inside = SameName(NameOf(line), folded);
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
    m_lines = std::move(kept);
    Reindex();
    return true;
}

void CIniDocument::ForEachKey(
    const std::function<void(std::string_view, std::string_view, std::string_view)>& fn) const {
    for (const SSection& s : m_sections) {
        const std::string_view name = NameOf(m_lines[s.header]);
        IndexKeys(s);
        for (size_t i = s.header + 1; i < s.end; ++i) {
            const SLine& line = m_lines[i];
            if (line.kind != EKind::Key)
                continue;
            const std::string_view key = NameOf(line);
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
    for (const SLine& line : m_lines)
        size += line.length + 2;
    std::string out;
    out.reserve(size);
    if (m_bom)
        out += kBom;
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
    size_t bytes = m_text.capacity() + m_lines.capacity() * sizeof(SLine) +
                   m_sections.capacity() * sizeof(SSection) +
                   m_sectionTable.capacity() * sizeof(std::uint32_t);
    for (const SSection& s : m_sections)
        bytes += s.keys.capacity() * sizeof(std::uint32_t);
    return bytes;
}

} // namespace kivbase
