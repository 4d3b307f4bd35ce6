// Every test binary runs with a real (offscreen) application object, a UTF-8
// locale and the DjVu library's message texts, as the program does.

#include <gtest/gtest.h>

#include <QApplication>


#include <cstdlib>

#include "platform/TextCodec.h"
#include "support/DjvuFixtures.h"
#include "bookmarks/DjvuText.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::InitLocale();
    LoadLibraryMessages();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    fixtures::RemoveProcessTestFolder();
    return result;
}
