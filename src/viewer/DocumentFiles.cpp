#include "viewer/DocumentFiles.h"

#include <ByteStream.h>
#include <DjVmDir.h>
#include <DjVuDocument.h>
#include <GException.h>
#include <GString.h>
#include <GURL.h>
#include <IFFByteStream.h>

#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <vector>

#include "viewer/FileBytes.h"
#include "viewer/OutlineChunk.h"

using DJVU::GURL;
using DJVU::GUTF8String;

namespace {

// The library reads an include chunk's text whole and then strips it in
// steps that each copy it; no name is anywhere near this long.
constexpr int kMaxIncludeBytes = 16 * 1024;

// Where the library takes a component's bytes from.
struct Source {
    enum class Kind {
        Nothing,   // the library finds no bytes for it and reads none
        MainPart,  // a part of the document's own file
        File,      // a file of its own
        Refuse,    // something the check cannot answer for
    };
    Kind kind = Kind::Nothing;
    uint64_t offset = 0;
    uint64_t size = 0;
    std::string path;

    static Source Refused() { return Source{Kind::Refuse, 0, 0, std::string()}; }
    static Source Part(uint64_t offset, uint64_t size) { return Source{Kind::MainPart, offset, size, std::string()}; }
};

// A component read from a file of its own: the library opens the file that
// the URL names, which the check reads only beside the document.
Source FileOfUrl(const GURL& url, const GURL& documentUrl) {
    if (!url.is_local_file_url()) return Source{};
    if (url.base() != documentUrl.base()) return Source::Refused();
    return Source{Source::Kind::File, 0, 0, static_cast<const char*>(url.NativeFilename())};
}

// The library's answers for the components of one document: the URL a
// name found in an include chunk stands for, and the bytes behind a URL.
class Answers {
public:
    virtual ~Answers() = default;
    // Empty when the library finds no component of that name.
    virtual GURL UrlOfName(const GUTF8String& name) const = 0;
    virtual Source SourceOf(const GURL& url) const = 0;
};

// A document of one page before the library has opened it: what it
// includes are files beside it, as the library's document of that kind
// names them.
class FilesBeside : public Answers {
public:
    FilesBeside(const GURL& documentUrl, uint64_t size) : m_url(documentUrl), m_size(size) {}
    GURL UrlOfName(const GUTF8String& name) const override {
        const GURL url = GURL::UTF8(name, m_url.base());
        return url.fname() == "-" ? GURL() : url;
    }
    Source SourceOf(const GURL& url) const override {
        return url == m_url ? Source::Part(0, m_size) : FileOfUrl(url, m_url);
    }

private:
    GURL m_url;
    uint64_t m_size;
};

// The document as the library opened it: its directory and lookups, and
// the bytes it asks for each URL (as its own request for a component's data).
class LibraryDocument : public Answers {
public:
    LibraryDocument(const DJVU::DjVuDocument& document, uint64_t size)
        : m_document(document), m_url(document.get_init_url()), m_directory(DirectoryOf(document)), m_size(size) {}
    GURL UrlOfName(const GUTF8String& name) const override {
        try {
            return m_document.id_to_url(name);
        } catch (const DJVU::GException&) {
            return GURL();
        }
    }
    Source SourceOf(const GURL& url) const override {
        if (url == m_url) return Source::Part(0, m_size);
        switch (m_document.get_doc_type()) {
        case DJVU::DjVuDocument::BUNDLED: {
            if (!m_directory || url.base() != m_url) return Source{};
            const GP<DJVU::DjVmDir::File> file = m_directory->id_to_file(url.fname());
            if (!file) return Source{};
            return Source::Part(static_cast<uint64_t>(file->offset), static_cast<uint64_t>(file->size));
        }
        case DJVU::DjVuDocument::INDIRECT:
            if (!m_directory || !m_directory->id_to_file(url.fname())) return Source{};
            return FileOfUrl(url, m_url);
        case DJVU::DjVuDocument::SINGLE_PAGE:
        case DJVU::DjVuDocument::OLD_INDEXED:
            return FileOfUrl(url, m_url);
        default:
            return Source::Refused();
        }
    }

private:
    // The library keeps a directory only for bundles and indexes, and throws when asked for another's.
    static GP<DJVU::DjVmDir> DirectoryOf(const DJVU::DjVuDocument& document) {
        const int type = document.get_doc_type();
        return type == DJVU::DjVuDocument::BUNDLED || type == DJVU::DjVuDocument::INDIRECT ? document.get_djvm_dir()
                                                                                           : nullptr;
    }

    const DJVU::DjVuDocument& m_document;
    GURL m_url;
    GP<DJVU::DjVmDir> m_directory;
    uint64_t m_size;
};

// An include chunk's text as the library makes it a name: read whole in
// pieces, then the line feeds at both ends stripped, one by one.
GUTF8String IncludedName(DJVU::ByteStream& chunk) {
    GUTF8String text;
    char buffer[1024];
    int length;
    while ((length = static_cast<int>(chunk.read(buffer, sizeof buffer)))) text += GUTF8String(buffer, length);
    while (text.length() && text[0] == '\n') text = text.substr(1, static_cast<unsigned int>(-1));
    while (text.length() > 0 && text[static_cast<int>(text.length()) - 1] == '\n') text.setat(text.length() - 1, 0);
    return text;
}

// A name the library refuses to look up.
bool IsMalformedName(const GUTF8String& name) {
    return std::strchr(name, '/') || std::strchr(name, '\\') || std::strchr(name, ':');
}

}  // namespace

// The components reached so far and whether a circle goes through them,
// across every page checked: a component checked for one page is not read
// again for the next.
class DocumentCheck::Walk {
public:
    explicit Walk(std::unique_ptr<FileBytes> main) : m_main(std::move(main)) {}

    uint64_t MainSize() const { return m_main ? m_main->Size() : 0; }
    GP<DJVU::ByteStream> MainStream() const { return StreamOfPart(*m_main, 0, m_main->Size()); }

    // Depth first from the component at `start`, with a stack of its own: a
    // chain of includes as long as the directory allows needs no deeper
    // recursion. Components are told apart by URL, as the library tells its
    // files apart.
    bool Safe(const GURL& start, const Answers& answers) {
        if (!m_main || start.is_empty()) return false;
        struct Step {
            std::string key;
            std::vector<GURL> next;
            size_t done = 0;
        };
        std::vector<Step> path;
        auto enter = [&](const GURL& url) {
            const std::string key = static_cast<const char*>(url.get_string());
            m_states[key] = State::Open;
            std::optional<std::vector<GURL>> next = Includes(url, answers);
            if (!next) return false;
            path.push_back(Step{key, std::move(*next)});
            return true;
        };
        if (Known(start)) return true;
        if (!enter(start)) return false;
        while (!path.empty()) {
            Step& step = path.back();
            if (step.done == step.next.size()) {
                m_states[step.key] = State::Done;
                path.pop_back();
                continue;
            }
            const GURL next = step.next[step.done++];
            const auto seen = m_states.find(static_cast<const char*>(next.get_string()));
            if (seen != m_states.end()) {
                if (seen->second == State::Open) return false;
                continue;
            }
            if (!enter(next)) return false;
        }
        return true;
    }

    uint64_t BytesRead() const {
        uint64_t bytes = m_main ? m_main->BytesRead() : 0;
        for (const auto& file : m_files)
            if (file.second) bytes += file.second->BytesRead();
        return bytes;
    }

    // The first chunk of the document's own file; empty when there is none.
    GUTF8String FirstChunk(GUTF8String* second) {
        try {
            const GP<DJVU::IFFByteStream> iff = DJVU::IFFByteStream::create(StreamOfPart(*m_main, 0, m_main->Size()));
            GUTF8String first;
            if (!iff->get_chunk(first)) return GUTF8String();
            if (!iff->get_chunk(*second)) *second = GUTF8String();
            return first;
        } catch (const DJVU::GException&) {
            return GUTF8String();
        }
    }

private:
    enum class State { Open, Done };

    bool Known(const GURL& url) const {
        const auto seen = m_states.find(static_cast<const char*>(url.get_string()));
        return seen != m_states.end() && seen->second == State::Done;
    }

    // The components that the one at `url` includes, in the order of its
    // chunks; none when it cannot be answered for. Every include chunk of
    // its form counts, also those after one the library fails to follow.
    std::optional<std::vector<GURL>> Includes(const GURL& url, const Answers& answers) {
        const Source source = answers.SourceOf(url);
        const FileBytes* file = nullptr;
        switch (source.kind) {
        case Source::Kind::Nothing:
            return std::vector<GURL>();
        case Source::Kind::Refuse:
            return std::nullopt;
        case Source::Kind::MainPart:
            file = m_main.get();
            break;
        case Source::Kind::File: {
            std::optional<const FileBytes*> opened = Opened(source.path);
            if (!opened) return std::nullopt;
            if (!*opened) return std::vector<GURL>();
            file = *opened;
            break;
        }
        }
        const uint64_t size = source.kind == Source::Kind::File ? file->Size() : source.size;
        std::vector<GURL> included;
        try {
            const GP<DJVU::IFFByteStream> iff = DJVU::IFFByteStream::create(StreamOfPart(*file, source.offset, size));
            GUTF8String id;
            if (!iff->get_chunk(id)) return included;
            // The library's readers stop at a chunk of no bytes, as at the end.
            while (const int chunkSize = iff->get_chunk(id)) {
                if (id == "INCL") {
                    if (chunkSize > kMaxIncludeBytes) return std::nullopt;
                    const GUTF8String name = IncludedName(*iff->get_bytestream());
                    if (name.length() > 0 && !IsMalformedName(name)) {
                        const GURL target = answers.UrlOfName(name);
                        if (!target.is_empty()) included.push_back(target);
                    }
                }
                iff->seek_close_chunk();
            }
        } catch (const DJVU::GException&) {
            // The library's reader stops there too, at a chunk it cannot read.
        }
        return included;
    }

    // The regular file at `path`, opened once; null when there is none
    // (the library cannot read it either), nothing when it is not a regular file.
    std::optional<const FileBytes*> Opened(const std::string& path) {
        const auto known = m_files.find(path);
        if (known != m_files.end()) return known->second.get();
        std::unique_ptr<FileBytes> file;
        switch (FileBytes::Open(path, &file)) {
        case FileBytes::Kind::NotRegular:
            return std::nullopt;
        case FileBytes::Kind::Missing:
        case FileBytes::Kind::Regular:
            break;
        }
        const FileBytes* opened = file.get();
        m_files.emplace(path, std::move(file));
        return opened;
    }

    std::unique_ptr<FileBytes> m_main;
    std::map<std::string, std::unique_ptr<FileBytes>> m_files;
    std::map<std::string, State> m_states;
};

DocumentCheck::DocumentCheck(std::unique_ptr<FileBytes> main) : m_walk(std::make_unique<Walk>(std::move(main))) {}

DocumentCheck::~DocumentCheck() = default;

std::shared_ptr<DocumentCheck> DocumentCheck::BeforeOpen(const std::string& path, const GURL& url) {
    std::unique_ptr<FileBytes> main;
    switch (FileBytes::Open(path, &main)) {
    case FileBytes::Kind::Missing:
        // The library refuses it; so does every page asked of the check.
        return std::shared_ptr<DocumentCheck>(new DocumentCheck(nullptr));
    case FileBytes::Kind::NotRegular:
        return nullptr;
    case FileBytes::Kind::Regular:
        break;
    }
    std::shared_ptr<DocumentCheck> check(new DocumentCheck(std::move(main)));
    Walk& walk = *check->m_walk;
    GUTF8String second;
    const GUTF8String first = walk.FirstChunk(&second);
    if (first == "FORM:DJVM") {
        // The library's open reads the directory and the outline of a
        // bundle or an index, the outline whole; that of the oldest kind
        // opens its first page.
        if (second == "DIR0") return nullptr;
        return outline_chunk::DocumentOutlineFits(walk.MainStream()) ? check : nullptr;
    }
    // The library's open of anything else reads the file as a page and what it includes.
    if (first.length() && !walk.Safe(url, FilesBeside(url, walk.MainSize()))) return nullptr;
    return check;
}

template <typename Decide>
bool DocumentCheck::Decided(Decide decide) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_refused) return false;
    bool safe = false;
    try {
        safe = decide(*m_walk);
    } catch (const DJVU::GException&) {
    } catch (const std::exception&) {
    }
    if (!safe) m_refused = true;
    return safe;
}

bool DocumentCheck::PageIsSafe(const DJVU::DjVuDocument& document, int pageIndex) {
    return Decided([&](Walk& walk) {
        return walk.Safe(document.page_to_url(pageIndex), LibraryDocument(document, walk.MainSize()));
    });
}

bool DocumentCheck::EveryComponentIsSafe(const DJVU::DjVuDocument& document) {
    return Decided([&](Walk& walk) {
        const LibraryDocument answers(document, walk.MainSize());
        for (int page = 0; page < document.get_pages_num(); ++page)
            if (!walk.Safe(document.page_to_url(page), answers)) return false;
        const int type = document.get_doc_type();
        if (type != DJVU::DjVuDocument::BUNDLED && type != DJVU::DjVuDocument::INDIRECT) return true;
        // Components that no page includes are copied too: shared annotations, thumbnails.
        DJVU::GPList<DJVU::DjVmDir::File> files = document.get_djvm_dir()->get_files_list();
        for (DJVU::GPosition pos = files; pos; ++pos)
            if (!walk.Safe(document.id_to_url(files[pos]->get_load_name()), answers)) return false;
        return true;
    });
}

bool DocumentCheck::WholeDocumentIsSafe(const std::string& path, const GURL& url) {
    const std::shared_ptr<DocumentCheck> check = BeforeOpen(path, url);
    if (!check) return false;
    // What the library cannot open at all, it refuses before it reads a component.
    GP<DJVU::DjVuDocument> document;
    try {
        document = DJVU::DjVuDocument::create_wait(url);
    } catch (const DJVU::GException&) {
        return true;
    }
    if (!document || !document->is_init_ok()) return true;
    return check->EveryComponentIsSafe(*document);
}

uint64_t DocumentCheck::BytesRead() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_walk->BytesRead();
}
