#include "djvuguard/DocumentFiles.h"

#include <ByteStream.h>
#include <DataPool.h>
#include <DjVmDir.h>
#include <DjVuDocument.h>
#include <GException.h>
#include <GString.h>
#include <GURL.h>
#include <IFFByteStream.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "djvuguard/ChunksInside.h"
#include "djvuguard/ComponentFile.h"
#include "djvuguard/FileBytes.h"
#include "djvuguard/GuardedDocument.h"
#include "djvuguard/IncludeGraph.h"
#include "djvuguard/OutlineChunk.h"
#include "djvuguard/PageLayers.h"
#include "djvuguard/PositionedStream.h"
#include "djvuguard/StoppableFiles.h"

using DJVU::GURL;
using DJVU::GUTF8String;

namespace {

// Where the library takes a component's bytes from: its own data pool for
// it, made as it makes it, or the file of its own that the check reads for
// it; the stream of those bytes.
struct Source {
    enum class Kind {
        Nothing,  // the library finds no bytes for it and reads none
        Bytes,    // the component's bytes as the library reads them
        Refuse,   // something the check cannot answer for
    };
    Kind kind = Kind::Nothing;
    GP<DJVU::ByteStream> bytes;

    static Source Refused() { return Source{Kind::Refuse, nullptr}; }
    static Source Of(const GP<DJVU::DataPool>& pool) {
        return pool ? Source{Kind::Bytes, pool->get_stream()} : Source{};
    }
};

// A component read from a file of its own, which the library is given as the check reads it.
Source FileOfUrl(const GURL& url, const GURL& documentUrl) {
    if (!url.is_local_file_url()) return Source{};
    std::unique_ptr<ComponentFile> file;
    switch (ComponentFile::Open(url, documentUrl, &file)) {
    case ComponentFile::Kind::Missing:
        return Source{};
    case ComponentFile::Kind::Refused:
        return Source::Refused();
    case ComponentFile::Kind::Regular:
        break;
    }
    return Source{Source::Kind::Bytes, file->Stream()};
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
    FilesBeside(const GURL& documentUrl, const GP<DJVU::DataPool>& main) : m_url(documentUrl), m_main(main) {}
    GURL UrlOfName(const GUTF8String& name) const override {
        const GURL url = GURL::UTF8(name, m_url.base());
        return url.fname() == "-" ? GURL() : url;
    }
    Source SourceOf(const GURL& url) const override {
        return url == m_url ? Source::Of(m_main) : FileOfUrl(url, m_url);
    }

private:
    GURL m_url;
    GP<DJVU::DataPool> m_main;
};

// The document as the library opened it: its directory and lookups, and
// the pool it makes for each URL (as its own request for a component's data).
class LibraryDocument : public Answers {
public:
    LibraryDocument(const DJVU::DjVuDocument& document, const GP<DJVU::DataPool>& main)
        : m_document(document), m_url(document.get_init_url()), m_directory(DirectoryOf(document)), m_main(main) {}
    GURL UrlOfName(const GUTF8String& name) const override {
        try {
            return m_document.id_to_url(name);
        } catch (const DJVU::GException&) {
            return GURL();
        }
    }
    Source SourceOf(const GURL& url) const override {
        if (url == m_url) return Source::Of(m_main);
        switch (m_document.get_doc_type()) {
        case DJVU::DjVuDocument::BUNDLED: {
            if (!m_directory || url.base() != m_url) return Source{};
            const GP<DJVU::DjVmDir::File> file = m_directory->id_to_file(url.fname());
            if (!file || !m_main) return Source{};
            // The part of the document's file at the directory's offset and
            // size, clamped (or, for a size of 0, not) as the library's pool clamps it.
            try {
                return Source::Of(DJVU::DataPool::create(m_main, file->offset, file->size));
            } catch (const DJVU::GException&) {
                return Source{};
            }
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
    GP<DJVU::DataPool> m_main;
};

// A component's stream read ahead in windows, counting what the check reads
// through it: a walk over a component's chunks asks for a few bytes at many
// nearby offsets, and the library's pool of a part opens its file anew for
// each read.
class WindowedStream : public PositionedStream {
public:
    WindowedStream(const GP<DJVU::ByteStream>& stream, uint64_t* count) : m_stream(stream), m_count(count) {}
    size_t read(void* buffer, size_t size) override {
        if (m_where < m_windowStart || m_where >= m_windowStart + static_cast<long>(m_window.size())) {
            m_window.resize(kWindowBytes);
            m_stream->seek(m_where, SEEK_SET);
            m_window.resize(m_stream->readall(&m_window[0], kWindowBytes));
            m_windowStart = m_where;
            *m_count += m_window.size();
            if (m_window.empty()) return 0;
        }
        const size_t length = std::min(size, static_cast<size_t>(m_windowStart + m_window.size() - m_where));
        std::memcpy(buffer, m_window.data() + (m_where - m_windowStart), length);
        m_where += length;
        return length;
    }
    long size() const override { return m_stream->size(); }

private:
    static constexpr size_t kWindowBytes = 4096;
    GP<DJVU::ByteStream> m_stream;
    uint64_t* m_count;
    std::string m_window;
    long m_windowStart = 0;
};

std::string KeyOf(const GURL& url) { return static_cast<const char*>(url.get_string()); }

}  // namespace

// The components reached so far and what they include, across every page
// checked: a component checked for one page is not read again for the next.
class DocumentCheck::Walk {
public:
    Walk(const GURL& url, bool mainIsThere) : m_url(url) {
        if (!mainIsThere) return;
        try {
            m_main = DJVU::DataPool::create(url);
        } catch (const DJVU::GException&) {
        }
    }

    const GURL& Url() const { return m_url; }
    const GP<DJVU::DataPool>& MainPool() const { return m_main; }

    // The document's own file, which the library's pool of it (and the
    // check's) opens again by its name for a page's reads: still a regular
    // file, or gone, which that open refuses without waiting.
    bool MainFileIsStillAFile() const {
        if (!m_url.is_local_file_url()) return true;
        std::unique_ptr<FileBytes> file;
        return FileBytes::Open(static_cast<const char*>(m_url.NativeFilename()), &file) != FileBytes::Kind::NotRegular;
    }
    GP<DJVU::ByteStream> MainStream() { return Stream(m_main); }

    // Every component reached from the one at `start`, as the library
    // reads them, inside the envelope and in no circle. Components are told
    // apart by URL, as the library tells its files apart.
    bool Safe(const GURL& start, const Answers& answers) {
        if (!m_main || start.is_empty()) return false;
        const std::string startKey = KeyOf(start);
        m_urls.emplace(startKey, start);
        const IncludeGraph::Verdict verdict =
            m_graph.Check(startKey, [&](const std::string& key) { return Includes(m_urls.at(key), answers); });
        return verdict == IncludeGraph::Verdict::Inside && LayersPass(startKey);
    }

    std::shared_ptr<const StoppableFiles> Stoppable() const { return m_stoppable; }

    uint64_t BytesRead() const { return m_bytesRead; }

    // The first chunk of the document's own file and the one after its
    // header; empty when there is none.
    GUTF8String FirstChunk(GUTF8String* second) {
        *second = GUTF8String();
        if (!m_main) return GUTF8String();
        try {
            const GP<DJVU::IFFByteStream> iff = DJVU::IFFByteStream::create(Stream(m_main));
            GUTF8String first;
            if (!iff->get_chunk(first)) return GUTF8String();
            if (!iff->get_chunk(*second)) *second = GUTF8String();
            return first;
        } catch (const DJVU::GException&) {
            return GUTF8String();
        }
    }

    // Whether the directory, the chunk after the header of the document's
    // own file, is inside the envelope.
    bool DirectoryIsInside() {
        if (!m_main) return false;
        try {
            const GP<DJVU::IFFByteStream> iff = DJVU::IFFByteStream::create(Stream(m_main));
            GUTF8String id;
            if (!iff->get_chunk(id) || !iff->get_chunk(id)) return true;
            return ::DirectoryIsInside(iff->get_bytestream());
        } catch (const DJVU::GException&) {
            return true;
        }
    }

private:
    // Whether the layers reached from the page at `key` fit it; if so, what
    // of its reach decodes without libjpeg is noted as stoppable.
    bool LayersPass(const std::string& key) {
        if (!m_layers.LayersFitPage(key)) return false;
        for (const std::string& reached : m_layers.Reach(key))
            if (!m_layers.ReachesJpeg(reached)) m_stoppable->Add(m_urls.at(reached));
        return true;
    }

    GP<DJVU::ByteStream> Stream(const GP<DJVU::DataPool>& pool) { return Windowed(pool->get_stream()); }
    GP<DJVU::ByteStream> Windowed(const GP<DJVU::ByteStream>& bytes) { return new WindowedStream(bytes, &m_bytesRead); }

    // The components that the one at `url` includes, one for each of its
    // include chunks that the library follows; none when it cannot be
    // answered for or is outside the envelope. Every include chunk of its
    // form counts, also those after one the library fails to follow.
    std::optional<std::vector<std::string>> Includes(const GURL& url, const Answers& answers) {
        const Source source = answers.SourceOf(url);
        switch (source.kind) {
        case Source::Kind::Nothing:
            return std::vector<std::string>();
        case Source::Kind::Refuse:
            return std::nullopt;
        case Source::Kind::Bytes:
            break;
        }
        ComponentPictures pictures;
        const std::optional<std::vector<GUTF8String>> names = IncludedNamesInside(Windowed(source.bytes), &pictures);
        if (!names) return std::nullopt;
        std::vector<std::string> included;
        for (const GUTF8String& name : *names) {
            const GURL target = answers.UrlOfName(name);
            if (target.is_empty()) continue;
            included.push_back(KeyOf(target));
            m_urls.emplace(included.back(), target);
        }
        m_layers.Add(KeyOf(url), pictures, included);
        return included;
    }

    const GURL m_url;
    GP<DJVU::DataPool> m_main;
    IncludeGraph m_graph;
    PageLayers m_layers;
    const std::shared_ptr<StoppableFiles> m_stoppable = std::make_shared<StoppableFiles>();
    std::map<std::string, GURL> m_urls;
    uint64_t m_bytesRead = 0;
};

DocumentCheck::DocumentCheck(const GURL& url, bool mainIsThere) : m_walk(std::make_unique<Walk>(url, mainIsThere)) {}

DocumentCheck::~DocumentCheck() = default;

std::shared_ptr<DocumentCheck> DocumentCheck::BeforeOpen(const std::string& path, const GURL& url) {
    if (ReadsStandardInput(url)) return nullptr;
    std::unique_ptr<FileBytes> main;
    switch (FileBytes::Open(path, &main)) {
    case FileBytes::Kind::Missing:
        // The library refuses it; so does every page asked of the check.
        return std::shared_ptr<DocumentCheck>(new DocumentCheck(url, false));
    case FileBytes::Kind::NotRegular:
        return nullptr;
    case FileBytes::Kind::Regular:
        break;
    }
    std::shared_ptr<DocumentCheck> check(new DocumentCheck(url, true));
    Walk& walk = *check->m_walk;
    GUTF8String second;
    const GUTF8String first = walk.FirstChunk(&second);
    if (first == "FORM:DJVM") {
        // The library's open reads the directory and the outline of a
        // bundle or an index, the outline whole; that of the oldest kind
        // opens its first page.
        if (second == "DIR0") return nullptr;
        if (second == "DIRM" && !walk.DirectoryIsInside()) return nullptr;
        return outline_chunk::DocumentOutlineFits(walk.MainStream()) ? check : nullptr;
    }
    // The library's open of anything else reads the file as a page and what it includes.
    if (first.length() && !walk.Safe(url, FilesBeside(url, walk.MainPool()))) return nullptr;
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
        return walk.MainFileIsStillAFile() &&
               walk.Safe(document.page_to_url(pageIndex), LibraryDocument(document, walk.MainPool()));
    });
}

bool DocumentCheck::EveryComponentIsSafe(const DJVU::DjVuDocument& document) {
    return Decided([&](Walk& walk) {
        if (!walk.MainFileIsStillAFile()) return false;
        const LibraryDocument answers(document, walk.MainPool());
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

bool DocumentCheck::WholeDocumentIsSafe(const std::string& path, const GURL& url, int* pages) {
    *pages = -1;
    const std::shared_ptr<DocumentCheck> check = BeforeOpen(path, url);
    if (!check) return false;
    // What the library cannot open at all, it refuses before it reads a component.
    GP<DJVU::DjVuDocument> document;
    try {
        document = GuardedDocument::CreateWait(check, nullptr);
    } catch (const DJVU::GException&) {
        return true;
    }
    if (!document || !document->is_init_ok()) return true;
    *pages = document->get_pages_num();
    return check->EveryComponentIsSafe(*document);
}

std::shared_ptr<const StoppableFiles> DocumentCheck::Stoppable() const { return m_walk->Stoppable(); }

uint64_t DocumentCheck::BytesRead() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_walk->BytesRead();
}

const GURL& DocumentCheck::DocumentUrl() const { return m_walk->Url(); }

GP<DJVU::DataPool> DocumentCheck::ComponentBytesForLibrary(const GURL& url) {
    std::unique_ptr<ComponentFile> file;
    switch (ComponentFile::Open(url, DocumentUrl(), &file)) {
    case ComponentFile::Kind::Missing:
        // As the library's own pool of a file that it cannot open.
        G_THROW(ERR_MSG("DjVuFile.no_data") "\t" + url.get_string());
    case ComponentFile::Kind::Refused: {
        m_refused = true;
        // No bytes: the page that reads it fails.
        const GP<DJVU::DataPool> nothing = DJVU::DataPool::create();
        nothing->set_eof();
        return nothing;
    }
    case ComponentFile::Kind::Regular:
        break;
    }
    return file->Pool();
}
