#pragma once
// The file of a component that a document reads from a file of its own (an
// indirect document's components, the files that a page of its own
// includes), opened and read by the guard alone. The check reads it, and the
// library is given its bytes each time it is to read it, never its name: the
// library opens a name as it finds it and blocks for good when that is a
// pipe or a device (also one put in the file's place after the check), and
// its pools of files share one list of open files whose locks its threads
// take in both orders (DataPool::OpenFiles, past its limit of open files).

#include <GSmartPointer.h>

#include <memory>

#include "djvuguard/FileBytes.h"

namespace DJVU {
class ByteStream;
class DataPool;
class GURL;
}  // namespace DJVU

class ComponentFile {
public:
    enum class Kind {
        Missing,  // no file of that name: the library cannot open it either
        Refused,  // not beside the document, standard input, not a regular file, or outside the envelope
        Regular,
    };

    // The file of the component at `url` of the document at `documentUrl`.
    static Kind Open(const DJVU::GURL& url, const DJVU::GURL& documentUrl, std::unique_ptr<ComponentFile>* file);

    // Its bytes as the library's pool of the whole file reads them: at the
    // same offsets, and ending at its size when it was opened.
    GP<DJVU::ByteStream> Stream() const;
    // Its bytes read whole, in a pool of the library's that reads as the
    // library's pool of the whole file reads: the library is given these.
    GP<DJVU::DataPool> Pool() const;

private:
    explicit ComponentFile(std::unique_ptr<FileBytes> file) : m_file(std::move(file)) {}

    std::shared_ptr<const FileBytes> m_file;
};

// A name the library reads from standard input rather than from a file:
// its file pool and its file stream both take "-" so, also spelled %2D.
bool ReadsStandardInput(const DJVU::GURL& url);
