/*
 * Turns an edited document into its copy's files and writes them, each step giving back a message
 * for the user, empty when it went well. MakeCopyFiles fills the plan, whose last element is the
 * file at the destination (the index, or the bundle alone). IndexNameIsAComponentName and
 * ComponentsReplacingFiles check that plan against the disk, AllowReplacing marks what the user
 * lets be replaced, and WriteCopyFiles writes it.
 */
#include "bookmarks/DjvuCopyWriter.h"

#include <DjVmDir.h>
#include <DjVuDocEditor.h>
#include <GException.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <set>

#include "bookmarks/ComponentList.h"
#include "bookmarks/DjvuCopyImage.h"
#include "bookmarks/DjvuText.h"
#include "bookmarks/FilePaths.h"
#include "bookmarks/MessageText.h"
#include "bookmarks/NameInFolder.h"

namespace {

// An empty parent, as for a bare name like "copy.djvu", means the current folder ".".
std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// With an empty reason the message is only its first line.
std::string WriteFailure(const std::string& destination, const std::string& reason) {
    return FormatText("fail to write file %s", destination.c_str()) + (reason.empty() ? "" : "\n" + reason);
}

// A name as the user can read it in a message: control characters as \xNN.
std::string Readable(const std::string& name) {
    std::string text;
    // Bytes 0x80 and above stay as they are, so UTF-8 letters remain readable; a tab shows as
    // \x09.
    for (const unsigned char c : name)
        text += c < 0x20 || c == 0x7f ? FormatText("\\x%02x", c) : std::string(1, static_cast<char>(c));
    return text;
}

// Joins each component's id (load name), not its saved name, to the folder, in directory order; no
// directory gives an empty list.
std::vector<std::string> ComponentPaths(DJVU::DjVuDocEditor& editor, const std::string& folder) {
    std::vector<std::string> paths;
    GP<DJVU::DjVmDir> dir = editor.get_djvm_dir();
    if (!dir) return paths;
    DJVU::GPList<DJVU::DjVmDir::File> files = ComponentsInOrder(*dir);
    for (DJVU::GPosition pos = files; pos; ++pos)
        paths.push_back((std::filesystem::path(folder) / AnsiFromUtf8String(files[pos]->get_load_name())).string());
    return paths;
}

}  // namespace

// The source path comes first; only a document opened as indirect adds its component files, found
// in the source's folder.
std::vector<std::string> FilesOfSourceDocument(DJVU::DjVuDocEditor& editor, const std::string& sourcePath) {
    std::vector<std::string> files{sourcePath};
    if (editor.get_orig_doc_type() == DJVU::DjVuDocument::INDIRECT) {
        for (std::string& component : ComponentPaths(editor, FolderOf(sourcePath)))
            files.push_back(std::move(component));
    }
    return files;
}

// On success files holds the plan and the result is empty; when anything throws, the assignment
// never runs and files keeps what it held. std::bad_alloc is caught before std::exception, which
// it derives from.
std::string MakeCopyFiles(DJVU::DjVuDocEditor& editor, const std::string& destination, bool bundled,
                          std::vector<PlannedFile>& files) {
    try {
        files = bundled ? BundledCopyFiles(editor, destination) : IndirectCopyFiles(editor, destination);
        return std::string();
    } catch (const UnsafeComponentName& unsafe) {
        return FormatText("the document names a component \"%s\", which is no file name in one folder: "
                          "save as bundle djvu file instead",
                          Readable(unsafe.name).c_str());
    } catch (const ComponentNameRefused& refused) {
        // ENAMETOOLONG reports the folder's byte limit; any other error is shown through strerror.
        return refused.error == ENAMETOOLONG
                   ? FormatText("the document names a component \"%s\", longer than the %ld bytes a file name in %s "
                                "may have: save as bundle djvu file instead",
                                Readable(refused.name).c_str(), NameLimitOf(refused.folder), refused.folder.c_str())
                   : FormatText("the document names a component \"%s\", which %s cannot hold as a file name (%s): "
                                "save as bundle djvu file instead",
                                Readable(refused.name).c_str(), refused.folder.c_str(), std::strerror(refused.error));
    } catch (const ComponentsOnOneFile& both) {
        // Equal saved names make the copy unreadable; names differing only in case get the advice
        // to save a bundle.
        return both.firstFile == both.secondFile
                   ? FormatText("the document's components \"%s\" and \"%s\" would both be saved under the name %s, "
                                "and no reader would open the copy",
                                both.first.c_str(), both.second.c_str(), both.secondFile.c_str())
                   : FormatText("the document's components \"%s\" and \"%s\" would be saved as %s and %s, one file "
                                "where letter case is not told apart: save as bundle djvu file instead",
                                both.first.c_str(), both.second.c_str(), both.firstFile.c_str(),
                                both.secondFile.c_str());
    } catch (const DJVU::GException& error) {
        return WriteFailure(destination, LibraryErrorText(error));
    } catch (const std::bad_alloc&) {
        return WriteFailure(destination, std::strerror(ENOMEM));
    } catch (const std::exception& error) {
        return WriteFailure(destination, error.what());
    }
}

// Only the files before the last, the index, are compared, after lexical normalization; the
// index's link is followed, the components' paths are taken as written. A single file, as in a
// bundle, gives false.
bool IndexNameIsAComponentName(const std::vector<PlannedFile>& files) {
    if (files.empty()) return false;
    const std::string& destination = files.back().path;
    // Where the index is written: a link at the destination is followed.
    const std::filesystem::path index =
        std::filesystem::path(FileBehindLinks(destination).value_or(destination)).lexically_normal();
    const std::string indexName = CaseFoldedName(index.filename().string());
    // Letter case aside, as for the components among themselves.
    for (size_t i = 0; i + 1 < files.size(); ++i) {
        const std::filesystem::path component = std::filesystem::path(files[i].path).lexically_normal();
        if (component.parent_path() == index.parent_path() &&
            CaseFoldedName(component.filename().string()) == indexName)
            return true;
    }
    return false;
}

// lstat counts any entry at the path, a dangling link too; the destination is left out, so a
// one-file bundle gives an empty list.
std::vector<std::string> ComponentsReplacingFiles(const std::vector<PlannedFile>& files) {
    std::vector<std::string> replaced;
    struct stat existing {};
    for (size_t i = 0; i + 1 < files.size(); ++i)
        if (::lstat(files[i].path.c_str(), &existing) == 0) replaced.push_back(files[i].path);
    return replaced;
}

// Paths match as exact strings; a differently spelled path marks nothing.
void AllowReplacing(std::vector<PlannedFile>& files, const std::vector<std::string>& paths) {
    const std::set<std::string> allowed(paths.begin(), paths.end());
    for (PlannedFile& file : files)
        if (allowed.count(file.path)) file.mayReplace = true;
}

// stat follows links, so a folder reached through one is accepted; a missing folder reports errno,
// a non-folder ENOTDIR, both against the destination.
std::string WriteCopyFiles(const std::vector<PlannedFile>& files, uint64_t byteLimit) {
    if (files.empty()) return std::string();
    // A folder that cannot take the copy is the destination's fault, whichever file would come first.
    const std::string& destination = files.back().path;
    struct stat folder {};
    if (::stat(FolderOf(destination).c_str(), &folder) != 0) return WriteFailure(destination, std::strerror(errno));
    if (!S_ISDIR(folder.st_mode)) return WriteFailure(destination, std::strerror(ENOTDIR));
    const std::optional<FileSetFailure> failure = WriteFilesInPlace(files, byteLimit);
    if (!failure) return std::string();
    // Placed files mean the copy exists and only the folder's flush failed, so this is not
    // reported as a write failure.
    if (failure->placed)
        return FormatText("the copy %s is written, but its folder %s could not be flushed to disk\n%s",
                          destination.c_str(), failure->path.c_str(), failure->reason.c_str());
    return WriteFailure(failure->path, failure->reason);
}
