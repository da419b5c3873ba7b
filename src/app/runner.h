#pragma once
// The black-box runner: plays a scene in the window or headless (fixed 1/60 s frames as fast
// as they run), driven by a script that is read line by line while the game runs, and writes
// screenshots and JSON dumps of the object tree. main() is a thin wrapper around run().
#include "app/runner_options.h"

namespace zw {

// Exit statuses of the executable.
enum RunStatus : int {
    kRunOk = 0,
    kRunOutputFailed = 1,  // a screenshot or dump could not be written
    kRunBadArguments = 2,  // unknown option, scene, component or field; no display
    kRunScriptError = 3,   // unknown script command, object path or key
};

int runGame(const RunnerOptions& options);

}  // namespace zw
