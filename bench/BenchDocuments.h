#pragma once
// What the benches run and read: a program's wall time, scratch files of
// this process, and the bundle of many copies of one page.

#include <QElapsedTimer>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "PairedTiming.h"

extern char** environ;

inline const std::string kBenchDocs = QF_SAMPLE_DOC_DIR;
constexpr int kBigPages = 1000;

inline std::string Scratch(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/bench-" + std::to_string(getpid()) + "-" + name;
}

// Runs a program to its end; its wall time in ms, or -1 when it failed.
inline double RunProgram(const std::vector<std::string>& argv, bool quiet = true) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? MsSince(timer) : -1;
}

// Builds a document of kBigPages copies of one page; empty when the tools fail.
inline std::string BuildBigDocument() {
    const std::string page = Scratch("page.djvu"), big = Scratch("big.djvu");
    if (RunProgram({"djvused", kBenchDocs + "/djvulibre-book-ru.djvu", "-e", "select 2; save-page-with " + page}) < 0)
        return {};
    std::vector<std::string> args = {"djvm", "-c", big};
    for (int i = 0; i < kBigPages; ++i) args.push_back(page);
    const bool built = RunProgram(args) >= 0;
    std::remove(page.c_str());
    return built ? big : std::string();
}
