/*
 * Shows help topics in a single text browser window that is created on first use and then reused.
 * Show reads the help file, builds the page or a notice in its place, gets the window from Browser
 * and copies topic, title and text into a record guarded by a mutex. The functions for automation
 * read that record instead of the widget. A visibility watch and the window's destroyed signal
 * keep the record in step when the user closes the window or its owner goes.
 */
#include "UiHelpViewer.h"

#include "UiHelpFile.h"
#include "UiLibrary.h"
#include "UiStrings.h"

#include <framework/QtBridge.h>
#include <ui/HelpWindow.h>
#include <ui/kivUInt.h>

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QWidget>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

// Becomes null by itself when the window is deleted along with its owner, and the next request
// then creates a new one.
QPointer<QTextBrowser> g_pBrowser;
std::atomic<int> g_nCreated{0};

// What automation reads, kept apart from the widget so that a driver thread
// can read it while the UI thread runs.
struct CShownHelp {
    std::mutex lock;
    DWORD dwTopic = 0;
    bool bVisible = false;
    std::string title;
    std::string text;
};

CShownHelp& Shown() {
    static CShownHelp shown;
    return shown;
}

// Takes the lock itself; the mutex is not recursive, so a caller must not hold it.
void Forget() {
    CShownHelp& shown = Shown();
    std::lock_guard<std::mutex> guard(shown.lock);
    shown.dwTopic = 0;
    shown.bVisible = false;
    shown.title.clear();
    shown.text.clear();
}

// Follows the window's visibility (the user may close it with its close box).
class CVisibilityWatch : public QObject {
public:
    // The watch is a child of the window it follows and is deleted with it.
    explicit CVisibilityWatch(QWidget* pWidget) : QObject(pWidget) {
        pWidget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Show || pEvent->type() == QEvent::Hide) {
            CShownHelp& shown = Shown();
            std::lock_guard<std::mutex> guard(shown.lock);
            shown.bVisible = pEvent->type() == QEvent::Show;
        }
        // The event is only noted and goes on to the window.
        return false;
    }
};

std::string TopicText(DWORD dwTopic) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "0x%X", static_cast<unsigned>(dwTopic));
    return sz;
}

QString Escape(const std::string& text) {
    return AfxToQString(text).toHtmlEscaped();
}

// The help window lives under the top-level window that asked for help, so
// that it takes input while that window is modal; it is moved to another
// top-level window when help is asked for from there.
QTextBrowser* Browser(HWND hWnd) {
    QWidget* pWidget = AfxGetWidget(hWnd);
    // With no widget for the handle the owner is null and the help window stands alone.
    QWidget* pOwner = pWidget != nullptr ? pWidget->window() : nullptr;
    if (g_pBrowser.isNull()) {
        g_pBrowser = new QTextBrowser(pOwner);
        // Without this flag a browser with a parent would be drawn inside it instead of as a
        // window.
        g_pBrowser->setWindowFlags(Qt::Window);
        // Closing just hides the window, so the same one can be shown again.
        g_pBrowser->setAttribute(Qt::WA_DeleteOnClose, false);
        g_pBrowser->setOpenLinks(false);
        g_pBrowser->setObjectName(QStringLiteral("tarvoHelpWindow"));
        g_pBrowser->resize(560, 440);
        new CVisibilityWatch(g_pBrowser.data());
        QObject::connect(g_pBrowser.data(), &QObject::destroyed, [] { Forget(); });
        QObject::connect(g_pBrowser.data(), &QTextBrowser::anchorClicked, [](const QUrl& url) {
            // Links between topics: "topic:0x10004".
            if (url.scheme() != QLatin1String("topic"))
                return;
            bool bOk = false;
            // Base 0 accepts both forms of an ID: "0x10004" and "65540" give the same topic.
            const uint id = url.path().toUInt(&bOk, 0);
            if (bOk)
                CUiHelpViewer::Show(id, AfxFindHwnd(g_pBrowser->parentWidget()));
        });
        ++g_nCreated;
    } else if (g_pBrowser->parentWidget() != pOwner) {
        // setParent hides a widget, so its visibility is remembered and restored after the move.
        const bool bVisible = g_pBrowser->isVisible();
        g_pBrowser->setParent(pOwner, Qt::Window);
        if (bVisible)
            g_pBrowser->show();
    }
    return g_pBrowser.data();
}

} // namespace

std::string CUiHelpViewer::HelpFilePath() {
    const std::string& folder = CUiLibrary::Get().GetLanguageFolder();
    return folder.empty() ? std::string() : folder + "/Help/Help.chm";
}

// Loads the file at each call; an unreadable file counts as having no topic.
bool CUiHelpViewer::HasTopic(DWORD dwTopic) {
    CUiHelpFile file;
    return file.Load(HelpFilePath()) && file.Find(dwTopic) != nullptr;
}

// The result tells whether the help file was read, not whether the topic was found: a missing
// topic shows a notice and still returns true. The window opens in every case.
bool CUiHelpViewer::Show(DWORD dwTopic, HWND hWnd) {
    const std::string path = HelpFilePath();
    CUiHelpFile file;
    const bool bRead = !path.empty() && file.Load(path);
    const CUiHelpTopic* pTopic = bRead ? file.Find(dwTopic) : nullptr;

    const std::string help = CUiStrings::Own(IDS_UI_HELP);
    QString title = AfxToQString(help);
    QString html;
    if (pTopic != nullptr) {
        title += QStringLiteral(" - ") + AfxToQString(pTopic->title);
        // The title is plain text and is escaped, while the body is HTML already and goes in as it
        // stands.
        html = QStringLiteral("<h2>") + Escape(pTopic->title) + QStringLiteral("</h2>\n") +
               AfxToQString(pTopic->html);
    } else if (bRead) {
        html = QStringLiteral("<p>") +
               Escape(CUiStrings::Format(CUiStrings::Own(IDS_UI_NOTOPIC), TopicText(dwTopic))) +
               QStringLiteral("</p>");
    } else {
        html = QStringLiteral("<p>") +
               Escape(CUiStrings::Format(CUiStrings::Own(IDS_UI_NOHELPFILE), path)) +
               QStringLiteral("</p>");
    }

    QTextBrowser* pBrowser = Browser(hWnd);
    pBrowser->setWindowTitle(title);
    pBrowser->setAccessibleName(title);
    pBrowser->setHtml(html);
    {
        // The block releases the lock before show(), whose Show event makes the visibility watch
        // take the same mutex on this thread; holding it would deadlock.
        CShownHelp& shown = Shown();
        std::lock_guard<std::mutex> guard(shown.lock);
        shown.dwTopic = dwTopic;
        shown.title = AfxFromQString(title);
        // Taken back from the browser, so automation gets the text without tags.
        shown.text = AfxFromQString(pBrowser->toPlainText());
    }
    pBrowser->show();
    pBrowser->raise();
    pBrowser->activateWindow();
    return bRead;
}

void CUiHelpViewer::Close() {
    if (!g_pBrowser.isNull())
        delete g_pBrowser.data();
    // Deleting the window has already cleared the record through its destroyed signal; this call
    // also covers the case without a window.
    Forget();
}

// Null while no window exists.
QTextBrowser* CUiHelpViewer::Window() {
    return g_pBrowser.data();
}

DWORD CUiHelpViewer::Topic() {
    CShownHelp& shown = Shown();
    std::lock_guard<std::mutex> guard(shown.lock);
    return shown.dwTopic;
}

// Counts windows created, not topics shown; reusing or moving the window does not raise it.
int CUiHelpViewer::CreateCount() {
    return g_nCreated;
}

// FALSE without opening a window when the library is not initialised.
BOOL usiHelp(DWORD dwTopic, HWND hWnd) {
    if (!CUiLibrary::Get().IsInitialised())
        return FALSE;
    return CUiHelpViewer::Show(dwTopic, hWnd) ? TRUE : FALSE;
}

namespace ui {

bool HelpWindowVisible() {
    CShownHelp& shown = Shown();
    std::lock_guard<std::mutex> guard(shown.lock);
    return shown.bVisible;
}

DWORD HelpWindowTopic() {
    return CUiHelpViewer::Topic();
}

// The string is copied while the lock is held, so the caller's copy is not affected by a later
// Show.
std::string HelpWindowTitle() {
    CShownHelp& shown = Shown();
    std::lock_guard<std::mutex> guard(shown.lock);
    return shown.title;
}

std::string HelpWindowText() {
    CShownHelp& shown = Shown();
    std::lock_guard<std::mutex> guard(shown.lock);
    return shown.text;
}

int HelpWindowCreateCount() {
    return CUiHelpViewer::CreateCount();
}

// Deletes a widget, so unlike the readers above it belongs on the UI thread.
void CloseHelpWindow() {
    CUiHelpViewer::Close();
}

} // namespace ui
