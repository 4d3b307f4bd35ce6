#pragma once
// Opens a web address in the user's browser through the desktop's URL handler.

#include <QUrl>

#include <string>

// The address as a URL; an address without a scheme is taken as "https://".
// An invalid URL for an address that cannot be one.
QUrl HelpPageUrl(const std::string& address);

// Hands the address to the URL handler as a URL, never through a shell; a
// failure to start the browser is shown in a message box. Always 0.
int OpenUrlInBrowser(const char* address);
