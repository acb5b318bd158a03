// The flat settings record that the dialog's pages edit. Texts are fixed byte
// arrays holding a terminated string in the process's code page; numbers are
// 32-bit except wEngine.
#pragma once

#include <kivCfgP.h>
#include <win32/WinTypes.h>

#define CFP_TEXT_SIZE 260
#define CFP_LIST_SIZE 32768

struct CFP_SETTINGS {
    WORD wEngine;
    char szSMTPServer[CFP_TEXT_SIZE];
    char szSMTPFrom[CFP_TEXT_SIZE];
    char szSMTPUserName[CFP_TEXT_SIZE];
    char szSMTPUserPassword[CFP_TEXT_SIZE];
    DWORD dwSMTPPort;
    DWORD dwFlags1;
    DWORD dwFlags2;
    DWORD dwFlags3;
    DWORD dwConfirm;
    DWORD dwMaximumSendSize;
    INT nAutoDelete;
    char szExclude[CFP_LIST_SIZE];
    char szNetAlert[CFP_LIST_SIZE];
    char szReportName[CFP_TEXT_SIZE];
    char szProxyAddress[CFP_TEXT_SIZE];
    DWORD dwProxyPort;
};

// dwFlags1
#define CFP_F1_SPLASH_TEST_MEMORY 0x1u
#define CFP_F1_VPS_UPDATE_ASK 0x4u
#define CFP_F1_VPS_UPDATE_MANUAL 0x8u
#define CFP_F1_PROGRAM_UPDATE_ASK 0x10u
#define CFP_F1_PROGRAM_UPDATE_MANUAL 0x20u
#define CFP_F1_DISABLE_SOUNDS 0x40u
#define CFP_F1_PROXY_AUTODETECT 0x80u
#define CFP_F1_PROXY_HTTP 0x100u
#define CFP_F1_SCROLL_RESULTS 0x200u
#define CFP_F1_CHECK_FLOPPIES 0x400u
#define CFP_F1_CHECK_CDROM 0x800u
#define CFP_F1_CHECK_REMOVABLES 0x1000u
#define CFP_F1_USE_RAS 0x4000u
#define CFP_F1_ASSUME_ALWAYS_CONNECTED 0x8000u
#define CFP_F1_QUICK_ENABLE_SKINS 0x10000u
#define CFP_F1_QUICK_INFECTION_EXIT_APP 0x20000u
#define CFP_F1_QUICK_SHOW_RESULTS 0x40000u
#define CFP_F1_AUTO_DELETE 0x80000u

// dwFlags2
#define CFP_F2_SHOW_SPECIAL_TASKS 0x1u

// dwFlags3
#define CFP_F3_REPORT_TXT 0x1u
#define CFP_F3_REPORT_XML 0x2u
#define CFP_F3_RECORD_START 0x4u
#define CFP_F3_RECORD_STOP 0x8u
#define CFP_F3_RECORD_INFECTED 0x10u
#define CFP_F3_RECORD_HARD_ERRORS 0x20u
#define CFP_F3_RECORD_SOFT_ERRORS 0x40u
#define CFP_F3_RECORD_SKIPPED 0x80u
#define CFP_F3_RECORD_OK 0x100u
#define CFP_F3_RECORD_ALL 0x1FCu
#define CFP_F3_SKIN_USE_LAYERED_WINDOWS 0x200u
#define CFP_F3_OVERWRITE_REPORT 0x400u

// Number of confirmation questions, bits 0 to 18 of dwConfirm.
#define CFP_CONFIRM_COUNT 19
