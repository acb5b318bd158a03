// The resource IDs the language modules hold: one header per module that
// takes its resources from them, included here by its path from this folder.
// Every script lang/<id>/Lang.rc includes this file, so a translation uses the
// same numbers as the English module and as the code that looks them up. A
// module that brings resources of its own adds one line here and its header
// to CFGP_RESOURCE_HEADERS in lang/CMakeLists.txt (docs/resource-scripts.md).
#ifndef CFGP_LANG_RESOURCE_H
#define CFGP_LANG_RESOURCE_H

// The configuration plug-in: its dialog and pages
#include "../dialog/include/cfgp/CfgResource.h"
// The UI library
#include "../platform/ui/include/ui/UiResource.h"
// The base library
#include "../platform/base/include/base/BaseStringIds.h"
// The setup interface
#include "../modules/setiface/include/setiface/SetifaceIds.h"
// The task library
#include "../platform/task/include/task/TaskResource.h"

#endif
