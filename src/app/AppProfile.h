#pragma once
// The program's profile: an INI file in the user's configuration folder with
// the recent-file list ("Recent File List", File1 to File4) and the print
// preview's page count ("Settings", "PreviewPages").

#include <QString>

#include <string>
#include <vector>

class CAppProfile {
public:
    static constexpr int kRecentFiles = 4;

    // The profile of the named program in the user's configuration folder.
    explicit CAppProfile(const std::string& appTitle);

    // Reads the recent-file list and the page count.
    void LoadStdProfileSettings();
    // Writes the recent-file list, and the page count when it is not 0.
    void SaveStdProfileSettings() const;

    // Puts the path at the head of the list, once, keeping at most four.
    void AddToRecentFileList(const std::string& path);
    const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }
    int PreviewPages() const { return m_nPreviewPages; }

    const QString& FilePath() const { return m_path; }

private:
    QString m_path;
    std::vector<std::string> m_recentFiles;
    int m_nPreviewPages = 0;
};
