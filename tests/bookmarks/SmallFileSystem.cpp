/*
 * Gives a test a real, tiny file system: a forked child gets its own mount namespace, makes mount
 * propagation private, mounts a size-limited tmpfs over the folder, then runs the body.
 * FillLeaving then exhausts that space down to a chosen remainder.
 */
#include "bookmarks/SmallFileSystem.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

int RunInChild(const std::function<int()>& body) {
    const pid_t child = fork();
    // _exit skips the parent's inherited exit handlers and stdio flushing.
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    // A signal maps as shells do, e.g. SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunOnSmallFileSystem(const std::string& folder, const char* bytes, const std::function<int()>& body) {
    return RunInChild([&] {
        // Unprivileged, a user namespace grants the mount.
        const bool isolated = unshare(CLONE_NEWNS) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
        // Without the private remount, the tmpfs could propagate back into the parent's mounts.
        const bool mounted = isolated && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                             mount("tmpfs", folder.c_str(), "tmpfs", 0, (std::string("size=") + bytes).c_str()) == 0;
        return mounted ? body() : kNoSmallFileSystem;
    });
}

bool FillLeaving(const std::string& folder, size_t spare) {
    const std::string filler = folder + "/filler";
    {
        std::ofstream out(filler, std::ios::binary);
        const std::string block(4096, 'x');
        // Writes stop only once the stream fails, i.e. the disk is full.
        while (out.write(block.data(), block.size())) {
        }
    }
    const auto size = std::filesystem::file_size(filler);
    if (size < spare) return false;
    // E.g. a 65536-byte filler with spare 4096 is cut to 61440 bytes, freeing 4096.
    std::filesystem::resize_file(filler, size - spare);
    return true;
}
