#pragma once
// Opening a file for reading without blocking on anything that is not a
// regular file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// One regular file held open for reading.
class FileBytes {
public:
    enum class Kind { Missing, NotRegular, Regular };

    // Opens the file of that name when it is a regular file; a name given
    // to something else in between is found out as well.
    static Kind Open(const std::string& path, std::unique_ptr<FileBytes>* file);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // Its size when it was opened: what is read of it ends there.
    uint64_t Size() const { return m_size; }
    // Up to `count` bytes from `offset`; fewer at its end or where it shrank.
    size_t ReadAt(uint64_t offset, void* buffer, size_t count) const;

private:
    FileBytes(int fd, uint64_t size) : m_fd(fd), m_size(size) {}

    int m_fd;
    uint64_t m_size;
};
