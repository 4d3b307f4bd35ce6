/*
 * Walks the folder recursively and maps each entry's path, relative to the folder, to its content:
 * the target of a link, the bytes of a regular file, or "folder" for anything else.
 */
#include "bookmarks/FolderSnapshot.h"

#include <filesystem>

#include "support/DjvuFixtures.h"

namespace fs = std::filesystem;

std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();  // links not followed
        files[name] = entry.is_symlink() ? "link to " + fs::read_symlink(entry.path()).string()
                      : entry.is_regular_file() ? fixtures::ReadFileBytes(entry.path().string())
                                                : "folder";
    }
    return files;
}
