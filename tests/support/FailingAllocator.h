// The global allocation functions of a test program, replaced so that a test
// can make the n-th allocation of its own thread fail: set t_nAllowed to n
// (0: the next one fails); after the failure it is negative again, and a
// negative value counts nothing. Other threads allocate as usual.
#pragma once

extern thread_local long t_nAllowed;
