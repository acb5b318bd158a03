// The maker's task library: the set of recipients of an alert.
//
// A caller starts with a null set handle and hands entries of the recipient
// list format to tskAddNetAlert one at a time: "TYPE:RECIPIENT" with TYPE one
// of WINPOPUP, MAPI, SMTP, PRNT, ICQ, Messenger, or the MAPI login entry
// "MAPIPROFILE:profile&stored password". The first accepted entry makes the
// set; basNetAlert (base/kivBase.h) sends to it; tskFreeNetAlert releases it.
//
// As on the target system every recipient entry adds one recipient, in the
// order given, and a later MAPI login entry replaces an earlier one. On this
// system each entry is checked for its type (basCheckAlertRecipient in
// base/NetAlert.h: a mail address for SMTP and MAPI, a print queue for PRNT,
// a computer name for WINPOPUP) and refused with a code that says why;
// ICQ and Messenger entries are refused with NETALERT_E_NOT_SUPPORTED, since
// those networks no longer exist.
//
// Differences on purpose: the type keyword must be whole (in any letter case);
// the shortened keywords that the recipient list reader accepts ("M:", "P:")
// are not, since every writer of entries writes them whole. The login entry is
// kept with its password in the stored form; the local mail system needs no
// login, so it is not used for delivery.
#pragma once

#include <base/NetAlert.h>
#include <win32/WinTypes.h>

extern "C" {

// Adds the recipient or the MAPI login of one entry to *set, making the set
// when *set is null. 0; NETALERT_E_BAD_ENTRY (no ":", an unknown type),
// NETALERT_E_BAD_ADDRESS, NETALERT_E_BAD_QUEUE, NETALERT_E_BAD_HOST,
// NETALERT_E_NOT_SUPPORTED, NETALERT_E_BAD_LOGIN (no "&" or an empty profile
// name); 87 for a null entry or pointer; 8 when memory runs out. A refused
// entry leaves the set as it was (null stays null).
DWORD tskAddNetAlert(LPCSTR entry, HNETALERT* set);

// Releases *set and sets it to null; nothing for a null pointer or set.
void tskFreeNetAlert(HNETALERT* set);
}
