/*
 * Writes a resource module with one dialog template to disk, loads it, and opens a new dialog from
 * it for each test. The suite setup makes the application and the module once and keeps them in
 * globals; SetUp needs both before it can create the dialog and attach the control objects. During
 * a test the input helpers send Qt events straight to the widgets. The notifications that follow
 * arrive in OnNotify, which records them, runs the test's hook and returns the answer the test
 * chose. TearDown destroys the dialog and checks that no window stayed visible.
 */
#include "ControlsTestSupport.h"
#include "TempFolder.h"

#include <framework/QtBridge.h>
#include <win32/Module.h>
#include <win32/ResourceModule.h>

#include <QtCore/QElapsedTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Kept across suites, because SetUpTestSuite runs once for each suite built on this fixture and Qt
// allows only one application object at a time.
QApplication* g_app = nullptr;
HMODULE g_module = nullptr;

std::string MakeTempDir() {
    return NewTempFolder("cfgp-controls").string();
}

// Adds the styles shared by the controls here, so callers pass only what is special to theirs.
res::DialogItem Ctl(const char* cls, int id, DWORD style, int x, int y, int cx, int cy,
                    const char* text = "") {
    res::DialogItem item;
    item.windowClass = cls;
    item.id = id;
    item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.text = text;
    return item;
}

} // namespace

// An id of 0 selects the events of all controls; the codes keep the order in which they arrived.
std::vector<UINT> CControlsTestDialog::Codes(int id) const {
    std::vector<UINT> codes;
    for (const CNotifyEvent& e : m_events) {
        if (id == 0 || e.id == id) {
            codes.push_back(e.code);
        }
    }
    return codes;
}

// Copies the fields out, texts included, because the structure behind lParam is only good during
// the call. Which structure follows the header depends on the control and the code, so a field is
// read only after both are known. Returning TRUE marks the notification as handled, so that
// *pResult counts.
BOOL CControlsTestDialog::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    CNotifyEvent e;
    e.code = hdr->code;
    e.id = static_cast<int>(hdr->idFrom);
    if (e.id == 1001) {
        const auto* tv = reinterpret_cast<const NMTREEVIEW*>(hdr);
        if (e.code == TVN_SELCHANGING || e.code == TVN_SELCHANGED || e.code == TVN_DELETEITEM) {
            e.action = tv->action;
            e.hOld = tv->itemOld.hItem;
            e.hNew = tv->itemNew.hItem;
            e.lOld = tv->itemOld.lParam;
            e.lNew = tv->itemNew.lParam;
        } else if (e.code == TVN_KEYDOWN) {
            e.vk = reinterpret_cast<const NMTVKEYDOWN*>(hdr)->wVKey;
        }
    } else {
        if (e.code == LVN_ITEMCHANGED || e.code == LVN_ITEMCHANGING || e.code == LVN_DELETEITEM ||
            e.code == LVN_INSERTITEM) {
            const auto* lv = reinterpret_cast<const NMLISTVIEW*>(hdr);
            e.item = lv->iItem;
            e.oldState = lv->uOldState;
            e.newState = lv->uNewState;
            e.changed = lv->uChanged;
            e.lNew = lv->lParam;
        } else if (e.code == NM_CLICK || e.code == NM_DBLCLK || e.code == NM_RCLICK) {
            e.item = reinterpret_cast<const NMITEMACTIVATE*>(hdr)->iItem;
        } else if (e.code == LVN_KEYDOWN) {
            e.vk = reinterpret_cast<const NMLVKEYDOWN*>(hdr)->wVKey;
        } else if (e.code == LVN_BEGINLABELEDIT || e.code == LVN_ENDLABELEDIT) {
            const auto* di = reinterpret_cast<const NMLVDISPINFO*>(hdr);
            e.item = di->item.iItem;
            // A null text is not the same as an empty one: at the end of a label edit, null means
            // that the edit was cancelled.
            e.hasText = di->item.pszText != nullptr;
            e.text = e.hasText ? di->item.pszText : "";
            // Has to be asked now, since the editor may be gone by the time the test looks at the
            // event.
            auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(hdr->hwndFrom));
            e.hadEditor = list != nullptr && list->GetEditControl() != nullptr;
        }
    }
    // Recorded before the hook runs, so the hook finds its own event at the end of the list. The
    // answer is looked up after the hook, which can therefore still change it.
    m_events.push_back(e);
    if (m_onNotify) {
        m_onNotify(*hdr);
    }
    // Answers are chosen by code alone, so one entry holds for all controls that send that code.
    auto it = m_results.find(hdr->code);
    *pResult = it != m_results.end() ? it->second : 0;
    return TRUE;
}

void ControlsTest::SetUpTestSuite() {
    if (g_app == nullptr) {
        // The environment must be complete before QApplication is made, as Qt picks its platform
        // there. The 0 keeps a platform the caller has already set.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        std::string runtime = MakeTempDir();
        // The runtime folder must be private to the user, as the lock objects are not opened in
        // one that others can enter.
        chmod(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("XDG_CONFIG_HOME", MakeTempDir().c_str(), 1);
        setenv("TARVO_HOME", MakeTempDir().c_str(), 1);
        // Static because QApplication keeps referring to argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "controls-test";
        static char* argv[] = {name, nullptr};
        g_app = new QApplication(argc, argv);
    }
    if (g_module == nullptr) {
        res::ModuleData data;
        res::DialogTemplate t;
        t.id = 100;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
        t.cx = 320;
        t.cy = 200;
        t.caption = "Controls";
        t.items.push_back(Ctl("SysTreeView32", 1001,
                              TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER, 5,
                              5, 100, 160));
        t.items.push_back(Ctl("SysListView32", 1002,
                              LVS_REPORT | LVS_EDITLABELS | LVS_SHOWSELALWAYS | WS_BORDER, 110, 5,
                              100, 160));
        t.items.push_back(Ctl("SysListView32", 1003,
                              LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER, 215, 5,
                              100, 160));
        t.items.push_back(Ctl("Button", IDOK, BS_DEFPUSHBUTTON, 265, 175, 50, 14, "OK"));
        data.dialogs.push_back(t);
        std::vector<BYTE> bytes = res::WriteModule(data);
        std::string path = MakeTempDir() + "/Lang.dll";
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // LoadLibraryA reads it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        g_module = LoadLibraryA(path.c_str());
        ASSERT_NE(g_module, nullptr) << Win32ModuleLoadError();
    }
    // Outside the guards, so a later suite gets this module again even if another handle was set
    // in between.
    AfxSetResourceHandle(g_module);
}

void ControlsTest::SetUp() {
    m_dlg = std::make_unique<CControlsTestDialog>();
    ASSERT_TRUE(m_dlg->Create(100, nullptr));
    // The ids are those of the template, and the controls exist only after Create.
    ASSERT_TRUE(m_tree.SubclassDlgItem(1001, m_dlg.get()));
    ASSERT_TRUE(m_list.SubclassDlgItem(1002, m_dlg.get()));
    ASSERT_TRUE(m_single.SubclassDlgItem(1003, m_dlg.get()));
    m_dlg->ShowWindow(SW_SHOW);
    QWidget* w = AfxGetWidget(m_dlg->m_hWnd);
    w->activateWindow();
    // The outcome is not checked: a window that does not become active costs two seconds but does
    // not fail the test.
    WaitFor([w] { return w->isActiveWindow(); }, 2000);
    QApplication::processEvents();
    // Creating and activating the dialog may already have sent notifications; a test starts with
    // an empty list.
    m_dlg->m_events.clear();
}

void ControlsTest::TearDown() {
    if (m_dlg) {
        m_dlg->m_onNotify = nullptr; // it may refer to the test's locals
    }
    // The dialog may be missing after a failed SetUp, or its window already closed by the test.
    if (m_dlg && m_dlg->IsWindow()) {
        m_dlg->DestroyWindow();
    }
    QApplication::processEvents();
    // processEvents leaves deferred deletions alone outside a running event loop, so they are
    // delivered here, before the look at the remaining windows.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(w->isVisible()) << "a window was left open";
    }
    m_dlg.reset();
}

CControlImpl* ControlsTest::ImplOf(const CWnd& wnd) const {
    return AfxGetControlImpl(wnd.m_hWnd);
}

QWidget* ControlsTest::WidgetOf(const CWnd& wnd) const {
    return AfxGetWidget(wnd.m_hWnd);
}

// Null when the control's widget is not a scroll area.
QWidget* ControlsTest::ViewportOf(const CWnd& wnd) const {
    auto* area = qobject_cast<QAbstractScrollArea*>(WidgetOf(wnd));
    return area != nullptr ? area->viewport() : nullptr;
}

// sendEvent calls the widget directly and returns when it is done, so the effects can be checked
// right away and the keyboard focus plays no part.
void ControlsTest::PressKey(const CWnd& wnd, int qtKey, Qt::KeyboardModifiers mods,
                            const QString& text) {
    QWidget* w = WidgetOf(wnd);
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QApplication::sendEvent(w, &release);
}

void ControlsTest::Click(const CWnd& wnd, QPoint pos, Qt::KeyboardModifiers mods) {
    QWidget* vp = ViewportOf(wnd);
    QPointF p(pos);
    QPointF g(vp->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, p, p, g, Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(vp, &press);
    // The buttons argument tells what is still held after the event, hence none for the release.
    QMouseEvent release(QEvent::MouseButtonRelease, p, p, g, Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(vp, &release);
}

// The condition is tested before the time, so one that already holds returns true at once, without
// any event being processed. Each round handles events for up to about 20 ms, so the wait can run
// slightly over the limit.
bool ControlsTest::WaitFor(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
