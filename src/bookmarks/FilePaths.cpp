/*
 * Holds the file-name checks used around a save: each works on a path or a name alone, with no
 * shared state, using std::filesystem for identity and links and Qt for case folding.
 */
#include "bookmarks/FilePaths.h"

#include <QString>

#include <filesystem>
#include <system_error>

#include "platform/TextCodec.h"

std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
    return std::filesystem::path(path).has_extension() ? path : path + extension;
}

bool IsSameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

std::string CaseFoldedName(const std::string& name) {
    return QString::fromStdU16String(platform::AnsiToUtf16(name)).toCaseFolded().toStdString();
}

namespace {
constexpr int kMostLinksFollowed = 40;
}  // namespace

std::optional<std::string> FileBehindLinks(const std::string& path) {
    std::filesystem::path current(path);
    for (int hop = 0; hop < kMostLinksFollowed; ++hop) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        // read_symlink fails on a path that is no link or is not there, so that path is the file
        // reached, even one yet to be created.
        if (error) return current.string();
        // A relative target is resolved against the link's own folder; for example, link /a/b
        // pointing at c/d gives /a/c/d.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return std::nullopt;
}
