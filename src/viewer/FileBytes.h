#pragma once
// Reading a file at offsets, bounded by the file's size, without blocking on
// anything that is not a regular file; and a part of such a file as a stream
// for the DjVu library's own readers.

#include <sys/types.h>

#include <GSmartPointer.h>

#include <cstdint>
#include <memory>
#include <string>

namespace DJVU {
class ByteStream;
}

// One file opened for reading at offsets.
class FileBytes {
public:
    enum class Kind { Missing, NotRegular, Regular };

    // Opens the file of that name when it is a regular file; a name given
    // to something else in between is found out as well.
    static Kind Open(const std::string& path, std::unique_ptr<FileBytes>* file);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    uint64_t Size() const { return m_size; }
    // Exactly `length` bytes from `offset`; false when the file has fewer.
    // Short reads come from a window of the file read ahead, since a walk
    // over a document's chunks asks for a few bytes at many nearby offsets.
    bool Read(uint64_t offset, uint32_t length, std::string* out) const;
    // Every byte read from the file so far, the windows read ahead included.
    uint64_t BytesRead() const { return m_bytesRead; }

private:
    FileBytes(int fd, uint64_t size) : m_fd(fd), m_size(size) {}
    bool ReadDirect(uint64_t offset, uint32_t length, char* out) const;

    int m_fd;
    uint64_t m_size;
    mutable std::string m_window;  // bytes of the file from m_windowStart
    mutable uint64_t m_windowStart = 0;
    mutable uint64_t m_bytesRead = 0;
};

// The `size` bytes of `file` from `offset` (fewer where the file ends) as a
// stream that reads and seeks within them; the file outlives the stream.
GP<DJVU::ByteStream> StreamOfPart(const FileBytes& file, uint64_t offset, uint64_t size);
