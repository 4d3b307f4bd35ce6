// A document whose last reference goes on one thread while a worker still uses
// it: the fault the ThreadSanitizer build must report. Unordered, the worker's
// "done" is a relaxed store, which orders nothing; it only makes the
// destruction come after the use, so that the report is about that use and
// not about freed memory read later. Ordered ("ordered" as the second
// argument), it is a release store that the destroying thread acquires.

#include <DjVuDocument.h>
#include <GURL.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s document.djvu [ordered]\n", argv[0]);
        return 2;
    }
    const bool ordered = argc > 2 && std::strcmp(argv[2], "ordered") == 0;
    GP<DJVU::DjVuDocument> document = DJVU::DjVuDocument::create_wait(DJVU::GURL::Filename::UTF8(argv[1]));
    if (!document || !document->is_init_ok()) return 2;

    std::atomic<bool> used{false};
    std::atomic<bool> destroyed{false};
    DJVU::DjVuDocument* borrowed = document;
    std::thread worker([&] {
        borrowed->wait_for_complete_init();
        std::printf("%d pages\n", borrowed->get_pages_num());
        used.store(true, ordered ? std::memory_order_release : std::memory_order_relaxed);
        while (!destroyed.load(std::memory_order_relaxed)) std::this_thread::yield();
    });
    while (!used.load(ordered ? std::memory_order_acquire : std::memory_order_relaxed)) std::this_thread::yield();
    document = nullptr;
    destroyed.store(true, std::memory_order_relaxed);
    worker.join();
    return 0;
}
