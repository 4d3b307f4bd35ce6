#pragma once
// The data-less framework document: it reads and writes nothing; it only
// carries the title and the path that the frame shows.

#include <QObject>
#include <string>

class CQuillfernDoc : public QObject {
    Q_OBJECT
public:
    void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return m_title; }
    // The file that File Open named, empty for a new document.
    void SetPathName(const std::string& path);
    const std::string& GetPathName() const { return m_strPathName; }

    // Starts an untitled document; true when it could be made.
    bool OnNewDocument();

signals:
    void TitleChanged();

private:
    std::string m_title;
    std::string m_strPathName;
};
