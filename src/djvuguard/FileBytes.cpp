#include "djvuguard/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    file->reset(new FileBytes(fd));
    return Kind::Regular;
}

FileBytes::~FileBytes() { ::close(m_fd); }
