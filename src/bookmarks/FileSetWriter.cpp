#include "bookmarks/FileSetWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

class TemporaryFiles {
public:
    ~TemporaryFiles() {
        for (const std::string& path : m_paths) ::unlink(path.c_str());
    }
    void Add(const std::string& path) { m_paths.push_back(path); }
    // The file has its final name now and is no longer removed.
    void Renamed(size_t i) { m_paths[i].clear(); }
    const std::string& operator[](size_t i) const { return m_paths[i]; }

private:
    std::vector<std::string> m_paths;
};

FileSetFailure Failure(const std::string& path, int error) { return FileSetFailure{path, std::strerror(error)}; }

// A new file beside `destination`, open for writing; -1 with errno set when none can be made.
int CreateTemporaryBeside(const std::string& destination, std::string& temporaryPath) {
    const std::filesystem::path target(destination);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.part", static_cast<unsigned>(random()));
        temporaryPath = (target.parent_path() / ("." + target.filename().string() + suffix)).string();
        // The usual permissions of a new file, as the user's mask gives them.
        const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// All bytes or errno set; `budget` bytes may still be written in all.
bool WriteAll(int fd, const std::string& bytes, uint64_t& budget) {
    size_t done = 0;
    while (done < bytes.size()) {
        const uint64_t allowed = std::min<uint64_t>(bytes.size() - done, budget);
        if (allowed == 0) {
            errno = ENOSPC;
            return false;
        }
        const ssize_t n = ::write(fd, bytes.data() + done, static_cast<size_t>(allowed));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
        budget -= static_cast<uint64_t>(n);
    }
    return true;
}

std::optional<FileSetFailure> WriteOne(const PlannedFile& file, TemporaryFiles& temporaries, uint64_t& budget) {
    struct stat existing {};
    const bool replaces = ::stat(file.path.c_str(), &existing) == 0;
    // A folder of that name would be renamed over only after the other files.
    if (replaces && S_ISDIR(existing.st_mode)) return Failure(file.path, EISDIR);

    std::string temporaryPath;
    const int fd = CreateTemporaryBeside(file.path, temporaryPath);
    if (fd < 0) return Failure(file.path, errno);
    temporaries.Add(temporaryPath);
    // A replaced file keeps its permissions.
    bool ok = !replaces || ::fchmod(fd, existing.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, file.bytes, budget);
    const int error = errno;
    // The file system may report a full disk only when the file is closed.
    if (::close(fd) != 0 && ok) return Failure(file.path, errno);
    if (!ok) return Failure(file.path, error);
    return std::nullopt;
}

}  // namespace

std::optional<FileSetFailure> WriteFilesInPlace(const std::vector<PlannedFile>& files, uint64_t byteLimit) {
    TemporaryFiles temporaries;
    uint64_t budget = byteLimit;
    for (const PlannedFile& file : files)
        if (std::optional<FileSetFailure> failure = WriteOne(file, temporaries, budget)) return failure;
    for (size_t i = 0; i < files.size(); ++i) {
        if (::rename(temporaries[i].c_str(), files[i].path.c_str()) != 0) return Failure(files[i].path, errno);
        temporaries.Renamed(i);
    }
    return std::nullopt;
}
