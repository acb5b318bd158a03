// Which store each command group of tarvo-settings reads and writes, for
// --help, with the paths this call would use.
#include "CommandGroup.h"

#include <CSetupState.h>
#include <base/Stores.h>

#include <cstdio>

void PrintStores(FILE* to) {
    std::fprintf(to,
                 "\nStores (the program folder is --home, else TARVO_HOME, else the demo folder):\n"
                 "  profile  the profile of the program folder, now %s\n"
                 "  user     the per-user store of the user who runs the tool, now %s;\n"
                 "           it belongs to that user, whatever --home says\n"
                 "  report   the report object *Simple of storage 2, a database of the program "
                 "folder\n"
                 "  setup    the setup interface's state file, now %s\n"
                 "  doctor   checks all of them and the lock objects as the user who runs it\n",
                 basGetProfileFilePath().c_str(), basGetUserStoreFilePath().c_str(),
                 CSetupState::Path().c_str());
}
