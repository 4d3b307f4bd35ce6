#include "app/FlipErrorSink.h"

#include "pageturn/FlipMessages.h"
#include "platform/Dialogs.h"

namespace {

// The generator's boxes have no owner window.
void ShowFlipBox(const char* text, const char* caption) {
    platform::ShowMessage(text, caption, platform::MessageButtons::Ok, nullptr);
}

}  // namespace

void InstallFlipErrorSink() { SetFlipMessageSink(&ShowFlipBox); }
