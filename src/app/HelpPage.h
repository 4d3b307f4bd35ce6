#pragma once
// The help page shipped with the program.

#include <string>

// The page's address as a file:// URL. The page lies in share/quillfern/help:
// beside the program's bin folder once installed, beside the program (or its
// tests' folder) in the build tree. When no copy is found, the installed place,
// so that a failure names where the page belongs. Needs the application object.
std::string ShippedHelpPageAddress();
