#include "bookmarks/DjvuCopyWriter.h"

#include <DjVmDir.h>
#include <DjVuDocEditor.h>
#include <GException.h>
#include <GURL.h>

#include <QFileInfo>
#include <QTemporaryFile>

#include <exception>
#include <filesystem>
#include <system_error>

#include "bookmarks/DjvuText.h"
#include "bookmarks/MessageText.h"
#include "platform/UiText.h"

namespace {

std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}


std::string WriteFailure(const std::string& destination, const std::string& reason) {
    return FormatText("fail to write file %s", destination.c_str()) + (reason.empty() ? "" : "\n" + reason);
}

// The library's save, its errors turned into the text to show.
std::string SaveAs(DJVU::DjVuDocEditor& editor, const std::string& path, bool bundled,
                   const std::string& shownPath) {
    try {
        editor.save_as(FileUrlOfPath(path), bundled);
        return std::string();
    } catch (const DJVU::GException& error) {
        return WriteFailure(shownPath, LibraryErrorText(error));
    } catch (const std::exception& error) {
        return WriteFailure(shownPath, error.what());
    }
}

std::vector<std::string> ComponentPaths(DJVU::DjVuDocEditor& editor, const std::string& folder, bool loadNames) {
    std::vector<std::string> paths;
    GP<DJVU::DjVmDir> dir = editor.get_djvm_dir();
    if (!dir) return paths;
    DJVU::GPList<DJVU::DjVmDir::File> files = dir->get_files_list();
    for (DJVU::GPosition pos = files; pos; ++pos) {
        const DJVU::GUTF8String& name = loadNames ? files[pos]->get_load_name() : files[pos]->get_save_name();
        paths.push_back((std::filesystem::path(folder) / AnsiFromUtf8String(name)).string());
    }
    return paths;
}

}  // namespace

std::vector<std::string> FilesOfSourceDocument(DJVU::DjVuDocEditor& editor, const std::string& sourcePath) {
    std::vector<std::string> files{sourcePath};
    if (editor.get_orig_doc_type() == DJVU::DjVuDocument::INDIRECT) {
        for (std::string& component : ComponentPaths(editor, FolderOf(sourcePath), true))
            files.push_back(std::move(component));
    }
    return files;
}

std::vector<std::string> FilesOfIndirectCopy(DJVU::DjVuDocEditor& editor, const std::string& destination) {
    std::vector<std::string> files{destination};
    for (std::string& component : ComponentPaths(editor, FolderOf(destination), false))
        files.push_back(std::move(component));
    return files;
}

bool IndexNameIsAComponentName(DJVU::DjVuDocEditor& editor, const std::string& destination) {
    const std::vector<std::string> files = FilesOfIndirectCopy(editor, destination);
    const std::filesystem::path index = std::filesystem::path(files.front()).lexically_normal();
    for (size_t i = 1; i < files.size(); ++i)
        if (std::filesystem::path(files[i]).lexically_normal() == index) return true;
    return false;
}

std::string WriteBundledCopy(DJVU::DjVuDocEditor& editor, const std::string& destination) {
    const QFileInfo target(FromUi(destination));
    QTemporaryFile temporary(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
    if (!temporary.open()) return WriteFailure(destination, ToUi(temporary.errorString()));
    temporary.close();
    const std::string temporaryPath = ToUi(temporary.fileName());

    std::string failure = SaveAs(editor, temporaryPath, true, destination);
    if (!failure.empty()) return failure;

    // The temporary file is private; the copy gets the replaced file's
    // permissions, or the usual ones for a new document.
    temporary.setPermissions(target.exists() ? QFile::permissions(target.absoluteFilePath())
                                             : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                   QFile::ReadOther);
    std::error_code error;
    std::filesystem::rename(temporaryPath, destination, error);
    if (error) return WriteFailure(destination, error.message());
    temporary.setAutoRemove(false);
    return std::string();
}

std::string WriteIndirectCopy(DJVU::DjVuDocEditor& editor, const std::string& destination) {
    return SaveAs(editor, destination, false, destination);
}
