#pragma once
// The data-less framework document: it only carries the title that the frame shows.

#include <QObject>
#include <string>

class CQuillfernDoc : public QObject {
    Q_OBJECT
public:
    void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return m_title; }

signals:
    void TitleChanged();

private:
    std::string m_title;
};
