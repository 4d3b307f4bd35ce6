// The about box and the quick-help dialog as the Help menu opens them, and the
// help page that the quick-help dialog's "Help" button hands to the browser.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <functional>
#include <vector>

#include "AppFixture.h"
#include "app/BrowserLauncher.h"
#include "app/MainFrame.h"
#include "platform/UrlHandler.h"
#include "resources/CommandIds.h"

namespace {

// Replaces the URL opener so no browser is started. Every URL is recorded in opened, and
// browserStarts decides what the opener reports back.
class HelpDialogs : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        platform::SetUrlHandlerForTesting([this](const QUrl& url) {
            opened.push_back(url);
            return browserStarts;
        });
    }
    // The opener is reset before the base tear-down, so the lambda, which captures this fixture,
    // is not kept after the fixture is gone.
    void TearDown() override {
        platform::SetUrlHandlerForTesting(nullptr);
        AppFixture::TearDown();
    }

    // Runs the command; `inspect` sees the modal dialog it opens, which is then closed with OK.
    void WithDialogOf(int command, const std::function<void(QDialog*)>& inspect) {
        // trigger blocks while the modal dialog runs. The zero-delay timer fires inside the
        // dialog's event loop, inspects the dialog, then clicks the button named IDOK, which ends
        // that loop and lets trigger return. seen proves the inspection ran.
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            inspect(dialog);
            dialog->findChild<QPushButton*>(QStringLiteral("IDOK"))->click();
        });
        Frame()->CommandAction(command)->trigger();
        EXPECT_TRUE(seen);
    }

    std::vector<QUrl> opened;
    bool browserStarts = true;
};

// Collects label texts in findChildren order. Labels that hold only a picture have empty text and
// are left out.
std::vector<std::string> LabelTexts(QWidget* dialog) {
    std::vector<std::string> texts;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts.push_back(label->text().toStdString());
    return texts;
}

TEST_F(HelpDialogs, TheAboutBoxShowsThePictureAndTheProductLine) {
    WithDialogOf(ID_APP_ABOUT, [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "about");
        EXPECT_EQ(LabelTexts(dialog), std::vector<std::string>{"DjVu Lumenpane Plug-in 1.5  build 33-1"});
        const auto* picture = dialog->findChild<QLabel*>(QStringLiteral("picture"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->pixmap().size(), QSize(183, 28));
    });
}

TEST_F(HelpDialogs, QuickHelpListsTheControlsAndHelpOpensTheConfiguredPage) {
    {
        // The address without a scheme is written in its own scope, so QSettings is destroyed and
        // saves it before the profile is reloaded.
        QSettings settings(m_app->Profile().FilePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Settings/HelpPage"), QStringLiteral("docs.example.net/viewer/quick.html"));
    }
    m_app->Profile().LoadStdProfileSettings();
    WithDialogOf(ID_HELP_QUICK, [this](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Help");
        const std::vector<std::string> texts = {
            "Automatic Zoom-in      : Click the Left Mouse button ",
            "Automatic Zoom-out    : Click the Left Mouse button  again",
            "More Zoom-in/out        : Use '+' key/ '-' key",
            "Next/Prev Page           : Click the Right Mouse button",
            "Scroll/Pan                    : Use the Scroll Wheel Mouse button ",
        };
        EXPECT_EQ(LabelTexts(dialog), texts);
        std::vector<std::string> groups;
        for (QGroupBox* box : dialog->findChildren<QGroupBox*>()) groups.push_back(box->title().toStdString());
        EXPECT_EQ(groups, (std::vector<std::string>{"Quick Help", "More Help"}));

        auto* help = dialog->findChild<QPushButton*>(QStringLiteral("IDC_HELP_WEB"));
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->text(), "Help");
        // The "More Help" frame around the buttons does not take their clicks.
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            EXPECT_EQ(dialog->childAt(button->geometry().center()), button) << button->text().toStdString();
        // Two clicks check that Help works more than once. The stored address has no scheme and
        // must come out as an https URL.
        help->click();
        help->click();
        // Each click starts the browser; the dialog stays open.
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_EQ(opened.size(), 2u);
        EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://docs.example.net/viewer/quick.html")));
        EXPECT_TRUE(m_dialogs.Messages().empty());
    });
}

// Without an address of the user's, Help opens the page built and installed
// with the program: it exists and is the program's help.
TEST_F(HelpDialogs, HelpOpensThePageShippedWithTheProgram) {
    // With no address in the profile, Help opens the local file named by QF_BUILT_HELP_PAGE. The
    // test then reads that file and checks that it holds the title and each section heading.
    const QUrl shipped = QUrl::fromLocalFile(QStringLiteral(QF_BUILT_HELP_PAGE));
    WithDialogOf(ID_HELP_QUICK, [this](QDialog* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("IDC_HELP_WEB"))->click();
    });
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], shipped);
    QFile page(opened[0].toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << opened[0].toString().toStdString();
    const QByteArray text = page.readAll();
    for (const char* part : {"<title>Quillfern help</title>", "Quick help", "Menus", "Toolbar", "Mouse and keys",
                             "The bookmark tree", "The bookmark text file", "Saving a document"})
        EXPECT_TRUE(text.contains(part)) << part;
    EXPECT_TRUE(m_dialogs.Messages().empty());
}

TEST_F(HelpDialogs, ABrowserThatDoesNotStartIsReportedWithThePagesAddress) {
    // Here the opener reports failure. The click still reaches the opener once, and then exactly
    // one warning message must contain the page's full address.
    browserStarts = false;
    const std::string address = QUrl::fromLocalFile(QStringLiteral(QF_BUILT_HELP_PAGE)).toString().toStdString();
    WithDialogOf(ID_HELP_QUICK, [this](QDialog* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("IDC_HELP_WEB"))->click();
    });
    ASSERT_EQ(opened.size(), 1u);
    const auto messages = m_dialogs.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find(address), std::string::npos) << messages[0].text;
    EXPECT_EQ(messages[0].icon, platform::MessageIcon::Warning);
}

// HelpPageUrl trims surrounding spaces, adds https when no scheme is given, keeps the port,
// percent-encodes spaces, and leaves explicit http and file schemes as they are. An empty string
// gives an invalid URL.
TEST(HelpPageAddress, AnAddressWithoutASchemeIsAnHttpsPage) {
    const struct {
        const char* address;
        const char* url;  // empty: no valid address
    } cases[] = {
        {"www.example.org/quillfern/help.html", "https://www.example.org/quillfern/help.html"},
        {"  help.example.net:8080/a b.html ", "https://help.example.net:8080/a%20b.html"},
        {"http://intranet.example/help", "http://intranet.example/help"},
        {"file:///usr/share/doc/quillfern/help.html", "file:///usr/share/doc/quillfern/help.html"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QUrl url = HelpPageUrl(c.address);
        // An empty expected string marks the case that must give an invalid URL. Every other case
        // is compared in fully encoded form.
        if (*c.url == '\0')
            EXPECT_FALSE(url.isValid()) << c.address;
        else
            EXPECT_EQ(url.toString(QUrl::FullyEncoded).toStdString(), c.url) << c.address;
    }
}

}  // namespace
