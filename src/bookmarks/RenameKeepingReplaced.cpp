#include "bookmarks/RenameKeepingReplaced.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "bookmarks/RenameWithoutReplacing.h"

int RenameKeepingReplaced(const std::string& from, const std::string& to, std::string& aside) {
    aside.clear();
    // One step: the new file takes the name, the replaced one takes the new file's.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
        aside = from;
        return 0;
    }
    // Nothing has the name (any more): there is nothing to keep.
    if (errno == ENOENT) return RenameWithoutReplacing(from, to);
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) return RenameMovingReplacedAside(from, to, aside);
    return errno;
}

int RenameMovingReplacedAside(const std::string& from, const std::string& to, std::string& aside) {
    aside.clear();
    const std::string spare = from + ".old";
    if (const int error = RenameWithoutReplacing(to, spare)) {
        return error == ENOENT ? RenameWithoutReplacing(from, to) : error;
    }
    if (const int error = RenameWithoutReplacing(from, to)) {
        (void)::rename(spare.c_str(), to.c_str());
        return error;
    }
    aside = spare;
    return 0;
}

int UndoRename(const std::string& to, const std::string& aside) {
    if (aside.empty()) return ::unlink(to.c_str()) == 0 ? 0 : errno;
    return ::rename(aside.c_str(), to.c_str()) == 0 ? 0 : errno;
}
