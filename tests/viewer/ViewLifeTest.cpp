// The page view's life without a document: creation and destruction.

#include <gtest/gtest.h>

#include "ViewHarness.h"
#include "viewer/CountedAlloc.h"

TEST(ViewLife, CreatedWithItsCursorsAndClosedWithoutLeaks) {
    {
        CLumenpaneCtrlView view;
        for (const QCursor* cursor :
             {&view.m_hCurZoomIn, &view.m_hCurZoomOut, &view.m_hCurGrab, &view.m_hCurHand, &view.m_hCurSelect})
            EXPECT_EQ(cursor->shape(), Qt::BitmapCursor);
        EXPECT_TRUE(view.testAttribute(Qt::WA_OpaquePaintEvent));
        EXPECT_EQ(view.m_state.m_pDocument, nullptr);
        EXPECT_EQ(view.m_state.m_bNoBookmarks, 1);
        EXPECT_EQ(view.m_bInputReady.load(), 1);
        view.OnDestroy();
        EXPECT_EQ(view.m_bClosing.load(), 1);
        // Closed, it paints nothing and opens nothing.
        EXPECT_EQ(view.OpenDocument("file:///nowhere.djvu"), 0);
        EXPECT_TRUE(view.m_strDocPath == "file:///nowhere.djvu");
    }
    EXPECT_EQ(g_nLiveBlocks.load(), 0);
}
