// The toolkit's boxes as the user meets them: a Yes/No question has no way
// out but its two buttons; an OK box closes with Esc as with OK.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "platform/Dialogs.h"

// For each answer, a zero-delay timer fires inside ShowMessage's modal loop: neither Esc nor
// close() may hide the box, and only the chosen button ends it, with that answer returned.
TEST(YesNoBoxOnScreen, EscAndClosingLeaveTheQuestionUpUntilYesOrNo) {
    for (const platform::MessageAnswer answer : {platform::MessageAnswer::Yes, platform::MessageAnswer::No}) {
        bool upAfterEscape = false, upAfterClose = false;
        // The zero-delay timer runs once the modal loop is going, so the active modal widget is
        // the box being shown.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Escape);
            upAfterEscape = box->isVisible();
            box->close();
            upAfterClose = box->isVisible();
            box->button(answer == platform::MessageAnswer::Yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(platform::ShowMessage("Save as bundle djvu file ?(yes=bundle,no=indirect)", "Quillfern",
                                        platform::MessageButtons::YesNo),
                  answer);
        EXPECT_TRUE(upAfterEscape);
        EXPECT_TRUE(upAfterClose);
    }
}

// Esc must close an OK box and ShowAppMessage must still return Ok; if the box stays up, the
// button click ends the loop so the test finishes and the expectation fails.
TEST(YesNoBoxOnScreen, EscClosesAnOkBox) {
    bool upAfterEscape = true;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Escape);
        upAfterEscape = box->isVisible();
        if (upAfterEscape) box->buttons().front()->click();
    });
    EXPECT_EQ(platform::ShowAppMessage("empty bookmark", "Quillfern"), platform::MessageAnswer::Ok);
    EXPECT_FALSE(upAfterEscape);
}
