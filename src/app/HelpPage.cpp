/*
 * Tries the help page's path above and then beside the program's folder, keeps the first that
 * exists, and returns it as a fully encoded file URL.
 */
#include "app/HelpPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/UiText.h"

namespace {

const char kHelpPagePath[] = "share/quillfern/help/quillfern-help.html";

}  // namespace

std::string ShippedHelpPageAddress() {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString installed = programFolder.absoluteFilePath(QStringLiteral("../") + kHelpPagePath);
    const QString inBuildTree = programFolder.absoluteFilePath(QString::fromLatin1(kHelpPagePath));
    QString page = installed;
    for (const QString& candidate : {installed, inBuildTree}) {
        if (QFileInfo::exists(candidate)) {
            page = candidate;
            break;
        }
    }
    // cleanPath folds the "../": /opt/q/bin/../share becomes /opt/q/share.
    return ToUi(QUrl::fromLocalFile(QDir::cleanPath(page)).toString(QUrl::FullyEncoded));
}
