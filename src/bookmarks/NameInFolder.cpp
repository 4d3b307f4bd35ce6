/*
 * Tells whether a folder would refuse a file name. It checks the folder's length limit first; for
 * a name with bytes outside a portable set, it creates and at once deletes a probe file carrying
 * those bytes behind a random prefix, retrying when the probe's name is taken.
 */
#include "bookmarks/NameInFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace {

constexpr size_t kProbePrefixLength = 20;  // ".quillfern-XXXXXXXX-"

bool IsPortable(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

// The name itself behind the probe's prefix when it fits, else only its other bytes, in their order.
std::string ProbeTail(const std::string& name, size_t room) {
    if (name.size() <= room) return name;
    std::string other;
    for (const unsigned char c : name)
        if (!IsPortable(c)) other += static_cast<char>(c);
    return other.substr(0, room);
}

}  // namespace

long NameLimitOf(const std::string& folder) {
    // pathconf gives -1 when the limit is unknown or there is none, and that becomes 0.
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? limit : 0;
}

int NameRefusedByFolder(const std::string& folder, const std::string& name) {
    const long limit = NameLimitOf(folder);
    if (limit > 0 && name.size() > static_cast<size_t>(limit)) return ENAMETOOLONG;
    bool portable = true;
    for (const unsigned char c : name) portable = portable && IsPortable(c);
    // A folder whose names are too short for the probe's prefix cannot be asked.
    if (portable || (limit > 0 && static_cast<size_t>(limit) <= kProbePrefixLength)) return 0;

    // Example: a limit of 255 leaves 235 bytes behind the prefix; with no known limit, the whole
    // name goes.
    const size_t room = limit > 0 ? static_cast<size_t>(limit) - kProbePrefixLength : name.size();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, ".quillfern-%08x-", static_cast<unsigned>(random()));
        const std::string probe = prefix + ProbeTail(name, room);
        const std::string path = folder + "/" + probe;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(path.c_str());
            return 0;
        }
        // A name already taken by another probe is tried again with a new prefix.
        if (errno == EEXIST) continue;
        // Only errors about the name count; others, such as a refused write permission, answer 0.
        return errno == EINVAL || errno == EILSEQ || errno == ENAMETOOLONG ? errno : 0;
    }
    return 0;
}
