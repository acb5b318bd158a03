// CUiHelpFile: a language's help file "Help/Help.chm".
//
// On this system the file is UTF-8 text: lines before the first topic are
// comments; each topic starts with a line "[<ID>] <title>" (the ID in
// decimal or 0x-hex) and its body, HTML, runs to the next topic line. A
// malformed topic line is taken as body text; a repeated ID keeps the first
// topic. See docs/ui.md.
#pragma once

#include <win32/WinTypes.h>

#include <map>
#include <string>

struct CUiHelpTopic {
    std::string title;
    std::string html;
};

class CUiHelpFile {
public:
    // False when the file cannot be read (or is larger than 4 MB).
    bool Load(const std::string& path);
    void Parse(const std::string& text);

    const CUiHelpTopic* Find(DWORD dwTopic) const;
    std::size_t Count() const { return m_topics.size(); }

private:
    std::map<DWORD, CUiHelpTopic> m_topics;
};
