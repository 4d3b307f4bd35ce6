#include "djvuguard/ComponentFile.h"

#include <ByteStream.h>
#include <DataPool.h>
#include <GException.h>
#include <GURL.h>

#include <algorithm>
#include <vector>

#include "djvuguard/DocumentEnvelope.h"
#include "djvuguard/PositionedStream.h"

namespace {

// A file's bytes read where they are asked for, as the library's pool of
// the file gives them to its stream.
class FileStream : public PositionedStream {
public:
    explicit FileStream(std::shared_ptr<const FileBytes> file) : m_file(std::move(file)) {}
    size_t read(void* buffer, size_t size) override {
        const size_t length = m_file->ReadAt(static_cast<uint64_t>(m_where), buffer, size);
        m_where += static_cast<long>(length);
        return length;
    }
    long size() const override { return static_cast<long>(m_file->Size()); }

private:
    std::shared_ptr<const FileBytes> m_file;
};

}  // namespace

bool ReadsStandardInput(const DJVU::GURL& url) { return url.is_local_file_url() && url.fname() == "-"; }

ComponentFile::Kind ComponentFile::Open(const DJVU::GURL& url, const DJVU::GURL& documentUrl,
                                        std::unique_ptr<ComponentFile>* file) {
    if (url.base() != documentUrl.base() || ReadsStandardInput(url)) return Kind::Refused;
    std::unique_ptr<FileBytes> bytes;
    switch (FileBytes::Open(static_cast<const char*>(url.NativeFilename()), &bytes)) {
    case FileBytes::Kind::Missing:
        return Kind::Missing;
    case FileBytes::Kind::NotRegular:
        return Kind::Refused;
    case FileBytes::Kind::Regular:
        break;
    }
    if (bytes->Size() > envelope::kMaxComponentFileBytes) return Kind::Refused;
    file->reset(new ComponentFile(std::move(bytes)));
    return Kind::Regular;
}

GP<DJVU::ByteStream> ComponentFile::Stream() const { return new FileStream(m_file); }

GP<DJVU::DataPool> ComponentFile::Pool() const {
    const GP<DJVU::DataPool> pool = DJVU::DataPool::create();
    std::vector<char> buffer(64 * 1024);
    uint64_t offset = 0;
    while (const size_t length = m_file->ReadAt(offset, buffer.data(), buffer.size())) {
        pool->add_data(buffer.data(), static_cast<int>(length));
        offset += length;
    }
    pool->set_eof();
    // Ending where the file ends, as the library's pool of the file does: a
    // pool of bytes of its own ends where the first chunk says it does.
    return DJVU::DataPool::create(pool, 0, static_cast<int>(offset));
}
