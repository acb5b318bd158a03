// The test alerts: to the selected recipient, or to every recipient of the
// tree and the MAPI login as Update would write them. Both run on the
// dialog's thread with the wait cursor shown, and show the result: message
// 21040 when the alert went out, error 21041 with the code when not.
#include "NetAlert.h"

#include <base/kivBase.h>
#include <cfgp/CfgResource.h>
#include <framework/Exceptions.h>
#include <framework/Resources.h>
#include <task/kivTask.h>
#include <ui/kivUInt.h>

#include <cstring>
#include <new>

namespace {

// The subject of the mail and the title of the printed page.
const char kTestTitle[] = "test";

DWORD SendTestAlert(HNETALERT hSet) {
    const std::string text = AfxLoadStringOrEmpty(IDS_NETALERT_TEST_TEXT);
    return basNetAlert(hSet, kTestTitle, text.c_str(), 0);
}

// Shown once the set has been released.
void ShowTestResult(DWORD dwCode, HWND hPage) {
    if (dwCode != 0)
        usiErrorMessage(USI_KIND_ERROR, dwCode, IDS_ERR_NETALERT_TEST, nullptr, hPage, -1);
    else
        usiMessage(USI_KIND_INFO, AfxLoadStringOrEmpty(IDS_NETALERT_TEST_SENT).c_str(), hPage, -1);
}

} // namespace

void CNetAlert::OnTestRecipient() {
    int nType = 0;
    HTREEITEM hItem = SelectedRecipient(nType);
    if (hItem == nullptr)
        return;
    BeginWaitCursor();
    HNETALERT hSet = nullptr;
    // Only the selected recipient goes into the set, never the MAPI login.
    const DWORD dwCode = AfxCatchCodes([&]() -> DWORD {
        const std::string entry =
            std::string(GetAlertTypeKeyword(nType)) + ":" + m_treeRecipients.GetItemText(hItem);
        const DWORD dwAdded = tskAddNetAlert(entry.c_str(), &hSet);
        return dwAdded != 0 ? dwAdded : SendTestAlert(hSet);
    });
    tskFreeNetAlert(&hSet);
    ShowTestResult(dwCode, GetSafeHwnd());
    EndWaitCursor();
}

void CNetAlert::OnTestAll() {
    BeginWaitCursor();
    HNETALERT hSet = nullptr;
    const DWORD dwCode = AfxCatchCodes([&]() -> DWORD {
        std::vector<std::string> entries = BuildEntries();
        // An entry the task library refuses is left out without a word.
        for (const std::string& entry : entries)
            tskAddNetAlert(entry.c_str(), &hSet);
        for (std::string& entry : entries)
            explicit_bzero(entry.data(), entry.size());
        entries.clear();
        return SendTestAlert(hSet);
    });
    tskFreeNetAlert(&hSet);
    ShowTestResult(dwCode, GetSafeHwnd());
    EndWaitCursor();
}
