#pragma once
// The quick-help dialog (dialog 144): the page view's mouse and key controls,
// and a "Help" button that opens the help page in the browser.

#include <QDialog>

#include <string>

class CQuickHelpDlg : public QDialog {
    Q_OBJECT
public:
    // The frame passes no parent; the address is the help page's setting.
    explicit CQuickHelpDlg(QWidget* parent = nullptr, std::string helpPage = std::string());

    // Opens the help page; the dialog stays open.
    void OnHelpButton();

private:
    std::string m_helpPage;
};
