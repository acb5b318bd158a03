#include "CIniDocument.h"

#include "ProfileText.h"

#include <win32/MbcsText.h>

#include <cstdio>
#include <mutex>
#include <utility>

namespace kivbase {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// A broken file must not flood the front end's standard error: every reader
// parses it again after each write, so each file is warned about a few times
// per process only.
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

} // namespace

CIniDocument::SLine CIniDocument::ClassifyLine(std::string text, EEnding ending) {
    SLine line;
    line.text = std::move(text);
    line.ending = ending;
    const std::string& t = line.text;
    if (t.find('\0') != std::string::npos)
        return line;
    std::string_view trimmed = TrimProfileBlanks(t);
    if (trimmed.empty()) {
        line.kind = ELineKind::Blank;
    } else if (trimmed.front() == ';' || trimmed.front() == '#') {
        line.kind = ELineKind::Comment;
    } else if (trimmed.front() == '[') {
        size_t close = trimmed.find(']');
        if (close == std::string_view::npos)
            return line;
        std::string_view name = TrimProfileBlanks(trimmed.substr(1, close - 1));
        if (name.empty())
            return line;
        line.kind = ELineKind::Section;
        line.name = name;
    } else {
        size_t eq = t.find('=');
        if (eq == std::string::npos)
            return line;
        std::string_view key = TrimProfileBlanks(std::string_view(t).substr(0, eq));
        if (key.empty())
            return line;
        line.kind = ELineKind::Key;
        line.name = key;
        size_t v = eq + 1;
        while (v < t.size() && IsProfileBlank(t[v]))
            ++v;
        line.valueOffset = v;
        line.value = ProfileValueOf(std::string_view(t).substr(v));
    }
    if (line.kind == ELineKind::Section || line.kind == ELineKind::Key)
        line.folded = mbcs::Folded(line.name);
    return line;
}

CIniDocument CIniDocument::Parse(std::string_view text, std::string_view source) {
    CIniDocument doc;
    if (text.substr(0, kBom.size()) == kBom) {
        doc.m_bom = true;
        text.remove_prefix(kBom.size());
    }
    bool endingChosen = false;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view piece = nl == std::string_view::npos ? text : text.substr(0, nl);
        EEnding ending = nl == std::string_view::npos ? EEnding::None : EEnding::Lf;
        if (ending == EEnding::Lf && !piece.empty() && piece.back() == '\r') {
            ending = EEnding::CrLf;
            piece.remove_suffix(1);
        }
        if (!endingChosen && ending != EEnding::None) {
            doc.m_newEnding = ending;
            endingChosen = true;
        }
        doc.m_lines.push_back(ClassifyLine(std::string(piece), ending));
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    }

    CWarner warner(source);
    bool inSection = false;
    for (size_t i = 0; i < doc.m_lines.size(); ++i) {
        const SLine& line = doc.m_lines[i];
        if (line.kind == ELineKind::Broken)
            warner.Warn(i + 1, "line not understood");
        else if (line.kind == ELineKind::Section)
            inSection = true;
        else if (line.kind == ELineKind::Key && !inSection)
            warner.Warn(i + 1, "key outside any section");
    }
    doc.Reindex();
    return doc;
}

void CIniDocument::Reindex() {
    m_sections.clear();
    m_sectionIndex.clear();
    SSection* current = nullptr; // null before the first section and in duplicates
    SSection* last = nullptr;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const SLine& line = m_lines[i];
        if (line.kind == ELineKind::Section) {
            if (last)
                last->end = i;
            last = nullptr;
            current = nullptr;
            if (m_sectionIndex.emplace(line.folded, m_sections.size()).second) {
                m_sections.push_back(SSection{i, m_lines.size(), {}});
                current = last = &m_sections.back();
            }
        } else if (line.kind == ELineKind::Key && current) {
            current->keys.emplace(line.folded, i);
        }
    }
}

const CIniDocument::SSection* CIniDocument::FindSection(std::string_view section) const {
    auto it = m_sectionIndex.find(mbcs::Folded(section));
    return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

const std::string* CIniDocument::Find(std::string_view section, std::string_view key) const {
    const SSection* s = FindSection(section);
    if (!s)
        return nullptr;
    auto it = s->keys.find(mbcs::Folded(key));
    return it == s->keys.end() ? nullptr : &m_lines[it->second].value;
}

void CIniDocument::SetValue(SLine& line, std::string_view value) {
    line.text.resize(line.valueOffset);
    line.text += value;
    line.value = ProfileValueOf(value);
}

void CIniDocument::InsertLine(size_t at, SLine line) {
    if (at == m_lines.size() && !m_lines.empty() && m_lines.back().ending == EEnding::None) {
        // Appending to a text without a final line ending keeps it that way.
        line.ending = EEnding::None;
        m_lines.back().ending = m_newEnding;
    } else {
        line.ending = m_newEnding;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

bool CIniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    const SSection* s = FindSection(section);
    if (s) {
        auto it = s->keys.find(mbcs::Folded(key));
        if (it != s->keys.end()) {
            SLine& line = m_lines[it->second];
            if (std::string_view(line.text).substr(line.valueOffset) == value)
                return false;
            SetValue(line, value);
            return true;
        }
        size_t at = s->end;
        while (at > s->header + 1 && m_lines[at - 1].kind == ELineKind::Blank)
            --at;
        std::string text(key);
        text += '=';
        InsertLine(at, ClassifyLine(text + std::string(value), EEnding::Lf));
    } else {
        std::string header(1, '[');
        header += section;
        header += ']';
        InsertLine(m_lines.size(), ClassifyLine(std::move(header), EEnding::Lf));
        std::string text(key);
        text += '=';
        InsertLine(m_lines.size(), ClassifyLine(text + std::string(value), EEnding::Lf));
    }
    Reindex();
    return true;
}

bool CIniDocument::Delete(std::string_view section, std::string_view key) {
    const SSection* s = FindSection(section);
    if (!s)
        return false;
    std::string folded = mbcs::Folded(key);
    bool changed = false;
    for (size_t i = s->end; i-- > s->header + 1;) {
        if (m_lines[i].kind == ELineKind::Key && m_lines[i].folded == folded) {
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        }
    }
    if (changed)
        Reindex();
    return changed;
}

bool CIniDocument::DeleteSection(std::string_view section) {
    std::string folded = mbcs::Folded(section);
    std::vector<SLine> kept;
    kept.reserve(m_lines.size());
    bool inside = false;
    bool changed = false;
    for (SLine& line : m_lines) {
        if (line.kind == ELineKind::Section)
            inside = line.folded == folded;
        if (inside)
            changed = true;
        else
            kept.push_back(std::move(line));
    }
    m_lines = std::move(kept);
    if (changed)
        Reindex();
    return changed;
}

void CIniDocument::ForEachKey(const std::function<void(const std::string&, const std::string&,
                                                       const std::string&)>& fn) const {
    for (const SSection& s : m_sections) {
        const std::string& name = m_lines[s.header].name;
        for (size_t i = s.header + 1; i < s.end; ++i) {
            const SLine& line = m_lines[i];
            if (line.kind != ELineKind::Key)
                continue;
            auto it = s.keys.find(line.folded);
            if (it != s.keys.end() && it->second == i)
                fn(name, line.name, line.value);
        }
    }
}

std::vector<std::string> CIniDocument::SectionNames() const {
    std::vector<std::string> names;
    for (const SSection& s : m_sections)
        names.push_back(m_lines[s.header].name);
    return names;
}

std::vector<std::string> CIniDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    if (const SSection* s = FindSection(section)) {
        for (size_t i = s->header + 1; i < s->end; ++i) {
            auto it = s->keys.find(m_lines[i].folded);
            if (m_lines[i].kind == ELineKind::Key && it != s->keys.end() && it->second == i)
                names.push_back(m_lines[i].name);
        }
    }
    return names;
}

std::string CIniDocument::Serialize() const {
    size_t size = m_bom ? kBom.size() : 0;
    for (const SLine& line : m_lines)
        size += line.text.size() + 2;
    std::string out;
    out.reserve(size);
    if (m_bom)
        out += kBom;
    for (const SLine& line : m_lines) {
        out += line.text;
        if (line.ending == EEnding::CrLf)
            out += "\r\n";
        else if (line.ending == EEnding::Lf)
            out += '\n';
    }
    return out;
}

} // namespace kivbase
