/*
 * Keeps the program's INI profile. The constructor fixes the file's path once.
 * LoadStdProfileSettings fills the recent list, the preview page count, the help page and the last
 * folder; SaveStdProfileSettings writes back only the list and a non-zero page count;
 * RememberFolder writes its key at once. Each method opens its own QSettings on that path, so no
 * handle is held between calls.
 */
#include "app/AppProfile.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

#include "app/HelpPage.h"
#include "platform/UiText.h"
#include "resources/StringTable.h"

namespace {

// Gives File1 to File4 for numbers 1 to kRecentFiles.
QString RecentKey(int number) { return QStringLiteral("File%1").arg(number); }

const char kRecentGroup[] = "Recent File List";
const char kSettingsGroup[] = "Settings";
const char kPreviewPagesKey[] = "PreviewPages";
const char kHelpPageKey[] = "HelpPage";
const char kLastFolderKey[] = "LastFolder";

QString SettingsKey(const char* name) { return QStringLiteral("%1/%2").arg(kSettingsGroup, name); }

}  // namespace

CAppProfile::CAppProfile(const std::string& appTitle) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The file is named after the title and sits in a folder named kProfileCompany inside the
    // configuration location.
    m_path = QDir(folder).filePath(QStringLiteral("%1/%2.ini").arg(QString::fromLatin1(kProfileCompany), FromUi(appTitle)));
}

void CAppProfile::LoadStdProfileSettings() {
    QSettings settings(m_path, QSettings::IniFormat);
    m_recentFiles.clear();
    settings.beginGroup(QString::fromLatin1(kRecentGroup));
    // Empty entries are skipped, so a gap closes up: with File1 and File3 set and File2 empty, the
    // list has two entries.
    for (int i = 1; i <= kRecentFiles; ++i) {
        const QString path = settings.value(RecentKey(i)).toString();
        if (!path.isEmpty()) m_recentFiles.push_back(ToUi(path));
    }
    settings.endGroup();
    m_nPreviewPages = settings.value(SettingsKey(kPreviewPagesKey), 0).toInt();
    const QString helpPage = settings.value(SettingsKey(kHelpPageKey)).toString().trimmed();
    // A blank or all-space value falls back to the address of the help page shipped with the
    // program.
    m_helpPage = helpPage.isEmpty() ? ShippedHelpPageAddress() : ToUi(helpPage);
    m_lastFolder = ToUi(settings.value(SettingsKey(kLastFolderKey)).toString());
}

void CAppProfile::SaveStdProfileSettings() const {
    QSettings settings(m_path, QSettings::IniFormat);
    settings.beginGroup(QString::fromLatin1(kRecentGroup));
    for (int i = 1; i <= kRecentFiles; ++i) {
        // Keys past the list's end are removed: with two files, File3 and File4 are deleted from
        // the file.
        if (i <= static_cast<int>(m_recentFiles.size()))
            settings.setValue(RecentKey(i), FromUi(m_recentFiles[i - 1]));
        else
            settings.remove(RecentKey(i));
    }
    settings.endGroup();
    // A count of 0 writes nothing, so a value already in the file stays.
    if (m_nPreviewPages != 0)
        settings.setValue(SettingsKey(kPreviewPagesKey), m_nPreviewPages);
    settings.sync();
}

void CAppProfile::AddToRecentFileList(const std::string& path) {
    // Any earlier copy is removed before the insert: adding c to [a, b, c, d] gives [c, a, b, d];
    // adding e gives [e, a, b, c, d], cut back to [e, a, b, c].
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), path), m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > static_cast<size_t>(kRecentFiles)) m_recentFiles.resize(kRecentFiles);
}

// Written at once: another dialog, or the next start, may come before the exit writes the profile.
void CAppProfile::RememberFolder(const std::string& folder) {
    // An empty or unchanged folder causes no write.
    if (folder.empty() || folder == m_lastFolder) return;
    m_lastFolder = folder;
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(SettingsKey(kLastFolderKey), FromUi(folder));
    settings.sync();
}
