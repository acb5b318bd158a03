// Automation: typing into a list's label editor without ending the edit, and
// reading and taking the proposals of a file-name completion.
#include "AutomationControls.h"
#include "FileNameCompleter.h"
#include "WndTable.h"

#include <framework/Automation.h>
#include <framework/QtBridge.h>

#include <QtWidgets/QLineEdit>

#include <algorithm>

using namespace autostep;

namespace {

// Drives in-place label editors and file-name completions through the shared ActOn, Read and
// WaitUntil steps. An edit counts as open when a visible QLineEdit exists below the control's
// widget, and the three label methods rely on that one search. Acting methods look for their
// target twice: in the check, which can report an error, and again in the act, which can only do
// nothing. A caller waits with GetCompletions before ChooseCompletion, because the latter does not
// wait for a busy completer.
QLineEdit* OpenLabelEditor(CWndRecord* r) {
    for (QLineEdit* e : r->widget->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

} // namespace

CAutoResult CAutomation::TypeLabel(int nID, const std::string& text) {
    return ActOn(
        nID, m_nTimeoutMs,
        [](CWndRecord* r) {
            return OpenLabelEditor(r) != nullptr
                       ? CAutoResult::Ok()
                       : CAutoResult::Fail("control " + Str(r->id) + " has no label being edited");
        },
        [text](HWND h) {
            QLineEdit* e = OpenLabelEditor(CWndTable::Lookup(h));
            if (e == nullptr)
                return;
            // Selecting the old label first makes the typed text replace it. Empty text has
            // nothing to type, so Delete removes the selection instead.
            e->selectAll();
            if (text.empty())
                AfxSimulateKey(e, Qt::Key_Delete);
            else
                AfxSimulateText(e, AfxToQString(text));
        });
}

// A control without an open editor reads as false, not as a failure; a failure means that the
// control itself was not found.
CAutoValue<bool> CAutomation::IsEditingLabel(int nID) {
    return Read<bool>(nID, m_nTimeoutMs, [](CWndRecord* r) {
        return CAutoValue<bool>(OpenLabelEditor(r) != nullptr);
    });
}

CAutoValue<std::string> CAutomation::GetLabelText(int nID) {
    return Read<std::string>(nID, m_nTimeoutMs, [](CWndRecord* r) -> CAutoValue<std::string> {
        QLineEdit* e = OpenLabelEditor(r);
        if (e == nullptr)
            return CAutoResult::Fail("control " + Str(r->id) + " has no label being edited");
        return CAutoValue<std::string>(AfxFromQString(e->text()));
    });
}

CAutoValue<std::vector<std::string>> CAutomation::GetCompletions(int nID, int nTimeoutMs) {
    std::string problem;
    CAutoResult r = WaitUntil(
        [&] {
            CAutoValue<CWndRecord*> c = FindControl(nID);
            CFileNameCompleter* fc =
                c ? CFileNameCompleter::Of(AfxFindCompletingEdit(c.value->widget)) : nullptr;
            // Rewritten on every poll, so after a timeout it holds the latest reason. It is empty
            // when a completer was there but still busy, and then the error of WaitUntil is
            // returned.
            problem = !c              ? c.error
                      : fc == nullptr ? "control " + Str(nID) + " does not complete file names"
                                      : std::string();
            return fc != nullptr && !fc->Busy();
        },
        "the file-name completion of control " + Str(nID), nTimeoutMs);
    if (!r)
        return CAutoResult::Fail(problem.empty() ? r.error : problem);
    return Read<std::vector<std::string>>(
        nID, m_nTimeoutMs, [](CWndRecord* c) -> CAutoValue<std::vector<std::string>> {
            // This read is a separate step after the wait, so the control and its completer are
            // looked up afresh.
            CFileNameCompleter* fc = CFileNameCompleter::Of(AfxFindCompletingEdit(c->widget));
            if (fc == nullptr)
                return CAutoResult::Fail("control " + Str(c->id) + " no longer completes");
            return CAutoValue<std::vector<std::string>>(fc->Proposals());
        });
}

CAutoResult CAutomation::ChooseCompletion(int nID, const std::string& proposal) {
    return ActOn(
        nID, m_nTimeoutMs,
        [proposal](CWndRecord* r) -> CAutoResult {
            CFileNameCompleter* fc = CFileNameCompleter::Of(AfxFindCompletingEdit(r->widget));
            if (fc == nullptr)
                return CAutoResult::Fail("control " + Str(r->id) + " does not complete file names");
            std::vector<std::string> shown = fc->Proposals();
            // The proposal must equal a listed one exactly, including case.
            if (std::find(shown.begin(), shown.end(), proposal) == shown.end())
                return CAutoResult::Fail("control " + Str(r->id) + " does not propose \"" +
                                         proposal + "\"");
            return CAutoResult::Ok();
        },
        [proposal](HWND h) {
            if (CFileNameCompleter* fc =
                    CFileNameCompleter::Of(AfxFindCompletingEdit(CWndTable::Lookup(h)->widget)))
                fc->Choose(proposal);
        });
}
