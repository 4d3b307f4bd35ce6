/*
 * Opens regular files without blocking, reads them at offsets through a 64 KiB read-ahead window,
 * and records each file's device and inode so Identity names the file whatever path reached it.
 * ReadIffForm reads a form's 12-byte header and lists the chunks directly inside it, stopping at
 * the first chunk the form or the file cannot hold whole; FirstFormOffset gives where that header
 * lies.
 */
#include "viewer/IffReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

constexpr uint32_t kWindowBytes = 64 * 1024;

// Reads the 32-bit big-endian length of an IFF header; each byte goes through uint8_t so high
// bytes do not sign-extend.
uint32_t BigEndian32(const std::string& bytes, size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

}  // namespace


FileBytes::Kind FileBytes::Open(const std::string& path, std::unique_ptr<FileBytes>* file) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Kind::Missing;
    if (!S_ISREG(info.st_mode)) return Kind::NotRegular;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Kind::Missing;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Kind::NotRegular;
    }
    file->reset(new FileBytes(fd, static_cast<uint64_t>(info.st_size), info.st_dev, info.st_ino));
    return Kind::Regular;
}

FileBytes::~FileBytes() { ::close(m_fd); }

std::string FileBytes::Identity() const { return std::to_string(m_device) + ":" + std::to_string(m_inode); }

bool FileBytes::Read(uint64_t offset, uint32_t length, std::string* out) const {
    if (offset > m_size || length > m_size - offset) return false;
    const bool inWindow = offset >= m_windowStart && offset - m_windowStart + length <= m_window.size();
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
    }
    return true;
}

std::optional<IffForm> ReadIffForm(const FileBytes& file, uint64_t offset) {
    std::string header;
    if (!file.Read(offset, 12, &header) || header.compare(0, 4, "FORM") != 0) return std::nullopt;
    IffForm form;
    form.type = header.substr(8, 4);
    // The form's length counts from after its 8-byte header and includes the 4-byte type, so a
    // form at offset 4 with length 100 ends at 112; the end is clipped to the file size.
    const uint64_t end = std::min<uint64_t>(offset + 8 + BigEndian32(header, 4), file.Size());
    for (uint64_t at = offset + 12; at + 8 <= end;) {
        std::string chunkHeader;
        if (!file.Read(at, 8, &chunkHeader)) break;
        IffChunk chunk{chunkHeader.substr(0, 4), at + 8, BigEndian32(chunkHeader, 4)};
        // A chunk running past the end stops the walk, so every listed chunk lies whole within the
        // form and the file.
        if (chunk.data + chunk.size > end) break;
        form.chunks.push_back(chunk);
        // Chunks start at even offsets.
        at = chunk.data + chunk.size + (chunk.size & 1);
    }
    return form;
}

uint64_t FirstFormOffset(const FileBytes& file) {
    std::string mark;
    // Also 0 when the file is shorter than 4 bytes.
    return file.Read(0, 4, &mark) && mark == "AT&T" ? 4 : 0;
}
