#include "bookmarks/FileSetWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>

#include "bookmarks/FilePaths.h"
#include "bookmarks/RenameKeepingReplaced.h"
#include "bookmarks/RenameWithoutReplacing.h"

namespace {

// The files written so far: each temporary file and the file it is to
// become. Until Keep(), the files put in place are taken back when this goes:
// each replaced file gets its name back, each new one is removed.
class TemporaryFiles {
public:
    struct Entry {
        std::string temporary;
        std::string target;
        bool placed = false;
        std::string replaced;  // where the file it replaced is kept; empty: it replaced none
    };
    ~TemporaryFiles() {
        for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
            if (!entry->placed)
                ::unlink(entry->temporary.c_str());
            else if (!m_kept)
                (void)UndoRename(entry->target, entry->replaced);
        }
    }
    void Add(const std::string& temporary, const std::string& target) { m_entries.push_back({temporary, target, false, {}}); }
    // The file has its final name now; `replaced` holds the file it replaced.
    void Placed(size_t i, std::string replaced) {
        m_entries[i].placed = true;
        m_entries[i].replaced = std::move(replaced);
    }
    // Every file is in place: the replaced ones go, the new ones stay.
    void Keep() {
        m_kept = true;
        for (const Entry& entry : m_entries)
            if (!entry.replaced.empty()) ::unlink(entry.replaced.c_str());
    }
    const Entry& operator[](size_t i) const { return m_entries[i]; }
    size_t size() const { return m_entries.size(); }

private:
    std::vector<Entry> m_entries;
    bool m_kept = false;
};

FileSetFailure Failure(const std::string& path, int error) { return FileSetFailure{path, std::strerror(error)}; }

// A new file beside `destination`, open for writing; -1 with errno set when none can be made.
// Its name is short whatever the destination's: a name of the most bytes a
// folder allows must still get a temporary file.
int CreateTemporaryBeside(const std::string& destination, std::string& temporaryPath) {
    const std::filesystem::path target(destination);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".quillfern-%08x.part", static_cast<unsigned>(random()));
        temporaryPath = (target.parent_path() / name).string();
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
    std::string target = file.path;
    if (file.throughLinks) {
        const std::optional<std::string> behind = FileBehindLinks(file.path);
        if (!behind) return Failure(file.path, ELOOP);
        target = *behind;
    }
    struct stat existing {};
    const bool replaces = ::lstat(target.c_str(), &existing) == 0;
    if (replaces && !file.mayReplace) return Failure(file.path, EEXIST);
    // A folder of that name would be renamed over only after the other files.
    if (replaces && S_ISDIR(existing.st_mode)) return Failure(file.path, EISDIR);
    // A link met here is replaced itself; what it points at is none of this file's business.
    const bool replacesFile = replaces && !S_ISLNK(existing.st_mode);
    // Renaming over a file asks only the folder's leave: a file the user may not change stays as it is.
    if (replacesFile && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return Failure(file.path, errno);

    std::string temporaryPath;
    const int fd = CreateTemporaryBeside(target, temporaryPath);
    if (fd < 0) return Failure(file.path, errno);
    temporaries.Add(temporaryPath, target);
    // A replaced file keeps its permissions.
    bool ok = !replacesFile || ::fchmod(fd, existing.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, file.bytes, budget);
    const int error = errno;
    // Its way to the disk starts now, while the next files are written; FlushFiles
    // waits for it. Only a hint: a file system that cannot take it still flushes there.
    if (ok) (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    // The file system may report a full disk only when the file is closed.
    if (::close(fd) != 0 && ok) return Failure(file.path, errno);
    if (!ok) return Failure(file.path, error);
    return std::nullopt;
}

// 0 once `path` is on disk, or the error of opening or flushing it.
int Flush(const std::string& path, int openFlags, int (*flush)(int)) {
    const int fd = ::open(path.c_str(), openFlags | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = flush(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// Every written file on disk before a name can lead to it: a power cut then
// leaves the earlier file or the new one. One flush of each file system that
// holds them: a flush per file costs a flush of the disk's cache per file,
// which on a busy disk makes a save of many pages many times as long.
std::optional<FileSetFailure> FlushFiles(const std::vector<PlannedFile>& files, const TemporaryFiles& written) {
    std::set<dev_t> flushed;
    for (size_t i = 0; i < written.size(); ++i) {
        struct stat file {};
        if (::stat(written[i].temporary.c_str(), &file) != 0) return Failure(files[i].path, errno);
        if (!flushed.insert(file.st_dev).second) continue;
        if (const int error = Flush(written[i].temporary, O_RDONLY, ::syncfs)) return Failure(files[i].path, error);
    }
    return std::nullopt;
}

// The renames on disk: each folder that received a file is flushed once.
std::optional<FileSetFailure> FlushFolders(const TemporaryFiles& placed) {
    std::set<std::string> flushed;
    for (size_t i = 0; i < placed.size(); ++i) {
        std::string folder = std::filesystem::path(placed[i].target).parent_path().string();
        if (folder.empty()) folder = ".";
        if (!flushed.insert(folder).second) continue;
        if (const int error = Flush(folder, O_RDONLY | O_DIRECTORY, ::fsync)) {
            FileSetFailure failure = Failure(folder, error);
            failure.placed = true;
            return failure;
        }
    }
    return std::nullopt;
}

// 0 once the written file has its name, or the system's error; `replaced`
// is where the file it replaced is kept.
int PutInPlace(const PlannedFile& file, const TemporaryFiles::Entry& written, std::string& replaced) {
    replaced.clear();
    if (!file.mayReplace) return RenameWithoutReplacing(written.temporary, written.target);
    return RenameKeepingReplaced(written.temporary, written.target, replaced);
}

}  // namespace

std::optional<FileSetFailure> WriteFilesInPlace(const std::vector<PlannedFile>& files, uint64_t byteLimit) {
    TemporaryFiles temporaries;
    uint64_t budget = byteLimit;
    for (const PlannedFile& file : files)
        if (std::optional<FileSetFailure> failure = WriteOne(file, temporaries, budget)) return failure;
    if (std::optional<FileSetFailure> failure = FlushFiles(files, temporaries)) return failure;
    for (size_t i = 0; i < files.size(); ++i) {
        std::string replaced;
        if (const int error = PutInPlace(files[i], temporaries[i], replaced)) return Failure(files[i].path, error);
        temporaries.Placed(i, std::move(replaced));
    }
    temporaries.Keep();
    return FlushFolders(temporaries);
}
