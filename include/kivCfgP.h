/*
 * kivCfgP: the configuration plug-in of the product.
 *
 * A front end loads libkivCfgP.so, calls cfpInitLibrary once, cfpDoConfig each
 * time the user opens the settings, and cfpFreeLibrary before unloading it.
 * Every function returns an unsigned 32-bit result code, 0 for success.
 *
 * Plain C; usable from C and C++.
 */
#ifndef KIVCFGP_H
#define KIVCFGP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes. Any other code is passed up unchanged from the base library,
 * the UI library, the per-user store or the storage library. */
#define CFP_OK 0u
#define CFP_E_OUTOFMEMORY 8u              /* out of memory */
#define CFP_E_NULL_PARAMS 87u             /* cfpDoConfig was given a null record */
#define CFP_E_LOCKED 1460u                /* the settings' access lock was not obtained */
#define CFP_E_FAILED 42000u               /* the dialog ended other than with OK or Cancel */
#define CFP_E_CANCELLED 42011u            /* the dialog was closed with Cancel; nothing saved */
#define CFP_E_NOT_INITIALIZED 0x7FFF0011u /* cfpInitLibrary has not been called */

/* Caller flags: which pages appear. 0x2 also loads and saves the report
 * settings of the simple interface. */
#define CFP_FLAG_ENHANCED 0x1u
#define CFP_FLAG_SIMPLE 0x2u
#define CFP_FLAG_LANGUAGE_LOG 0x4u
#define CFP_FLAG_CHEST_SMTP 0x8u

/* The caller's window: the framework's window handle, or null. */
typedef struct HWND__* CFP_HWND;

/* The parameter record of cfpDoConfig; read, never written, not kept. */
typedef struct CFP_PARAMS {
    uint32_t dwFlags;      /* caller flags (above) */
    CFP_HWND hWndParent;   /* owner of the modal dialog; null for none */
    uint32_t nInitialPage; /* dialog template ID of the page to show first; 0 for the first */
} CFP_PARAMS;

/* Brings the base and UI libraries up on the first call; later calls only
 * count. */
uint32_t cfpInitLibrary(void);

/* Reads the settings, shows the modal configuration dialog and, when the user
 * presses OK, writes every setting back. 0 after OK and a successful save;
 * CFP_E_CANCELLED after Cancel. */
uint32_t cfpDoConfig(const CFP_PARAMS* params);

/* Undoes one cfpInitLibrary; the last call releases the libraries. */
uint32_t cfpFreeLibrary(void);

#ifdef __cplusplus
}
#endif

#endif /* KIVCFGP_H */
