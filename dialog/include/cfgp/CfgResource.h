// Resource IDs of the configuration plug-in: the templates, controls, strings,
// icons, menus and help topics of the configuration dialog and its pages, as
// the language modules hold them. The plug-in's code and every script
// lang/<id>/Lang.rc (through lang/resource.h) include this one file, so a
// control has one name and one number. The numbers are those the product has
// always used; never renumber one.
//
// Plain #define lines only: the resource compiler's preprocessor reads this
// file too. A new page adds a block of its own below (template, controls,
// help topics, strings, menus), named IDD_PAGE_<PAGE>, IDC_<PAGE>_<CONTROL>,
// IDH_<PAGE>_<CONTROL>, IDS_<PAGE>_<TEXT> and IDM_<PAGE>_<MENU>; a dialog of a
// page (such as the update details) adds IDD_<DIALOG> and IDC_<DIALOG>_...
// Strings that the UI library loads itself live in ui/UiResource.h.
#ifndef CFGP_CFGRESOURCE_H
#define CFGP_CFGRESOURCE_H

// The dialog's window icon.
#define IDI_APP 101

/////////////////////////////////////////////////////////////////////////////
// The configuration dialog

#define IDD_CONFIG 1034
#define IDC_CONFIG_TREE 1023
#define IDC_CONFIG_HELP 1026
// Marks the page area in the template; destroyed when the dialog starts.
#define IDC_CONFIG_PLACEHOLDER 1027
#define IDC_CONFIG_CAPTION 1126
// The line above the buttons, widened on resize.
#define IDC_CONFIG_LINE 1160
#define IDS_CONFIG_TITLE 20300

// Tree labels of the pages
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
#define IDS_PAGE_REPORT 3012

// Help topics of the pages, opened by the dialog's Help button
#define IDH_PAGE_GENERAL 0x10000
#define IDH_PAGE_ENHANCED 0x10001
#define IDH_PAGE_CONFIRM 0x10002
#define IDH_PAGE_LANGUAGE 0x10003
#define IDH_PAGE_SOUNDS 0x10004
#define IDH_PAGE_EXCLUDE 0x10005
#define IDH_PAGE_UPDATE 0x10006
#define IDH_PAGE_LOGGING 0x10007
#define IDH_PAGE_CHEST 0x10008
#define IDH_PAGE_NETALERT 0x10009
#define IDH_PAGE_SMTP 0x1000A
#define IDH_PAGE_SIMPLESKIN 0x1000B
#define IDH_PAGE_CONNECTION 0x1000C
#define IDH_PAGE_REPORT 0x20008

/////////////////////////////////////////////////////////////////////////////
// General page

#define IDD_PAGE_GENERAL 1071
#define IDC_GENERAL_TESTMEMORY 1043
#define IDC_GENERAL_FLOPPIES 1046
#define IDC_GENERAL_CDROM 1047
#define IDC_GENERAL_REMOVABLES 1048
#define IDC_GENERAL_SKINS 1049
#define IDC_GENERAL_INFECTIONEXIT 1089
#define IDC_GENERAL_SHOWRESULTS 1090
// Two controls the page's help map names and its template does not have; the
// map is kept as the product ships it.
#define IDC_GENERAL_OTHER1 1044
#define IDC_GENERAL_OTHER2 1045
#define IDH_GENERAL_TESTMEMORY 1029
#define IDH_GENERAL_OTHER1 1030
#define IDH_GENERAL_OTHER2 1262
#define IDH_GENERAL_FLOPPIES 1263
#define IDH_GENERAL_CDROM 1264
#define IDH_GENERAL_REMOVABLES 1265

/////////////////////////////////////////////////////////////////////////////
// Simple-skin page

#define IDD_PAGE_SIMPLESKIN 243
#define IDC_SIMPLESKIN_LAYERED 1043

/////////////////////////////////////////////////////////////////////////////
// Confirmations page (the labels of the questions are the UI library's)

#define IDD_PAGE_CONFIRM 1073
#define IDC_CONFIRM_LIST1 1076
#define IDC_CONFIRM_LIST2 1075
#define IDH_CONFIRM_LIST1 1031
#define IDH_CONFIRM_LIST2 1032
#define IDS_CONFIRM_COLUMN 1057

/////////////////////////////////////////////////////////////////////////////
// Sounds page

#define IDD_PAGE_SOUNDS 1072
#define IDC_SOUNDS_OFF 1125
#define IDC_SOUNDS_SETTINGS 1073
#define IDH_SOUNDS_SETTINGS 1034
#define IDH_SOUNDS_OFF 1266
#define IDS_ERR_SOUNDS 21001

/////////////////////////////////////////////////////////////////////////////
// Enhanced interface page

#define IDD_PAGE_ENHANCED 381
#define IDC_ENHANCED_SCROLL 1045
#define IDC_ENHANCED_SPECIALTASKS 1044
#define IDC_ENHANCED_AUTODELETE 1043
#define IDC_ENHANCED_AUTODELETEDAYS 1171

/////////////////////////////////////////////////////////////////////////////
// Connection page

#define IDD_PAGE_CONNECTION 12534
#define IDC_CONNECTION_RAS 1043
#define IDC_CONNECTION_ALWAYS 1044

/////////////////////////////////////////////////////////////////////////////
// Logging page

#define IDD_PAGE_LOGGING 336
#define IDC_LOGGING_LEVEL 1214

/////////////////////////////////////////////////////////////////////////////
// Language page

#define IDD_PAGE_LANGUAGE 1074
#define IDC_LANGUAGE_LIST 1037
#define IDC_LANGUAGE_PACKAGES 1176
#define IDH_LANGUAGE_LIST 1033
#define IDS_HELP_INSTALLED 48
#define IDS_HELP_NONE 49
// Each language module's own name ("Deutsch").
#define IDS_LANGUAGE_NAME 74

/////////////////////////////////////////////////////////////////////////////
// Exclusions page

#define IDD_PAGE_EXCLUDE 12522
#define IDC_EXCLUDE_LIST 1093
#define IDC_EXCLUDE_ADD 2000
#define IDC_EXCLUDE_REMOVE 12505
#define IDC_EXCLUDE_BROWSE 1027
#define IDH_EXCLUDE_ADD 1035
#define IDH_EXCLUDE_REMOVE 1036
#define IDH_EXCLUDE_BROWSE 1037
#define IDH_EXCLUDE_LIST 1267
// The text of a new entry, and the message of a browser that failed.
#define IDS_EXCLUDE_NEWAREA 16109
#define IDS_ERR_EXCLUDE_BROWSE 21006

/////////////////////////////////////////////////////////////////////////////
// Chest page

#define IDD_PAGE_CHEST 12533
#define IDC_CHEST_SENDSIZE 1169
// Shown by the template on other pages of the product; hidden on this one.
#define IDC_CHEST_HIDDEN 1043

/////////////////////////////////////////////////////////////////////////////
// Alerts page

#define IDD_PAGE_NETALERT 12532
#define IDC_NETALERT_TREE 1151
#define IDC_NETALERT_ADD 2000
#define IDC_NETALERT_EDIT 1020
#define IDC_NETALERT_REMOVE 12505
#define IDC_NETALERT_MAPI 1074
#define IDC_NETALERT_TEST 1135
#define IDC_NETALERT_TESTALL 12507
#define IDH_NETALERT_TREE 1513
#define IDH_NETALERT_ADD 1514
#define IDH_NETALERT_REMOVE 1519
#define IDH_NETALERT_EDIT 1520
#define IDH_NETALERT_TEST 1521
#define IDH_NETALERT_TESTALL 1522
#define IDH_NETALERT_MAPI 1284
// The add menu: the page shows its second popup, one command per alert type.
#define IDM_NETALERT 1066
#define IDM_NETALERT_ADD_WINPOPUP 365
#define IDM_NETALERT_ADD_MAPI 350
#define IDM_NETALERT_ADD_SMTP 351
#define IDM_NETALERT_ADD_PRNT 376
#define IDM_NETALERT_ADD_ICQ 57680
#define IDM_NETALERT_ADD_MESSENGER 377
// The headings of the recipient tree, one per alert type.
#define IDS_NETALERT_HEADING_MAPI 20013
#define IDS_NETALERT_HEADING_SMTP 20014
#define IDS_NETALERT_HEADING_WINPOPUP 20016
#define IDS_NETALERT_HEADING_PRNT 20017
#define IDS_NETALERT_HEADING_ICQ 20018
#define IDS_NETALERT_HEADING_MESSENGER 20019
// The test alert: its text, the message after it was sent, the error message.
#define IDS_NETALERT_TEST_TEXT 145
#define IDS_NETALERT_TEST_SENT 21040
#define IDS_ERR_NETALERT_TEST 21041

/////////////////////////////////////////////////////////////////////////////
// SMTP page

#define IDD_PAGE_SMTP 12543
#define IDC_SMTP_SERVER 1155
#define IDC_SMTP_PORT 1131
#define IDC_SMTP_FROM 1157
#define IDC_SMTP_LOGIN 1184
#define IDC_SMTP_USERNAME 1049
#define IDC_SMTP_PASSWORD 1156

/////////////////////////////////////////////////////////////////////////////
// Update page

#define IDD_PAGE_UPDATE 216
#define IDC_UPDATE_VPS_AUTOMATIC 1094
#define IDC_UPDATE_VPS_ASK 1095
#define IDC_UPDATE_VPS_MANUAL 1096
#define IDC_UPDATE_PROGRAM_AUTOMATIC 1097
#define IDC_UPDATE_PROGRAM_ASK 1098
#define IDC_UPDATE_PROGRAM_MANUAL 1099
#define IDC_UPDATE_DETAILS 1005
#define IDC_UPDATE_LINK1 1146
#define IDC_UPDATE_LINK2 1147
#define IDH_UPDATE_VPS_AUTOMATIC 1038
#define IDH_UPDATE_VPS_ASK 1039
#define IDH_UPDATE_VPS_MANUAL 1040
#define IDH_UPDATE_PROGRAM_AUTOMATIC 1041
#define IDH_UPDATE_PROGRAM_ASK 1042
#define IDH_UPDATE_PROGRAM_MANUAL 1043
#define IDH_UPDATE_LINK1 1268
#define IDH_UPDATE_LINK2 1269

/////////////////////////////////////////////////////////////////////////////
// Proxy page

#define IDD_PAGE_PROXY 256
#define IDC_PROXY_AUTO 1128
#define IDC_PROXY_MANUAL 1129
#define IDC_PROXY_HTTP 1132
#define IDC_PROXY_SOCKS4 1133
#define IDC_PROXY_ADDRESS 1130
#define IDC_PROXY_PORT 1131
#define IDH_PROXY_AUTO 1125
#define IDH_PROXY_MANUAL 1126
#define IDH_PROXY_HTTP 1127
#define IDH_PROXY_SOCKS4 1128
#define IDH_PROXY_ADDRESS 1129
#define IDH_PROXY_PORT 1130

/////////////////////////////////////////////////////////////////////////////
// Report page

#define IDD_PAGE_REPORT 1044
#define IDC_REPORT_ON 1043
#define IDC_REPORT_TXT 1088
#define IDC_REPORT_XML 1089
#define IDC_REPORT_DEFAULTNAME 1132
#define IDC_REPORT_OWNNAME 1133
#define IDC_REPORT_NAME 1087
#define IDC_REPORT_BROWSE 1027
#define IDC_REPORT_START 1090
#define IDC_REPORT_STOP 1091
#define IDC_REPORT_INFECTED 1092
#define IDC_REPORT_HARDERRORS 1093
#define IDC_REPORT_SOFTERRORS 1094
#define IDC_REPORT_SKIPPED 1095
#define IDC_REPORT_OK 1096
#define IDC_REPORT_OVERWRITE 1015
// The area redrawn when the file-name choice changes.
#define IDC_REPORT_NAMEAREA 1009
#define IDH_REPORT_ON 1074
#define IDH_REPORT_BROWSE 1075
#define IDH_REPORT_NAME 1076
#define IDH_REPORT_START 1077
#define IDH_REPORT_STOP 1078
#define IDH_REPORT_OK 1079
#define IDH_REPORT_HARDERRORS 1080
#define IDH_REPORT_SOFTERRORS 1081
#define IDH_REPORT_SKIPPED 1082
#define IDH_REPORT_INFECTED 1083
#define IDH_REPORT_TXT 1084
#define IDH_REPORT_XML 1085
#define IDH_REPORT_OVERWRITE 1274
#define IDH_REPORT_DEFAULTNAME 1275
#define IDH_REPORT_OWNNAME 1276
// The file dialog's file types, and its message when it failed.
#define IDS_REPORT_FILTER 16216
#define IDS_ERR_REPORT_BROWSE 21017

#endif
