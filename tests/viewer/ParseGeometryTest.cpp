// Geometry texts of the form 'WxH+X+Y'.

#include <gtest/gtest.h>

#include <GException.h>
#include <GRect.h>
#include <GString.h>

#include <cstring>

#include "viewer/LumenpaneCtrlView.h"

// Offsets move the rectangle without changing its size. A minus sign gives the same offset as a
// plus, "+-10" gives a negative offset, a missing Y offset is 0, and leading blanks are skipped.
TEST(ParseGeometry, ReadsSizeAndOffsets) {
    struct Case {
        const char* text;
        int xmin, ymin, xmax, ymax;
    } cases[] = {
        {"640x480", 0, 0, 640, 480},          {"640x480+10+20", 10, 20, 650, 500},
        {"640x480-10-20", 10, 20, 650, 500},  {"640x480+10", 10, 0, 650, 480},
        {" 640x480", 0, 0, 640, 480},         {"640x480+-10", -10, 0, 630, 480},
    };
    for (const Case& c : cases) {
        const DJVU::GRect r = CLumenpaneCtrlView::ParseGeometry(DJVU::GUTF8String(c.text));
        EXPECT_EQ(r.xmin, c.xmin) << c.text;
        EXPECT_EQ(r.ymin, c.ymin) << c.text;
        EXPECT_EQ(r.xmax, c.xmax) << c.text;
        EXPECT_EQ(r.ymax, c.ymax) << c.text;
    }
}

// Each bad text must throw a GException with cause ddjvu.syntax, file LumenpaneCtrlView and the
// listed line value. Texts that share a value, such as "" and "0x480", fail at the same place. A
// trailing blank is refused even though a leading one is accepted.
TEST(ParseGeometry, SyntaxErrorsNameTheirRule) {
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"", 1095},         {"0x480", 1095},         {"640", 1095},         {"640x", 1098},
        {"640x0", 1098},    {"640x480 ", 1105},      {"640x480+10*", 1110}, {"640x480+10+20z", 1113},
    };
    for (const Case& c : cases) {
        try {
            CLumenpaneCtrlView::ParseGeometry(DJVU::GUTF8String(c.text));
            ADD_FAILURE() << "accepted '" << c.text << "'";
        } catch (const DJVU::GException& e) {
            EXPECT_STREQ(e.get_cause(), "ddjvu.syntax") << c.text;
            EXPECT_EQ(e.get_line(), c.line) << c.text;
            EXPECT_STREQ(e.get_file(), "LumenpaneCtrlView") << c.text;
        }
    }
}
