#pragma once
// Hands a web address to the desktop's URL handler, which starts the user's
// browser. Tests install their own handler to see what would be opened.

#include <QUrl>

#include <functional>

namespace platform {

// False when the handler could not start anything for the address.
bool OpenUrl(const QUrl& url);

// An empty function restores the desktop's handler.
void SetUrlHandlerForTesting(std::function<bool(const QUrl&)> handler);

}  // namespace platform
