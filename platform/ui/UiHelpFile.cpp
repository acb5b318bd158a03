/*
 * Reads a help text into a map from topic ID to title and HTML body. Load checks the size and
 * passes the whole content to Parse, which goes through it line by line and lets ParseTopicLine
 * decide whether a line opens a topic or belongs to the current one. Both replace what was held
 * before.
 */
#include "UiHelpFile.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// This is 4194304 bytes; a file of exactly that size is still read.
constexpr std::streamoff kMaxHelpBytes = 4 << 20;

// "[0x10004] Sounds" -> ID and title; false for any other line.
bool ParseTopicLine(const std::string& line, DWORD* pdwID, std::string* pTitle) {
    if (line.size() < 3 || line[0] != '[')
        return false;
    const std::size_t nClose = line.find(']');
    if (nClose == std::string::npos || nClose < 2)
        return false;
    // For "[0x10004] Sounds" the ID text is "0x10004", the digits are "10004" and the value is
    // 65540.
    const std::string id = line.substr(1, nClose - 1);
    const bool bHex = id.size() > 2 && id[0] == '0' && (id[1] == 'x' || id[1] == 'X');
    const std::string digits = bHex ? id.substr(2) : id;
    // Eight hex digits just fill a DWORD, so longer numbers are refused before conversion; a
    // decimal ID can reach 99999999.
    if (digits.empty() || digits.size() > 8)
        return false;
    for (char ch : digits) {
        const bool bDigit = ch >= '0' && ch <= '9';
        const bool bHexDigit = (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
        if (!bDigit && !(bHex && bHexDigit))
            return false;
    }
    const unsigned long value = std::strtoul(digits.c_str(), nullptr, bHex ? 16 : 10);
    if (value > 0xFFFFFFFFul)
        return false;
    std::size_t nTitle = nClose + 1;
    while (nTitle < line.size() && (line[nTitle] == ' ' || line[nTitle] == '\t'))
        ++nTitle;
    std::string title = line.substr(nTitle);
    while (!title.empty() && (title.back() == ' ' || title.back() == '\t' || title.back() == '\r'))
        title.pop_back();
    *pdwID = static_cast<DWORD>(value);
    *pTitle = title;
    return true;
}

} // namespace

bool CUiHelpFile::Load(const std::string& path) {
    // Cleared before the file is opened, so a failed load leaves no topics of an earlier file.
    m_topics.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxHelpBytes)
        return false;
    in.seekg(0, std::ios::beg);
    std::ostringstream text;
    text << in.rdbuf();
    Parse(text.str());
    return true;
}

void CUiHelpFile::Parse(const std::string& text) {
    m_topics.clear();
    std::istringstream in(text);
    std::string line;
    CUiHelpTopic* pCurrent = nullptr;
    // Takes the body of a repeated topic, which would otherwise be added to the topic before it.
    CUiHelpTopic ignored;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        DWORD dwID = 0;
        std::string title;
        if (ParseTopicLine(line, &dwID, &title)) {
            auto [it, bNew] = m_topics.try_emplace(dwID);
            if (bNew) {
                // The pointer stays valid while more topics are added, because a std::map does not
                // move its elements.
                it->second.title = title;
                pCurrent = &it->second;
            } else {
                ignored = CUiHelpTopic{};
                pCurrent = &ignored;
            }
            continue;
        }
        // Null until the first topic line, which is how the leading comment lines are dropped.
        if (pCurrent != nullptr) {
            pCurrent->html += line;
            pCurrent->html += '\n';
        }
    }
}

// The result points into the map: it is null for an unknown ID and is invalid after the next Load
// or Parse.
const CUiHelpTopic* CUiHelpFile::Find(DWORD dwTopic) const {
    auto it = m_topics.find(dwTopic);
    return it == m_topics.end() ? nullptr : &it->second;
}
