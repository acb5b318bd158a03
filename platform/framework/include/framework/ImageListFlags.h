// Drawing and creation flags of image lists, with the numbers of the target
// system.
#pragma once

// Image lists.
#define ILD_NORMAL 0x0000u
#define ILD_TRANSPARENT 0x0001u
#define ILD_MASK 0x0010u
#define ILC_COLOR 0x0000u
#define ILC_MASK 0x0001u
#define ILC_COLOR32 0x0020u
