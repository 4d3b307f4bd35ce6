#pragma once
// Opening a file for reading without blocking on anything that is not a
// regular file.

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

private:
    explicit FileBytes(int fd) : m_fd(fd) {}

    int m_fd;
};
