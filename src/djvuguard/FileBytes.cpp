/*
 * Opens a file only when stat shows a regular file, then checks the opened descriptor again and
 * keeps the size found then, so ReadAt reads by offset up to that size.
 */
#include "djvuguard/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

FileBytes::Kind FileBytes::Open(const std::string& path, std::unique_ptr<FileBytes>* file) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Kind::Missing;
    if (!S_ISREG(info.st_mode)) return Kind::NotRegular;
    // O_NONBLOCK keeps the open from waiting if a pipe took the name after the stat; the fstat
    // below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Kind::Missing;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Kind::NotRegular;
    }
    file->reset(new FileBytes(fd, static_cast<uint64_t>(info.st_size)));
    return Kind::Regular;
}

FileBytes::~FileBytes() { ::close(m_fd); }

size_t FileBytes::ReadAt(uint64_t offset, void* buffer, size_t count) const {
    size_t done = 0;
    // A file that grew is read only up to its old size; a zero read from a shrunk file ends the
    // loop, and an interrupted read is retried.
    while (done < count && offset + done < m_size) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(count - done, m_size - offset - done));
        const ssize_t got = ::pread(m_fd, static_cast<char*>(buffer) + done, want, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}
