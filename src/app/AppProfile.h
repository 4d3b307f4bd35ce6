#pragma once
// The program's profile: an INI file in the user's configuration folder with
// the recent-file list ("Recent File List", File1 to File4), the print
// preview's page count ("Settings", "PreviewPages"), the address of the help
// page ("Settings", "HelpPage"; read only, the page shipped with the program
// when absent) and the folder the file dialogs were last used in ("Settings",
// "LastFolder", written as soon as it changes).

#include <QString>

#include <string>
#include <vector>

#include "platform/Dialogs.h"

class CAppProfile : public platform::FolderMemory {
public:
    static constexpr int kRecentFiles = 4;

    // The profile of the named program in the user's configuration folder.
    explicit CAppProfile(const std::string& appTitle);

    // Reads the recent-file list, the page count, the help page and the folder.
    void LoadStdProfileSettings();
    // Writes the recent-file list, and the page count when it is not 0.
    void SaveStdProfileSettings() const;

    // Puts the path at the head of the list, once, keeping at most four.
    void AddToRecentFileList(const std::string& path);
    const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }
    int PreviewPages() const { return m_nPreviewPages; }
    // Empty until the profile is read.
    const std::string& HelpPageAddress() const { return m_helpPage; }

    const QString& FilePath() const { return m_path; }

    // Where the next file dialog starts.
    std::string LastFolder() const override { return m_lastFolder; }
    void RememberFolder(const std::string& folder) override;

private:
    QString m_path;
    std::vector<std::string> m_recentFiles;
    int m_nPreviewPages = 0;
    std::string m_helpPage;
    std::string m_lastFolder;
};
