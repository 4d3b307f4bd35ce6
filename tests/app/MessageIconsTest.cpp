// Boxes of the program carry the framework's default icon, boxes of a window
// none: what the user sees beside the text.

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "AppFixture.h"
#include "app/MainFrame.h"
#include "resources/CommandIds.h"

using MessageIcons = AppFixture;

// With no document open, each command is triggered through the frame's action and must record
// exactly one message in m_dialogs, with the case's text and icon.
TEST_F(MessageIcons, EachBoxCarriesTheIconOfItsKind) {
    const struct {
        int command;
        const char* text;
        platform::MessageIcon icon;
    } cases[] = {
        // The page view's own box and the frame's question.
        {ID_VIEW_NEXT_PAGE, "Please Open Djvu file", platform::MessageIcon::None},
        {ID_FILE_CLEAR_BOOKMARK, "Are you sure to delete all bookmark ?", platform::MessageIcon::None},
        // A box of the program from the bookmark work.
        {ID_FILE_EXPORT_BOOKMARK, "empty bookmark", platform::MessageIcon::Warning},
    };
    for (const auto& c : cases) {
        // Clearing before each trigger makes the count of one belong to this command alone, not to
        // an earlier case.
        m_dialogs.Clear();
        Frame()->CommandAction(c.command)->trigger();
        const auto messages = m_dialogs.Messages();
        // ASSERT ends the case before messages[0] is read when none or several were recorded.
        ASSERT_EQ(messages.size(), 1u) << c.text;
        EXPECT_EQ(messages[0].text, c.text);
        EXPECT_EQ(messages[0].icon, c.icon) << c.text;
    }
}

// Real QMessageBox windows are opened here: a zero-delay timer finds the active modal box, reads
// its icon and clicks its first button so the Show call can return.
TEST(MessageIconsOnScreen, TheToolkitsBoxesShowTheIconAskedFor) {
    const struct {
        bool program;
        platform::MessageButtons buttons;
        QMessageBox::Icon icon;
    } cases[] = {
        {false, platform::MessageButtons::Ok, QMessageBox::NoIcon},
        {false, platform::MessageButtons::YesNo, QMessageBox::NoIcon},
        {true, platform::MessageButtons::Ok, QMessageBox::Warning},
        {true, platform::MessageButtons::YesNo, QMessageBox::Question},
    };
    for (const auto& c : cases) {
        // Information is in no case, so a box that was never read fails the comparison.
        QMessageBox::Icon shown = QMessageBox::Information;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->icon();
            // For YesNo this is whichever button the box lists first; any button closes the box.
            box->buttons().front()->click();
        });
        if (c.program)
            platform::ShowAppMessage("text", "caption", c.buttons);
        else
            platform::ShowMessage("text", "caption", c.buttons);
        // The streamed flag tells a failure of the program's box apart from the window's.
        EXPECT_EQ(shown, c.icon) << c.program;
    }
}
