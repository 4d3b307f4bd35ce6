#include "bookmarks/RenameWithoutReplacing.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

int RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // The kernel or the file system does not know the flag.
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) return RenameOntoNameTakenFirst(from, to);
    return errno;
}

int RenameOntoNameTakenFirst(const std::string& from, const std::string& to) {
    // O_EXCL refuses any name that exists, a link to nowhere included.
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    if (::rename(from.c_str(), to.c_str()) == 0) return 0;
    const int error = errno;
    ::unlink(to.c_str());
    return error;
}
