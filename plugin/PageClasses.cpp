#include "PageClasses.h"

#include <Chest.h>
#include <Confirm.h>
#include <Connection.h>
#include <Enhcd.h>
#include <Exclude.h>
#include <General.h>
#include <LogDlg.h>
#include <NetAlert.h>
#include <PageRegistry.h>
#include <SMTP.h>
#include <SimpleReport.h>
#include <SimpleSkin.h>
#include <Sounds.h>
#include <TabProxy.h>
#include <cfgp/CfgResource.h>

#include <iterator>

namespace {

// One row per page class.
const CFP_PAGE_CLASS kPageClasses[] = {
    {IDD_PAGE_GENERAL, &NewPage<CGeneral>},
    {IDD_PAGE_SIMPLESKIN, &NewPage<CSimpleSkin>}, // simple interface's skin
    {IDD_PAGE_CONFIRM, &NewPage<CConfirm>},       // confirmation questions
    {IDD_PAGE_SOUNDS, &NewPage<CSounds>},         // sounds and the sound applet
    {IDD_PAGE_ENHANCED, &NewPage<CEnhcd>},        // enhanced interface
    {IDD_PAGE_CONNECTION, &NewPage<CConnection>}, // internet connection
    {IDD_PAGE_LOGGING, &NewPage<CLogDlg>},        // logging level
    {IDD_PAGE_CHEST, &NewPage<CChest>},           // chest send size
    {IDD_PAGE_EXCLUDE, &NewPage<CExclude>},       // excluded scan areas
    {IDD_PAGE_NETALERT, &NewPage<CNetAlert>},     // network-alert recipients
    {IDD_PAGE_SMTP, &NewPage<CSMTP>},             // mail server
    {IDD_PAGE_PROXY, &NewPage<CTabProxy>},        // proxy; no row of the page table asks for it
    {IDD_PAGE_REPORT, &NewPage<CSimpleReport>},   // simple interface's report file
};

} // namespace

void RegisterCfgPageClasses() {
    RegisterPageClasses(kPageClasses, std::size(kPageClasses));
}
