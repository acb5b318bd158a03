// Alert sets and alert delivery: the set of recipients that the task library
// builds from entries of the recipient list ("SMTP:ops@example.com") and that
// basNetAlert (kivBase.h) sends an alert to, and the codes both libraries
// give.
//
// On this system the set is a plain record that the task library owns: it
// makes, grows and frees it, and the base library only reads it. Delivery per
// type:
//  - SMTP      mail through the server of profile section Communication
//              (SMTPServer, SMTPPort, SMTPFrom, and a login with SMTPUserName
//              and SMTPUserPassword when the user name is not empty);
//              STARTTLS whenever the server offers it, implicit TLS on port
//              465, the server's certificate checked against the system's
//              authorities; 10 s to connect and 30 s for each mail. With a
//              login, a server that is not on a loopback address must offer
//              TLS, or nothing is sent (NETALERT_E_SMTP_NO_TLS): the login
//              never crosses the network in the clear;
//  - MAPI      mail through the desktop's mail submission program,
//              "sendmail -t -i", the message on its standard input;
//  - PRNT      a page printed on the named print queue, "lp -d QUEUE -t TITLE";
//  - WINPOPUP  a LAN message, "smbclient -N -M HOST", the text on its input;
//  - ICQ, Messenger are refused when the set is made: those networks no longer
//              exist.
// Each program is looked for on PATH (sendmail also in /usr/sbin and /usr/lib,
// where mail transfer agents put it outside a user's PATH) and started without
// a shell; it must finish within 30 s.
//
// Differences on purpose: a MAPI login entry is kept in the set but not used,
// since the local mail submission program needs no login; a mail failure that
// every later SMTP recipient of the same alert would meet as well (the server
// cannot be reached or does not answer, TLS, the login or the sender fails) is
// not repeated: those recipients fail with the same code, so that a dead
// server costs one time-out and a wrong password one refused login.
#pragma once

#include <win32/WinTypes.h>

// Alert types, the type indexes of the recipient list.
#define NETALERT_WINPOPUP 0u
#define NETALERT_MAPI 1u
#define NETALERT_SMTP 2u
#define NETALERT_PRNT 3u
#define NETALERT_ICQ 4u
#define NETALERT_MESSENGER 5u
#define NETALERT_TYPE_COUNT 6u

struct NETALERT_RECIPIENT {
    DWORD dwType;       // NETALERT_WINPOPUP .. NETALERT_PRNT
    LPSTR pszRecipient; // the recipient text as the entry gave it
};

struct NETALERT_SET {
    DWORD dwCount;                   // recipients in pRecipients
    DWORD dwCapacity;                // room in pRecipients
    NETALERT_RECIPIENT* pRecipients; // in the order they were added
    LPSTR pszMAPIProfile;            // MAPI login: profile name, null without a login entry
    LPSTR pszMAPIPassword;           // and its password in the stored (coded) form
};
using HNETALERT = NETALERT_SET*;

// Codes of the alert set and of alert delivery. They lie in 0x2000A000 to
// 0x2000A0FF: bit 29 marks codes that applications define, so none of them is
// a system code, and none is a code of the plug-in. Win32ErrorText (and so
// usiErrorMessage) shows their meaning.
//
// An entry or a recipient refused when the set is made:
#define NETALERT_E_BAD_ENTRY 0x2000A001u     // not "TYPE:RECIPIENT" with a known type
#define NETALERT_E_BAD_ADDRESS 0x2000A002u   // SMTP, MAPI: not a mail address
#define NETALERT_E_BAD_QUEUE 0x2000A003u     // PRNT: not a print queue name
#define NETALERT_E_BAD_HOST 0x2000A004u      // WINPOPUP: not a host name
#define NETALERT_E_NOT_SUPPORTED 0x2000A005u // ICQ, Messenger
#define NETALERT_E_BAD_LOGIN 0x2000A006u     // MAPI login entry without profile name or "&"
// The alert as a whole:
#define NETALERT_E_NO_RECIPIENT 0x2000A010u // null set, or a set without recipients
#define NETALERT_E_BAD_TEXT 0x2000A011u     // a line break or control character in the title
// The mail server settings (profile section Communication):
#define NETALERT_E_NO_SMTP_SERVER 0x2000A020u  // SMTPServer empty
#define NETALERT_E_BAD_SMTP_SERVER 0x2000A021u // SMTPServer not a host name or address
#define NETALERT_E_BAD_SMTP_PORT 0x2000A022u   // SMTPPort 0 or above 65535
#define NETALERT_E_BAD_SENDER 0x2000A023u      // SMTPFrom empty or not a mail address
// Talking to the mail server:
#define NETALERT_E_SMTP_RESOLVE 0x2000A030u
#define NETALERT_E_SMTP_REFUSED 0x2000A031u
#define NETALERT_E_SMTP_UNREACHABLE 0x2000A032u
#define NETALERT_E_SMTP_TIMEOUT 0x2000A033u
#define NETALERT_E_SMTP_TLS 0x2000A034u
#define NETALERT_E_SMTP_CERTIFICATE 0x2000A035u
#define NETALERT_E_SMTP_LOGIN 0x2000A036u
#define NETALERT_E_SMTP_LOGIN_NEEDED 0x2000A037u
#define NETALERT_E_SMTP_SENDER 0x2000A038u
#define NETALERT_E_SMTP_RECIPIENT 0x2000A039u
#define NETALERT_E_SMTP_MESSAGE 0x2000A03Au
#define NETALERT_E_SMTP_FAILED 0x2000A03Bu
// A login is set and the server, not on a loopback address, offers neither
// STARTTLS nor implicit TLS: nothing is sent, the login least of all.
#define NETALERT_E_SMTP_NO_TLS 0x2000A03Cu
// The programs that deliver MAPI, PRNT and WINPOPUP alerts:
#define NETALERT_E_SENDMAIL_MISSING 0x2000A040u
#define NETALERT_E_SENDMAIL_FAILED 0x2000A041u
#define NETALERT_E_LP_MISSING 0x2000A042u
#define NETALERT_E_LP_FAILED 0x2000A043u
#define NETALERT_E_SMBCLIENT_MISSING 0x2000A044u
#define NETALERT_E_SMBCLIENT_FAILED 0x2000A045u
#define NETALERT_E_PROGRAM_TIMEOUT 0x2000A046u
#define NETALERT_E_PROGRAM_START 0x2000A047u

extern "C" {

// Checks a recipient text for its type, as the task library does before it
// adds a recipient and basNetAlert does again before it delivers: 0, or
// NETALERT_E_BAD_ADDRESS, NETALERT_E_BAD_QUEUE, NETALERT_E_BAD_HOST,
// NETALERT_E_NOT_SUPPORTED (ICQ, Messenger), NETALERT_E_BAD_ENTRY (another
// type), 87 for a null text.
//  - a mail address is local@domain: a dot-atom local part of at most 64
//    bytes, a domain of dot-separated labels (letters, digits, "-", not at a
//    label's ends; non-ASCII bytes allowed) or an address literal in "[...]",
//    254 bytes in all; no quoted local part, no display name, no blanks;
//  - a print queue name (CUPS) is 1 to 127 bytes without blanks, control
//    characters, "/", "\", "?", "'", '"', "#" or ";", not beginning with "-";
//    one "/" may separate an instance name ("queue/instance");
//  - a host name is a NetBIOS or DNS name: dot-separated labels of letters,
//    digits, "-" and "_" (non-ASCII bytes allowed) not beginning with "-", at
//    most 63 bytes each and 253 in all.
DWORD basCheckAlertRecipient(DWORD type, LPCSTR recipient);
}
