// IDs shared by every language module: dialog templates, controls and strings.
// All scripts lang/<id>/Lang.rc include this file, so a translation uses the
// same numbers as the English module. The numbers are fixed by the plug-in and
// the UI library, which look the resources up by them.
#ifndef CFGP_LANG_RESOURCE_H
#define CFGP_LANG_RESOURCE_H

// Icons
#define IDI_APP 101

// The configuration dialog
#define IDD_CONFIG 1034
#define IDC_CONFIG_TREE 1023
#define IDC_CONFIG_HELP 1026
#define IDC_CONFIG_PLACEHOLDER 1027
#define IDC_CONFIG_CAPTION 1126
#define IDC_CONFIG_LINE 1160

// Pages
#define IDD_PAGE_GENERAL 1071
#define IDD_PAGE_SIMPLESKIN 243
#define IDD_PAGE_CONFIRM 1073
#define IDD_PAGE_SOUNDS 1072
#define IDD_PAGE_ENHANCED 381
#define IDD_PAGE_CONNECTION 12534
#define IDD_PAGE_LOGGING 336
#define IDD_PAGE_CHEST 12533
#define IDD_PAGE_SMTP 12543
#define IDD_PAGE_PROXY 256

// General page
#define IDC_GENERAL_TESTMEMORY 1043
#define IDC_GENERAL_FLOPPIES 1046
#define IDC_GENERAL_CDROM 1047
#define IDC_GENERAL_REMOVABLES 1048
#define IDC_GENERAL_SKINS 1049
#define IDC_GENERAL_INFECTIONEXIT 1089
#define IDC_GENERAL_SHOWRESULTS 1090

// Simple-skin page
#define IDC_SIMPLESKIN_LAYERED 1043

// Confirmations page
#define IDC_CONFIRM_LIST1 1076
#define IDC_CONFIRM_LIST2 1075

// Sounds page
#define IDC_SOUNDS_OFF 1125
#define IDC_SOUNDS_SETTINGS 1073

// Enhanced interface page
#define IDC_ENHANCED_SCROLL 1045
#define IDC_ENHANCED_SPECIALTASKS 1044
#define IDC_ENHANCED_AUTODELETE 1043
#define IDC_ENHANCED_AUTODELETEDAYS 1171

// Connection page
#define IDC_CONNECTION_RAS 1043
#define IDC_CONNECTION_ALWAYS 1044

// Logging page
#define IDC_LOGGING_LEVEL 1214

// Chest page
#define IDC_CHEST_SENDSIZE 1169
#define IDC_CHEST_HIDDEN 1043

// SMTP page
#define IDC_SMTP_SERVER 1155
#define IDC_SMTP_PORT 1131
#define IDC_SMTP_FROM 1157
#define IDC_SMTP_LOGIN 1184
#define IDC_SMTP_USERNAME 1049
#define IDC_SMTP_PASSWORD 1156

// Proxy page
#define IDC_PROXY_AUTO 1128
#define IDC_PROXY_MANUAL 1129
#define IDC_PROXY_HTTP 1132
#define IDC_PROXY_SOCKS4 1133
#define IDC_PROXY_ADDRESS 1130
#define IDC_PROXY_PORT 1131

// Strings
#define IDS_HELP_INSTALLED 48
#define IDS_HELP_NONE 49
#define IDS_LANGUAGE_NAME 74
#define IDS_CONFIRM_COLUMN 1057
#define IDS_PAGE_REPORT 3012
#define IDS_PAGE_GENERAL 16000
#define IDS_PAGE_LANGUAGE 16001
#define IDS_PAGE_CONFIRM 16002
#define IDS_PAGE_SOUNDS 16003
#define IDS_PAGE_EXCLUDE 16005
#define IDS_PAGE_UPDATE 16006
#define IDS_PAGE_SIMPLESKIN 16007
#define IDS_PAGE_LOGGING 16009
#define IDS_PAGE_NETALERT 16010
#define IDS_PAGE_CHEST 16011
#define IDS_PAGE_CONNECTION 16012
#define IDS_PAGE_SMTP 16013
#define IDS_PAGE_ENHANCED 16014
#define IDS_CONFIRM_FIRST 17000 // 17000 to 17018: the labels of the 19 confirmations
#define IDS_CONFIG_TITLE 20300
#define IDS_ERR_SOUNDS 21001

// Strings of the UI library: 30000 to 30099
#define IDS_UI_ERROR 30000
#define IDS_UI_MESSAGE 30001
#define IDS_UI_ERRORCODE 30002
#define IDS_UI_HELP 30003
#define IDS_UI_NOTOPIC 30004
#define IDS_UI_CLOSE 30005

#endif
