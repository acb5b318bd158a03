// Resource IDs of the sound applet "mmsys.cpl": the texts it shows, taken
// from the language module of the product that loaded it (strings 31500 to
// 31599). The applet's code and every script lang/<id>/Lang.rc (through
// lang/resource.h) include this one file.
//
// Plain #define lines only: the resource compiler's preprocessor reads this
// file too.
#ifndef MMSYS_MMSYSRESOURCE_H
#define MMSYS_MMSYSRESOURCE_H

// The title of the applet's message boxes.
#define IDS_MMSYS_TITLE 31500
// No program that shows the sound settings is installed.
#define IDS_MMSYS_NO_PROGRAM 31501
// Which programs would do; %1 is their list.
#define IDS_MMSYS_INSTALL_ONE 31502

#endif
