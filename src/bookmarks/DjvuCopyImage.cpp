#include "bookmarks/DjvuCopyImage.h"

#include <ByteStream.h>
#include <DataPool.h>
#include <DjVmDir.h>
#include <DjVmDoc.h>
#include <DjVmNav.h>
#include <DjVuDocEditor.h>
#include <IFFByteStream.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "bookmarks/ComponentList.h"
#include "bookmarks/DjvuText.h"
#include "bookmarks/FilePaths.h"
#include "bookmarks/NameInFolder.h"

using DJVU::ByteStream;
using DJVU::DjVmDir;
using DJVU::GUTF8String;
using DJVU::IFFByteStream;

namespace {

std::string BytesOf(ByteStream& stream) {
    const DJVU::TArray<char> data = stream.get_data();
    return std::string(static_cast<const char*>(data), data.size());
}

GUTF8String ChunkText(IFFByteStream& in) {
    GUTF8String text;
    char buffer[1024];
    while (const size_t length = in.read(buffer, sizeof buffer)) text += GUTF8String(buffer, length);
    return text;
}

// An INCL chunk names a component by its id; the copy names it by the file
// name it is saved under, as the library's own indirect writer does. Read
// from the directory once for the whole copy.
class SavedNamesById {
public:
    explicit SavedNamesById(const DjVmDir& dir) {
        DJVU::GPList<DjVmDir::File> files = ComponentsInOrder(dir);
        // The first of an id, as a walk of the list would find it.
        for (DJVU::GPosition pos = files; pos; ++pos)
            m_names.emplace(std::string(files[pos]->get_load_name()), files[pos]->get_save_name());
    }
    GUTF8String SavedNameOfInclude(GUTF8String id) const {
        while (id.length() && id[0] == '\n') id = id.substr(1, -1);
        while (id.length() && id[static_cast<int>(id.length()) - 1] == '\n') id.setat(id.length() - 1, 0);
        const auto found = m_names.find(std::string(id));
        return found == m_names.end() ? id : found->second;
    }

private:
    std::unordered_map<std::string, GUTF8String> m_names;
};

// A component's bytes as an indirect copy holds them: its chunks copied,
// included components named by their saved names.
std::string ComponentBytes(const GP<DJVU::DataPool>& pool, const SavedNamesById& names) {
    // Read from the pool in large pieces: each of its reads may open and map the whole source file.
    // A component that cannot be read whole would be saved short without a word.
    const int length = pool->get_length();
    if (length < 0) throw std::runtime_error("a component of the document has no known length");
    std::string data(static_cast<size_t>(length), '\0');
    size_t done = 0;
    while (done < data.size()) {
        const int n = pool->get_data(data.data() + done, static_cast<int>(done), static_cast<int>(data.size() - done));
        if (n <= 0) throw std::runtime_error("a component of the document could not be read whole");
        done += static_cast<size_t>(n);
    }
    const GP<ByteStream> out = ByteStream::create();
    {
        const GP<IFFByteStream> iffIn = IFFByteStream::create(ByteStream::create(data.data(), data.size()));
        const GP<IFFByteStream> iffOut = IFFByteStream::create(out);
        GUTF8String chunk;
        if (iffIn->get_chunk(chunk)) {
            iffOut->put_chunk(chunk, true);
            if (!chunk.cmp("FORM:", 5)) {
                for (; iffIn->get_chunk(chunk); iffIn->close_chunk()) {
                    iffOut->put_chunk(chunk);
                    if (chunk == "INCL")
                        iffOut->get_bytestream()->writestring(names.SavedNameOfInclude(ChunkText(*iffIn)));
                    else
                        iffOut->copy(*iffIn->get_bytestream());
                    iffOut->close_chunk();
                }
            } else {
                iffOut->copy(*iffIn->get_bytestream());
            }
            iffOut->close_chunk();
            iffIn->close_chunk();
        }
    }
    return BytesOf(*out);
}

// Each component's name as the document gives it, in directory order.
std::vector<std::string> SavedNames(const DjVmDir& dir) {
    std::vector<std::string> names;
    DJVU::GPList<DjVmDir::File> files = ComponentsInOrder(dir);
    for (DJVU::GPosition pos = files; pos; ++pos) names.push_back(AnsiFromUtf8String(files[pos]->get_save_name()));
    return names;
}

// The components with the names the library saves them under, duplicates
// renamed as it renames them. Its new names may meet another component's
// name; two that meet raise ComponentsOnOneFile: in a bundle two equal names
// (a reader refuses such a directory), as files two names equal but for
// letter case, since where the copy goes need not tell case apart.
DJVU::GPList<DjVmDir::File> DistinctlyNamedComponents(DjVmDir& dir, bool bundled) {
    const std::vector<std::string> documentNames = SavedNames(dir);
    DJVU::GPList<DjVmDir::File> components = dir.resolve_duplicates(bundled);
    std::vector<std::string> names;
    std::map<std::string, size_t> met;
    for (DJVU::GPosition pos = components; pos; ++pos) {
        const std::string name = AnsiFromUtf8String(components[pos]->get_save_name());
        const auto [other, isNew] = met.emplace(bundled ? name : CaseFoldedName(name), names.size());
        if (!isNew)
            throw ComponentsOnOneFile{documentNames[other->second], documentNames[names.size()], names[other->second],
                                      name};
        names.push_back(name);
    }
    return components;
}

DjVmDir::File::FILE_TYPE TypeOf(const DjVmDir::File& file) {
    if (file.is_page()) return DjVmDir::File::PAGE;
    if (file.is_thumbnails()) return DjVmDir::File::THUMBNAILS;
    if (file.is_shared_anno()) return DjVmDir::File::SHARED_ANNO;
    return DjVmDir::File::INCLUDE;
}

// The index of an indirect copy, each component known by the name of its
// file. Not the library's own index: it keeps the flag of a component that
// has a name of its own besides its id but leaves the name out, and then no
// reader can decode the directory.
std::string IndexBytes(const DJVU::GPList<DjVmDir::File>& components, const std::vector<PlannedFile>& files,
                       const GP<DJVU::DjVmNav>& outline) {
    const GP<DjVmDir> dir = DjVmDir::create();
    size_t i = 0;
    for (DJVU::GPosition pos = components; pos; ++pos, ++i) {
        const DjVmDir::File& component = *components[pos];
        const GUTF8String name = component.get_save_name();
        // A title that only repeats the id is none, as the library writes it.
        const GUTF8String title = component.get_title() == component.get_load_name() ? GUTF8String() : component.get_title();
        const GP<DjVmDir::File> entry = DjVmDir::File::create(name, name, title, TypeOf(component));
        if (entry->get_load_name() != name) throw std::runtime_error("a component's file name cannot be kept in the index");
        entry->size = static_cast<int>(files[i].bytes.size());
        dir->insert_file(entry);
    }
    const GP<ByteStream> out = ByteStream::create();
    {
        const GP<IFFByteStream> iff = IFFByteStream::create(out);
        iff->put_chunk("FORM:DJVM", 1);
        iff->put_chunk("DIRM");
        dir->encode(iff->get_bytestream(), false, false);
        iff->close_chunk();
        if (outline) {
            iff->put_chunk("NAVM");
            outline->encode(iff->get_bytestream());
            iff->close_chunk();
        }
        iff->close_chunk();
    }
    return BytesOf(*out);
}

}  // namespace

std::vector<PlannedFile> BundledCopyFiles(DJVU::DjVuDocEditor& editor, const std::string& destination) {
    // The library renames duplicates as it writes the bundle, on a directory of its own: the same on another one.
    DistinctlyNamedComponents(*editor.get_djvm_doc()->get_djvm_dir(), true);
    const GP<ByteStream> bundle = ByteStream::create();
    // A document of one page keeps its outline only in the multi-page form.
    editor.write(bundle, true);
    return {PlannedFile{destination, BytesOf(*bundle), true}};
}

std::vector<PlannedFile> IndirectCopyFiles(DJVU::DjVuDocEditor& editor, const std::string& destination) {
    const GP<DJVU::DjVmDoc> document = editor.get_djvm_doc();
    const GP<DjVmDir> dir = document->get_djvm_dir();
    // The pages go beside the index, where a link at the destination points.
    const std::filesystem::path folder =
        std::filesystem::path(FileBehindLinks(destination).value_or(destination)).parent_path();
    const std::string folderName = folder.empty() ? std::string(".") : folder.string();
    std::vector<PlannedFile> files;
    const DJVU::GPList<DjVmDir::File> components = DistinctlyNamedComponents(*dir, false);
    const SavedNamesById savedNames(*dir);
    for (DJVU::GPosition pos = components; pos; ++pos) {
        const DjVmDir::File& component = *components[pos];
        const std::string name = AnsiFromUtf8String(component.get_save_name());
        if (!IsPlainFileName(name)) throw UnsafeComponentName{name};
        if (const int error = NameRefusedByFolder(folderName, name)) throw ComponentNameRefused{name, folderName, error};
        files.push_back(PlannedFile{(folder / name).string(),
                                    ComponentBytes(document->get_data(component.get_load_name()), savedNames)});
    }
    files.push_back(PlannedFile{destination, IndexBytes(components, files, editor.get_djvm_nav()), true});
    return files;
}
