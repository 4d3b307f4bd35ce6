#include "app/QuickHelpDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "app/BrowserLauncher.h"
#include "app/DialogUnits.h"
#include "app/HelpPage.h"

namespace {

const char kCaption[] = "Help";

struct StaticText {
    const char* text;
    int x, y, width, height;
};

// The blanks line the colons up in the template's font; trailing blanks are part of the texts.
const StaticText kControls[] = {
    {"Automatic Zoom-in      : Click the Left Mouse button ", 16, 14, 167, 8},
    {"Automatic Zoom-out    : Click the Left Mouse button  again", 16, 26, 188, 8},
    {"More Zoom-in/out        : Use '+' key/ '-' key", 16, 40, 141, 8},
    {"Next/Prev Page           : Click the Right Mouse button", 16, 53, 173, 8},
    {"Scroll/Pan                    : Use the Scroll Wheel Mouse button ", 16, 67, 193, 8},
};

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, QRect geometry) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

}  // namespace

CQuickHelpDlg::CQuickHelpDlg(QWidget* parent, std::string helpPage)
    : QDialog(parent), m_helpPage(helpPage.empty() ? ShippedHelpPageAddress() : std::move(helpPage)) {
    setObjectName(QStringLiteral("IDD_QUICK_HELP"));
    setWindowTitle(QString::fromLatin1(kCaption));
    setFixedSize(DialogSize(227, 127));

    QPushButton* ok = MakeButton(this, "IDOK", "OK", DialogRect(32, 99, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    QPushButton* help = MakeButton(this, "IDC_HELP_WEB", "Help", DialogRect(145, 99, 50, 14));
    // Pressing it must not close the dialog as the default button would.
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, &CQuickHelpDlg::OnHelpButton);

    const struct {
        const char* title;
        QRect geometry;
    } groups[] = {{"Quick Help", DialogRect(7, 2, 213, 82)}, {"More Help", DialogRect(7, 86, 213, 34)}};
    for (const auto& group : groups) {
        auto* box = new QGroupBox(QString::fromLatin1(group.title), this);
        box->setGeometry(group.geometry);
        // A frame drawn around the buttons, above them in the template's order: clicks go through it.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    for (const StaticText& text : kControls) {
        auto* label = new QLabel(QString::fromLatin1(text.text), this);
        QRect geometry = DialogRect(text.x, text.y, text.width, text.height);
        // This font may run wider than the template's; the text is never cut.
        geometry.setWidth(std::max(geometry.width(), label->sizeHint().width()));
        label->setGeometry(geometry);
    }
}

void CQuickHelpDlg::OnHelpButton() { OpenUrlInBrowser(m_helpPage.c_str()); }
