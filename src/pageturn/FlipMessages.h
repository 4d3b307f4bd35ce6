#pragma once
// Messages of the page-curl generator: a box with the caption "error" and no
// owner window. The generator is built before the application exists, so
// what it says then is held until a sink that can show a box is installed.

#include <string>
#include <vector>

using FlipMessageSink = void (*)(const char* text, const char* caption);

extern const char* const kFlipErrorCaption;  // "error"

// Hands the text to the sink, or holds it while there is none. Any thread.
void ShowFlipError(const char* text);

// Installs the sink that shows the boxes (null: hold again) and at once
// passes it, oldest first, every message held until now.
void SetFlipMessageSink(FlipMessageSink sink);

// The held messages, oldest first, which are no longer held afterwards.
std::vector<std::string> TakeHeldFlipMessages();
