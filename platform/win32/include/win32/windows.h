// Everything of the OS layer at once.
#pragma once

#include <win32/FileInfo.h>
#include <win32/Mbcs.h>
#include <win32/Module.h>
#include <win32/ResourceModule.h>
#include <win32/Sync.h>
#include <win32/Thread.h>
#include <win32/WinError.h>
#include <win32/WinStyles.h>
#include <win32/WinTypes.h>
