// Strings of the base library in the language modules: 30100 to 30199. The
// resource scripts lang/<id>/Lang.rc include this file too, so the library
// and every translation use the same numbers.
#ifndef CFGP_BASE_STRING_IDS_H
#define CFGP_BASE_STRING_IDS_H

// The text of basTime2String for the time 0: no time at all.
#define IDS_BAS_NEVER 30100

#endif
