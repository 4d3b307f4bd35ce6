#include "app/BrowserLauncher.h"

#include <QRegularExpression>

#include "platform/Dialogs.h"
#include "platform/UiText.h"
#include "platform/UrlHandler.h"
#include "resources/Captions.h"

namespace {

const char kBrowserFailed[] = "The help page could not be opened in the browser:\n";

}  // namespace

QUrl HelpPageUrl(const std::string& address) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    QString text = FromUi(address).trimmed();
    if (text.isEmpty()) return QUrl();
    if (!scheme.match(text).hasMatch()) text.prepend(QStringLiteral("https://"));
    // Blanks and other characters a user types are encoded, not refused.
    return QUrl(text, QUrl::TolerantMode);
}

int OpenUrlInBrowser(const char* address) {
    // A null address counts as empty, which gives an invalid URL and so the message box.
    const std::string text = address ? address : "";
    const QUrl url = HelpPageUrl(text);
    if (!url.isValid() || !platform::OpenUrl(url))
        platform::ShowAppMessage(kBrowserFailed + text, kAppTitle, platform::MessageButtons::Ok);
    return 0;
}
