#pragma once
// Reading a file of the IFF structure that DjVu documents use, at offsets
// and bounded by the file's size, without blocking on anything that is not
// a regular file.

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // The file itself, whatever name it was reached by.
    std::string Identity() const;
    // Exactly `length` bytes from `offset`; false when the file has fewer.
    // Short reads come from a window of the file read ahead, since a walk
    // over a document's chunks asks for a few bytes at many nearby offsets.
    bool Read(uint64_t offset, uint32_t length, std::string* out) const;

private:
    FileBytes(int fd, uint64_t size, dev_t device, ino_t inode)
        : m_fd(fd), m_size(size), m_device(device), m_inode(inode) {}
    bool ReadDirect(uint64_t offset, uint32_t length, char* out) const;

    int m_fd;
    uint64_t m_size;
    mutable std::string m_window;  // bytes of the file from m_windowStart
    mutable uint64_t m_windowStart = 0;
    dev_t m_device;
    ino_t m_inode;
};

struct IffChunk {
    std::string id;
    uint64_t data = 0;
    uint32_t size = 0;
};

// An IFF form: its type and the chunks directly inside it, as far as the
// file holds them whole.
struct IffForm {
    std::string type;
    std::vector<IffChunk> chunks;
};

// The form whose header starts at `offset`; none when there is no form there.
std::optional<IffForm> ReadIffForm(const FileBytes& file, uint64_t offset);

// Where the form a DjVu file starts with lies, after its optional "AT&T" mark.
uint64_t FirstFormOffset(const FileBytes& file);
