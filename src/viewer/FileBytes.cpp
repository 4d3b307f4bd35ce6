/*
 * Opens regular files without blocking and reads them at offsets, bounded by the file size,
 * through a read-ahead window of 4 KiB; PartStream puts a part of such a file behind the library's
 * ByteStream interface. Each stream read asks FileBytes for at most one window's worth, so it is
 * served from the window or refills it, and every byte fetched from disk is added to m_bytesRead.
 * The stream holds only a reference to its FileBytes, which must outlive it.
 */
#include "viewer/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ByteStream.h>
#include <GException.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kWindowBytes = 4 * 1024;

// Reads and seeks as the library's memory stream does, over part of a file.
class PartStream : public DJVU::ByteStream {
public:
    // Clamps the part to the file: with a 100-byte file, offset 90 and size 50 give m_size 10, and
    // an offset past the end gives 0.
    PartStream(const FileBytes& file, uint64_t offset, uint64_t size)
        : m_file(file), m_offset(offset), m_size(std::min(size, file.Size() - std::min(offset, file.Size()))) {}

    size_t read(void* buffer, size_t size) override {
        if (m_where >= m_size) return 0;
        const uint32_t length = static_cast<uint32_t>(std::min<uint64_t>({size, m_size - m_where, kWindowBytes}));
        std::string bytes;
        if (!m_file.Read(m_offset + m_where, length, &bytes)) G_THROW(DJVU::ByteStream::EndOfFile);
        std::memcpy(buffer, bytes.data(), length);
        m_where += length;
        return length;
    }
    long tell() const override { return static_cast<long>(m_where); }
    int seek(long offset, int whence, bool nothrow) override {
        const long base = whence == SEEK_CUR ? static_cast<long>(m_where) : whence == SEEK_END ? static_cast<long>(m_size) : 0;
        // Only a position before the start is refused; one past the end is kept, and the next read
        // returns 0, as at the end.
        if (base + offset < 0) {
            if (nothrow) return -1;
            G_THROW("ByteStream.seek_error2");
        }
        m_where = static_cast<uint64_t>(base + offset);
        return 0;
    }

private:
    const FileBytes& m_file;
    uint64_t m_offset;
    uint64_t m_size;
    uint64_t m_where = 0;
};

}  // namespace

FileBytes::Kind FileBytes::Open(const std::string& path, std::unique_ptr<FileBytes>* file) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Kind::Missing;
    if (!S_ISREG(info.st_mode)) return Kind::NotRegular;
    // O_NONBLOCK keeps open from waiting on a FIFO; the fstat below checks the opened descriptor
    // itself, catching a name replaced between stat and open.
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

bool FileBytes::Read(uint64_t offset, uint32_t length, std::string* out) const {
    if (offset > m_size || length > m_size - offset) return false;
    const bool inWindow = offset >= m_windowStart && offset - m_windowStart + length <= m_window.size();
    // A short read outside the window refills it starting at `offset`; reads longer than a window
    // bypass it.
    if (!inWindow && length <= kWindowBytes) {
        m_window.resize(static_cast<size_t>(std::min<uint64_t>(kWindowBytes, m_size - offset)));
        m_windowStart = offset;
        if (!ReadDirect(offset, static_cast<uint32_t>(m_window.size()), &m_window[0])) {
            m_window.clear();
            return false;
        }
    }
    if (length <= kWindowBytes) {
        out->assign(m_window, static_cast<size_t>(offset - m_windowStart), length);
        return true;
    }
    out->assign(length, '\0');
    return ReadDirect(offset, length, &(*out)[0]);
}

bool FileBytes::ReadDirect(uint64_t offset, uint32_t length, char* out) const {
    size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(m_fd, out + done, length - done, static_cast<off_t>(offset + done));
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
        m_bytesRead += static_cast<uint64_t>(got);
    }
    return true;
}

GP<DJVU::ByteStream> StreamOfPart(const FileBytes& file, uint64_t offset, uint64_t size) {
    return new PartStream(file, offset, size);
}
