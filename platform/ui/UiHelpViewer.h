// CUiHelpViewer: the library's single help window (a QTextBrowser shown as a
// window of the top-level window that asked for help).
#pragma once

#include <win32/WinTypes.h>

#include <string>

class QTextBrowser;

class CUiHelpViewer {
public:
    // Shows the topic of the current language's help file; false when the
    // file cannot be read.
    static bool Show(DWORD dwTopic, HWND hWnd);
    // True when the current language's help file has the topic.
    static bool HasTopic(DWORD dwTopic);
    static void Close();

    static QTextBrowser* Window();
    static DWORD Topic();
    static int CreateCount();

    // "<language folder>/Help/Help.chm".
    static std::string HelpFilePath();
};
