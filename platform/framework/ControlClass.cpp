/*
 * Holds the process-wide table of control classes and the fallback behaviour of a control.
 * Registration stores two factories under a lower-cased name; the dialog builder later looks up
 * the class to make the control. The CControlImpl members serve controls that do not bring their
 * own version: text goes through the window record and a few known Qt widgets, and the automation
 * calls mostly report a failure that names the control.
 */
#include "ControlRegistry.h"
#include "WndTable.h"

#include <framework/QtBridge.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <map>
#include <mutex>

namespace {

// Guards the map in both Find and Register. Classes() takes no lock itself, so a new caller must
// hold this one first.
std::mutex g_lock;
std::map<std::string, CControlRegistry::Entry>& Classes() {
    static std::map<std::string, CControlRegistry::Entry> classes;
    return classes;
}

std::string Lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for the negative values that a
    // plain char may hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

// The pointer is used after the lock is released. It stays valid when other classes are added,
// because std::map does not move its nodes and nothing here erases one.
const CControlRegistry::Entry* CControlRegistry::Find(const std::string& className) {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = Classes().find(Lower(className));
    return it == Classes().end() ? nullptr : &it->second;
}

// A second registration under the same name, in whatever letter case, replaces the factories of
// the first: "Button" and "BUTTON" share one entry.
void CControlRegistry::Register(const std::string& className, Entry entry) {
    std::lock_guard<std::mutex> lock(g_lock);
    Classes()[Lower(className)] = std::move(entry);
}

ControlObjectFactory AfxControlObjectFactory(const std::string& className) {
    const CControlRegistry::Entry* e = CControlRegistry::Find(className);
    return e ? e->objectFactory : ControlObjectFactory();
}

// Returns TRUE even when it replaces a class, so the result does not tell a new name from a known
// one.
BOOL RegisterControlClass(const std::string& className, ControlClassFactory factory,
                          ControlObjectFactory objectFactory) {
    CControlRegistry::Register(className, {std::move(factory), std::move(objectFactory)});
    return TRUE;
}

BOOL IsControlClassRegistered(const std::string& className) {
    return CControlRegistry::Find(className) != nullptr ? TRUE : FALSE;
}

// ---- defaults of the class behaviour

CControlImpl::~CControlImpl() = default;

bool CControlImpl::DefWindowProc(UINT, WPARAM, LPARAM, LRESULT*) {
    return false;
}

// A line edit is asked directly, since the user may have typed after the last SetText. Other
// widgets answer from the record, and a control without a record gives an empty string.
std::string CControlImpl::GetText() const {
    if (auto* edit = qobject_cast<QLineEdit*>(m_pWidget))
        return AfxFromQString(edit->text());
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    return r ? r->text : std::string();
}

// The record is written first and for every widget type, so GetText works even where no cast below
// matches. A QLabel without a buddy would show the ampersand as a character, so it is stripped;
// with a buddy Qt turns it into the shortcut.
void CControlImpl::SetText(const std::string& text) {
    if (CWndRecord* r = CWndTable::Lookup(m_hWnd))
        r->text = text;
    QString q = AfxToQString(text);
    if (auto* button = qobject_cast<QAbstractButton*>(m_pWidget))
        button->setText(q);
    else if (auto* label = qobject_cast<QLabel*>(m_pWidget))
        label->setText(label->buddy() ? q : AfxStripMnemonic(q));
    else if (auto* edit = qobject_cast<QLineEdit*>(m_pWidget))
        edit->setText(q);
    else if (auto* group = qobject_cast<QGroupBox*>(m_pWidget))
        group->setTitle(q);
}

void CControlImpl::OnStyleChanged(DWORD, DWORD) {}

// Builds the failure text from the control ID, for example "control 1001 has no items". The ID
// reads 0 when the window has no record.
CAutoResult CControlImpl::NotSupported(const char* what) const {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    return CAutoResult::Fail("control " + std::to_string(r ? r->id : 0) + " " + what);
}

CAutoResult CControlImpl::AutoClick() {
    AfxSimulateClick(m_pWidget);
    return CAutoResult::Ok();
}

// The getters from here on fail without touching their output arguments, so a caller must check
// the result before it reads the value.
CAutoResult CControlImpl::AutoGetCheck(int&) const {
    return NotSupported("has no check state");
}
CAutoResult CControlImpl::AutoSetPos(int) {
    return NotSupported("has no position");
}
CAutoResult CControlImpl::AutoGetPos(int&) const {
    return NotSupported("has no position");
}
CAutoResult CControlImpl::AutoGetItemCount(int&) const {
    return NotSupported("has no items");
}
CAutoResult CControlImpl::AutoGetItemText(int, int, std::string&) const {
    return NotSupported("has no items");
}
CAutoResult CControlImpl::AutoGetItemState(int, UINT&) const {
    return NotSupported("has no items");
}
CAutoResult CControlImpl::AutoSelectItems(const std::vector<int>&) {
    return NotSupported("has no items");
}
CAutoResult CControlImpl::AutoClickItem(int, bool, bool) {
    return NotSupported("has no items");
}
CAutoResult CControlImpl::AutoEditLabel(const std::string&, bool) {
    return NotSupported("has no label editing");
}
CAutoResult CControlImpl::AutoGetTreeItems(std::vector<std::string>&) const {
    return NotSupported("is not a tree");
}
CAutoResult CControlImpl::AutoSelectTreeItem(const std::string&) {
    return NotSupported("is not a tree");
}
CAutoResult CControlImpl::AutoGetSelectedTreeItem(std::string&) const {
    return NotSupported("is not a tree");
}
CAutoResult CControlImpl::AutoGetTreeItemState(const std::string&, UINT&) const {
    return NotSupported("is not a tree");
}
CAutoResult CControlImpl::AutoExpandTreeItem(const std::string&, bool) {
    return NotSupported("is not a tree");
}
CAutoResult CControlImpl::AutoCheckTreeItem(const std::string&, bool) {
    return NotSupported("is not a tree");
}
CAutoResult CControlImpl::AutoGetTreeChildren(const std::string&, std::vector<std::string>&) const {
    return NotSupported("is not a tree");
}
