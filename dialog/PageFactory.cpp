#include "PageFactory.h"

#include "PageConstants.h"

#include <Chest.h>
#include <Confirm.h>
#include <Connection.h>
#include <Enhcd.h>
#include <General.h>
#include <LogDlg.h>
#include <SMTP.h>
#include <SimpleSkin.h>
#include <Sounds.h>
#include <TabProxy.h>

namespace {

void* DefaultPageAlloc(std::size_t size) {
    return ::operator new(size);
}

// One row per page class.
const CFP_PAGE_CLASS kPageClasses[] = {
    {CFP_IDD_GENERAL, &NewPage<CGeneral>},
    {CFP_IDD_SIMPLESKIN, &NewPage<CSimpleSkin>}, // simple interface's skin
    {CFP_IDD_CONFIRM, &NewPage<CConfirm>},       // confirmation questions
    {CFP_IDD_SOUNDS, &NewPage<CSounds>},         // sounds and the sound applet
    {CFP_IDD_ENHCD, &NewPage<CEnhcd>},           // enhanced interface
    {CFP_IDD_CONNECTION, &NewPage<CConnection>}, // internet connection
    {CFP_IDD_LOGDLG, &NewPage<CLogDlg>},         // logging level
    {CFP_IDD_CHEST, &NewPage<CChest>},           // chest send size
    {CFP_IDD_SMTP, &NewPage<CSMTP>},             // mail server
    {CFP_IDD_TABPROXY, &NewPage<CTabProxy>},     // proxy; no row of the page table asks for it
};

} // namespace

PFN_PAGE_ALLOC g_pfnPageAlloc = &DefaultPageAlloc;

PFN_NEW_PAGE FindPageClass(UINT nTemplateID) {
    for (const CFP_PAGE_CLASS& c : kPageClasses)
        if (c.nTemplateID == nTemplateID)
            return c.pfnNew;
    return nullptr;
}
