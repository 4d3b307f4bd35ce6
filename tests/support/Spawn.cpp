/*
 * Runs a program through posix_spawnp, with its standard output and error each on a pipe and
 * standard input on /dev/null. The child's environment is ours, with any entry of the request
 * replacing ours of the same name. The parent closes its write ends right after the spawn, so that
 * Drain sees end of file once the child exits. Drain then polls both pipes until they close or the
 * deadline passes. On time-out the child is killed with SIGKILL and reaped, and the output
 * captured so far is kept.
 */
#include "support/Spawn.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fixtures {

namespace {

// Both ends are made close-on-exec, so the child keeps only the copies that dup2 places on
// descriptors 1 and 2. If pipe2 fails, both ends stay -1 and Ok is false.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) == 0) {
            read = ends[0];
            write = ends[1];
        }
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool Ok() const { return read >= 0 && write >= 0; }
    void CloseRead() { Close(read); }
    void CloseWrite() { Close(write); }

private:
    // Setting -1 makes a second close harmless, as when CloseWrite runs before the destructor.
    // Drain also treats -1 as a finished pipe.
    static void Close(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

struct FileActions {
    posix_spawn_file_actions_t actions;
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
};

// Takes the text before the first '='. An entry with no '=' is its own name.
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// Our environment with the request's entries put over it.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& added) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string name = NameOf(*entry);
        bool replaced = false;
        // For example, added {"TSAN_OPTIONS=x"} drops any inherited TSAN_OPTIONS. Added entries
        // whose names we lack are simply appended after the loop.
        for (const std::string& mine : added) replaced = replaced || NameOf(mine) == name;
        if (!replaced) merged.emplace_back(*entry);
    }
    merged.insert(merged.end(), added.begin(), added.end());
    return merged;
}

// The pointers point into `strings`, which must outlive them and must not grow. The closing null
// is the terminator that posix_spawnp's argv and envp need.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Reads both pipes until both end or the time is up; false on time-out.
bool Drain(Pipe& out, Pipe& err, ToolResult& result, int timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    char buffer[65536];
    while (out.read >= 0 || err.read >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        // poll ignores negative descriptors, so a pipe already closed gets no revents and is
        // skipped below.
        pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(left));
        // An interrupted poll loops round, and the time left is worked out again from the
        // deadline.
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return false;
        Pipe* pipes[2] = {&out, &err};
        std::string* sinks[2] = {&result.output, &result.errors};
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            // A read of 0 (end of file, or a hang-up with no data left) closes that end. So does
            // an error other than EINTR. Either one ends the loop once both ends are closed.
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) sinks[i]->append(buffer, static_cast<size_t>(n));
            else if (n == 0 || errno != EINTR) pipes[i]->CloseRead();
        }
    }
    return true;
}

void WaitFor(pid_t child, ToolResult& result) {
    int status = 0;
    // EINTR is retried. Any other error returns with `result` untouched, so exitCode stays -1.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return;
    // exitCode is set only on a normal exit, and signal only when a signal ended the child.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

}  // namespace

ToolResult Spawn(const SpawnRequest& request) {
    ToolResult result;
    // An empty argv returns the default result: exitCode -1 and no error text.
    if (request.argv.empty()) return result;
    Pipe out, err;
    if (!out.Ok() || !err.Ok()) {
        result.errors = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    FileActions files;
    posix_spawn_file_actions_adddup2(&files.actions, out.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&files.actions, err.write, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&files.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    // Copied because PointersTo needs non-const strings to hand out char pointers.
    std::vector<std::string> argv = request.argv;
    std::vector<std::string> environment = MergedEnvironment(request.environment);
    std::vector<char*> argvPointers = PointersTo(argv);
    std::vector<char*> environmentPointers = PointersTo(environment);
    pid_t child = -1;
    const int failed = posix_spawnp(&child, argvPointers[0], &files.actions, nullptr, argvPointers.data(),
                                    environmentPointers.data());
    // Without these closes, our own write ends keep the pipes open. The reads would then never
    // reach end of file, and Drain would run to its time-out.
    out.CloseWrite();
    err.CloseWrite();
    if (failed) {
        // posix_spawnp returns the error number itself rather than setting errno.
        result.errors = request.argv[0] + ": " + std::strerror(failed);
        return result;
    }
    if (!Drain(out, err, result, request.timeoutSeconds)) {
        ::kill(child, SIGKILL);
        // The killed child is reaped into a throwaway result. `result` keeps exitCode -1 and
        // everything captured before the kill.
        ToolResult killed;
        WaitFor(child, killed);
        result.errors += "\n" + request.argv[0] + " did not finish in " +
                         std::to_string(request.timeoutSeconds) + " s";
        return result;
    }
    WaitFor(child, result);
    return result;
}

ToolResult RunTestInChild(const std::string& filter, const std::vector<std::string>& environment, int timeoutSeconds) {
    SpawnRequest request;
    // /proc/self/exe starts this very binary again, so only the filtered test runs in the child.
    request.argv = {"/proc/self/exe", "--gtest_filter=" + filter};
    request.environment = environment;
    request.timeoutSeconds = timeoutSeconds;
    return Spawn(request);
}

std::string DescribeEnd(const ToolResult& child) {
    auto last = [](const std::string& text) {
        const size_t shown = 12000;
        // Keeps at most the last 12000 characters. For example, a 20000-character text is shown
        // from position 8000.
        return text.substr(text.size() - std::min(text.size(), shown));
    };
    return "exit " + std::to_string(child.exitCode) +
           (child.signal ? " (signal " + std::to_string(child.signal) + ")" : std::string()) + "\n" + last(child.output) +
           last(child.errors);
}

}  // namespace fixtures
