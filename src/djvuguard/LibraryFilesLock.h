#pragma once
// The DjVu library shares state between all the documents of a process with
// no lock of its own: the pool of a file that two documents read, and its
// portcaster's note of the included file being resolved. Work that makes the
// library read a document's files (a page's decoding, a copy's editor being
// opened, written or let go) holds this lock, so that two documents' such
// work never runs at once. Never held across a dialog or an event loop.

#include <mutex>

std::mutex& LibraryFilesLock();
