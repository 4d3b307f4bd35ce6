/*
 * Routes the generator's error texts to one installable sink, and keeps them in a mutex-guarded
 * list while no sink is set. The store is a function-local static, so it exists from the first
 * call on. Sinks are always invoked after the lock is released.
 */
#include "pageturn/FlipMessages.h"

#include <mutex>

const char* const kFlipErrorCaption = "error";

namespace {
// Built on first use: the generator may speak during static initialisation.
struct MessageStore {
    std::mutex lock;
    FlipMessageSink sink = nullptr;
    std::vector<std::string> held;
};

MessageStore& Store() {
    static MessageStore store;
    return store;
}
}  // namespace

void ShowFlipError(const char* text) {
    MessageStore& store = Store();
    FlipMessageSink sink;
    {
        std::lock_guard<std::mutex> guard(store.lock);
        sink = store.sink;
        if (!sink) {
            store.held.emplace_back(text ? text : "");
            return;
        }
    }
    // Called outside the lock, so a sink that reports an error itself cannot deadlock on the
    // non-recursive mutex; a null text reaches it, or the list, as an empty string.
    sink(text ? text : "", kFlipErrorCaption);
}

void SetFlipMessageSink(FlipMessageSink sink) {
    std::vector<std::string> pending;
    {
        std::lock_guard<std::mutex> guard(Store().lock);
        Store().sink = sink;
        // Held texts move out only when a real sink arrives; installing null keeps them held.
        if (sink) pending.swap(Store().held);
    }
    for (const std::string& text : pending) sink(text.c_str(), kFlipErrorCaption);
}

std::vector<std::string> TakeHeldFlipMessages() {
    std::vector<std::string> pending;
    std::lock_guard<std::mutex> guard(Store().lock);
    pending.swap(Store().held);
    return pending;
}
