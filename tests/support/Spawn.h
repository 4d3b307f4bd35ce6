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

// One test of this test program (a --gtest_filter) in a process of its own,
// with `environment` added: a case that crashes or hangs fails only itself.
ToolResult RunTestInChild(const std::string& filter, const std::vector<std::string>& environment,
                          int timeoutSeconds = 120);

// How a child ended, for a failure message: its exit code, the signal that
// ended it, and the last of what it printed (enough for a sanitizer's report).
std::string DescribeEnd(const ToolResult& child);

}  // namespace fixtures
