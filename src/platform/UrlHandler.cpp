/*
 * Opens a URL through a handler that tests install, or through QDesktopServices when no handler is
 * set. A mutex guards the stored handler.
 */
#include "platform/UrlHandler.h"

#include <QDesktopServices>

#include <mutex>

namespace platform {

namespace {
std::mutex g_mutex;
std::function<bool(const QUrl&)> g_handler;
}  // namespace

bool OpenUrl(const QUrl& url) {
    std::function<bool(const QUrl&)> handler;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // The handler is copied under the lock and called outside it, so a handler may call
        // SetUrlHandlerForTesting itself without deadlocking.
        handler = g_handler;
    }
    return handler ? handler(url) : QDesktopServices::openUrl(url);
}

void SetUrlHandlerForTesting(std::function<bool(const QUrl&)> handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_handler = std::move(handler);
}

}  // namespace platform
