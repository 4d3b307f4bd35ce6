#pragma once
// Runs a program the way a shell-less caller does: argv as given (no word
// splitting, no globbing, so file names are never interpreted), standard
// output and error captured, and waits for it. posix_spawn, not the toolkit's
// process class: the way that one starts its child hides the calling thread's
// locks from ThreadSanitizer.

#include <string>
#include <vector>

namespace fixtures {

struct ToolResult {
    int exitCode = -1;   // -1 when the program could not start, was killed or crashed
    std::string output;  // standard output
    std::string errors;  // standard error
    int signal = 0;      // the signal that ended it, if one did
};

struct SpawnRequest {
    std::vector<std::string> argv;         // argv[0] is searched in PATH unless it has a slash
    std::vector<std::string> environment;  // "NAME=value" entries added to (or replacing in) ours
    int timeoutSeconds = 120;              // then the program is killed
};

ToolResult Spawn(const SpawnRequest& request);

}  // namespace fixtures
