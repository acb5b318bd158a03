// A process of the product that saves the whole record, report settings
// included, for the tests of a Save killed at any moment. Every value of set
// "a" differs from that of set "b".
//   cfgp_settings_save_rounds once a|b   loads, gives the record that set and
//                                        saves; exit 0 when Save gave 0
//   cfgp_settings_save_rounds loop       saves b, a, b, ... until killed,
//                                        printing "saved" after each round
#include "CfgData.h"

#include <base/kivBase.h>
#include <framework/Exceptions.h>

#include <cstdio>
#include <cstring>

namespace {
void Text(char* field, size_t size, const char* set, const char* what) {
    std::snprintf(field, size, "%s-%s", what, set);
}

// Set a (bA) or b: every value Save writes differs between the two.
void Apply(CCfgData& data, bool bA) {
    CFP_SETTINGS& s = data.m_settings;
    const char* set = bA ? "a" : "b";
    s.wEngine = bA ? 1031 : 1036;
    Text(s.szSMTPServer, sizeof(s.szSMTPServer), set, "smtp");
    Text(s.szSMTPFrom, sizeof(s.szSMTPFrom), set, "from");
    Text(s.szSMTPUserName, sizeof(s.szSMTPUserName), set, "user");
    Text(s.szSMTPUserPassword, sizeof(s.szSMTPUserPassword), set, "password");
    Text(s.szExclude, sizeof(s.szExclude), set, "/exclude");
    Text(s.szNetAlert, sizeof(s.szNetAlert), set, "NET:HOST");
    Text(s.szProxyAddress, sizeof(s.szProxyAddress), set, "proxy");
    Text(s.szReportName, sizeof(s.szReportName), set, "/reports/report");
    s.dwSMTPPort = bA ? 25 : 587;
    s.dwMaximumSendSize = bA ? 100 : 200;
    s.dwProxyPort = bA ? 3128 : 8080;
    s.nAutoDelete = 7;
    data.m_dwLoggingLevel = bA ? 1 : 6;
    const DWORD dwSwitches =
        CFP_F1_SPLASH_TEST_MEMORY | CFP_F1_DISABLE_SOUNDS | CFP_F1_SCROLL_RESULTS |
        CFP_F1_CHECK_FLOPPIES | CFP_F1_CHECK_CDROM | CFP_F1_CHECK_REMOVABLES | CFP_F1_USE_RAS |
        CFP_F1_ASSUME_ALWAYS_CONNECTED | CFP_F1_QUICK_ENABLE_SKINS |
        CFP_F1_QUICK_INFECTION_EXIT_APP | CFP_F1_QUICK_SHOW_RESULTS | CFP_F1_AUTO_DELETE;
    s.dwFlags1 =
        bA ? dwSwitches | CFP_F1_VPS_UPDATE_ASK | CFP_F1_PROGRAM_UPDATE_ASK | CFP_F1_PROXY_HTTP
           : CFP_F1_VPS_UPDATE_MANUAL | CFP_F1_PROGRAM_UPDATE_MANUAL;
    s.dwFlags2 = bA ? CFP_F2_SHOW_SPECIAL_TASKS : 0;
    s.dwFlags3 = bA ? CFP_F3_SKIN_USE_LAYERED_WINDOWS | CFP_F3_REPORT_TXT | CFP_F3_RECORD_START |
                          CFP_F3_RECORD_STOP | CFP_F3_OVERWRITE_REPORT
                    : CFP_F3_REPORT_XML | CFP_F3_RECORD_OK | CFP_F3_RECORD_SKIPPED;
    // Every value stored in a, every one deleted in b.
    s.dwConfirm = bA ? 0 : (1u << CFP_CONFIRM_COUNT) - 1;
}

int SaveOnce(bool bA) {
    const CFP_PARAMS params{CFP_FLAG_ENHANCED | CFP_FLAG_SIMPLE, nullptr, 0};
    CCfgData data(&params);
    if (data.Load() != 0) {
        return 3;
    }
    Apply(data, bA);
    DWORD dwResult = 0;
    try {
        dwResult = data.Save();
    } catch (const CCodeException& e) {
        dwResult = e.m_dwCode;
    }
    data.ReleaseReport();
    if (dwResult != 0) {
        std::fprintf(stderr, "save failed with %u\n", dwResult);
        return 4;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    const bool bOnce = argc == 3 && std::strcmp(argv[1], "once") == 0;
    const bool bLoop = argc == 2 && std::strcmp(argv[1], "loop") == 0;
    if (!bOnce && !bLoop) {
        std::fprintf(stderr, "usage: cfgp_settings_save_rounds once a|b | loop\n");
        return 2;
    }
    if (basInitLibrary(1) != 0) {
        return 2;
    }
    if (bOnce) {
        const int status = SaveOnce(std::strcmp(argv[2], "a") == 0);
        basFreeLibrary();
        return status;
    }
    for (unsigned round = 0;; ++round) {
        if (const int status = SaveOnce(round % 2 != 0)) {
            return status;
        }
        std::printf("saved\n");
        std::fflush(stdout);
    }
}
