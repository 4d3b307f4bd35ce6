// The page-number box's list drops down to the bottom of the box's rectangle
// in the toolbar, however many pages the document has.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

#include "AppFixture.h"
#include "app/FlipToolBar.h"
#include "app/MainFrame.h"
#include "resources/ToolbarTable.h"

using PageBoxList = AppFixture;

TEST_F(PageBoxList, TheListEndsAtTheBottomOfTheBoxsRectangle) {
    ShowActiveFrame();
    QComboBox* box = Frame()->m_wndPageCombo;
    const int listBottom = Frame()->m_wndToolBar->mapToGlobal(QPoint(0, kPageComboListBottom)).y();
    for (int pages : {500, 4}) {
        Frame()->FillPageBox(pages);
        box->showPopup();
        const QRect list = box->view()->window()->geometry();
        EXPECT_GT(list.top(), box->mapToGlobal(QPoint(0, 0)).y()) << pages;
        if (pages == 500)
            EXPECT_EQ(list.bottom() + 1, listBottom);
        else
            // A short list is no longer than its entries.
            EXPECT_LT(list.bottom() + 1, listBottom);
        box->hidePopup();
    }
}

TEST_F(PageBoxList, WithoutAWindowingSystemToAskTheLockIndicatorsStayGreyed) {
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Frame()->LockIndicator(i)->isEnabled());
    EXPECT_EQ(Frame()->LockIndicator(0)->text(), "CAP");
    EXPECT_EQ(Frame()->LockIndicator(2)->text(), "SCRL");
}
