#include "app/FlipErrorSink.h"

#include "platform/Dialogs.h"

#if __has_include("pageturn/FlipMessages.h")
#include "pageturn/FlipMessages.h"

namespace {

// The generator's boxes have no owner window.
void ShowFlipBox(const char* text, const char* caption) {
    platform::ShowMessage(text, caption, platform::MessageButtons::Ok, nullptr);
}

}  // namespace

void InstallFlipErrorSink() { SetFlipMessageSink(&ShowFlipBox); }
#else
void InstallFlipErrorSink() {}
#endif
