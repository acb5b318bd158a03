// The meanings of the base library's own codes, added to the OS layer's texts
// when the library is loaded, so that every error message can show them.
#include <base/NetAlert.h>
#include <base/kivBase.h>
#include <win32/WinError.h>

namespace {

// The rows are constants with static storage, so the table and its literals stay in memory as long
// as the library is loaded. It has to stand above g_added, because objects at namespace scope in
// one source file are initialised from top to bottom, and the lambda below reads the rows during
// that initialisation.
const SWin32ErrorText kTexts[] = {
    {NETALERT_E_BAD_ENTRY, "The alert entry is not of the form TYPE:RECIPIENT with a known type."},
    {NETALERT_E_BAD_ADDRESS, "The alert recipient is not a valid mail address."},
    {NETALERT_E_BAD_QUEUE, "The alert recipient is not a valid printer queue name."},
    {NETALERT_E_BAD_HOST, "The alert recipient is not a valid computer name."},
    {NETALERT_E_NOT_SUPPORTED,
     "Alerts over ICQ and Messenger are not supported: those networks no longer exist."},
    {NETALERT_E_BAD_LOGIN, "The MAPI login entry has no profile name."},
    {NETALERT_E_NO_RECIPIENT, "The alert has no recipient."},
    {NETALERT_E_BAD_TEXT, "The alert's title holds a line break or another control character."},
    {NETALERT_E_NO_SMTP_SERVER, "No mail server is set on the SMTP page."},
    {NETALERT_E_BAD_SMTP_SERVER, "The mail server on the SMTP page is not a valid server name."},
    {NETALERT_E_BAD_SMTP_PORT, "The port on the SMTP page is not between 1 and 65535."},
    {NETALERT_E_BAD_SENDER, "The sender on the SMTP page is not a valid mail address."},
    {NETALERT_E_SMTP_RESOLVE, "The name of the mail server could not be found."},
    {NETALERT_E_SMTP_REFUSED, "Connection refused by the mail server."},
    {NETALERT_E_SMTP_UNREACHABLE, "The mail server cannot be reached."},
    {NETALERT_E_SMTP_TIMEOUT, "The mail server did not answer in time."},
    {NETALERT_E_SMTP_TLS, "The secure connection to the mail server failed."},
    {NETALERT_E_SMTP_CERTIFICATE, "The certificate of the mail server is not trusted."},
    {NETALERT_E_SMTP_LOGIN, "The mail server refused the login."},
    {NETALERT_E_SMTP_LOGIN_NEEDED,
     "The mail server needs a login: set a user name and password on the SMTP page."},
    {NETALERT_E_SMTP_SENDER, "The mail server refused the sender."},
    {NETALERT_E_SMTP_RECIPIENT, "The mail server refused the recipient."},
    {NETALERT_E_SMTP_MESSAGE, "The mail server did not accept the message."},
    {NETALERT_E_SMTP_FAILED, "The mail could not be sent to the mail server."},
    {NETALERT_E_SMTP_NO_TLS,
     "The mail server offers no secure connection, so the login of the SMTP page is not sent "
     "to it: use a server that offers STARTTLS or port 465."},
    {NETALERT_E_SENDMAIL_MISSING,
     "sendmail is not installed: the desktop has no mail system to send MAPI alerts."},
    {NETALERT_E_SENDMAIL_FAILED, "sendmail did not accept the mail."},
    {NETALERT_E_LP_MISSING, "lp is not installed: the printing system (CUPS) is missing."},
    {NETALERT_E_LP_FAILED, "The printing system did not accept the page for that queue."},
    {NETALERT_E_SMBCLIENT_MISSING,
     "smbclient is not installed: LAN messages need the Samba client."},
    {NETALERT_E_SMBCLIENT_FAILED, "The LAN message could not be delivered to that computer."},
    {NETALERT_E_PROGRAM_TIMEOUT,
     "The program that delivers the alert did not finish in time and was stopped."},
    {NETALERT_E_PROGRAM_START, "The program that delivers the alert could not be started."},
    {BAS_E_PASSWORD_KEY, "The password key file in the program folder cannot be made or read."},
    {BAS_E_PASSWORD_KEY_DAMAGED,
     "The password key file in the program folder is damaged: it is not a file of 32 bytes."},
};

// The variable exists for its initialiser: the lambda runs while the library's static objects are
// set up, so no init function has to be called first. Nothing reads the value, hence maybe_unused.
// The order relative to initialisers in other source files is not fixed, so a static object
// elsewhere cannot count on finding these texts yet.
[[maybe_unused]] const bool g_added = [] {
    // The row count is derived from the array's size, so a new row needs no second edit. This
    // works only while kTexts is a real array; through a pointer, sizeof would give the size of
    // the pointer.
    Win32AddErrorTexts(kTexts, sizeof kTexts / sizeof kTexts[0]);
    // The result only gives g_added a value to hold; it does not report how the registration went.
    return true;
}();

} // namespace
