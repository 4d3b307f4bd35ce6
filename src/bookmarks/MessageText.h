#pragma once
// printf-style formatting of message texts into a string of any length.

#include <string>

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
