// Labels of any length: the tree shows and measures a bounded text, and keeps
// the label itself for the export and the save.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>

#include "bookmarks/LeftView.h"
#include "bookmarks/ShownLabel.h"
#include "platform/ScriptedDialogs.h"
#include "platform/UiText.h"
#include "support/DjvuFixtures.h"

namespace {

constexpr int kFourMiB = 4 << 20;

}  // namespace

TEST(LongLabel, ALongLabelIsShownWithItsStartAndItsTargetEnd) {
    const QString title(kFourMiB, QLatin1Char('t'));
    const QString address = QStringLiteral("http://example.org/") + QString(kFourMiB, QLatin1Char('a')) + "/end";
    QString faces;
    for (int i = 0; i < 1500; ++i) faces += QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units each
    const QString whole(kShownLabelLimit, QLatin1Char('w'));
    const struct {
        const char* what;
        QString label;
        QString end;  // what the shown text ends with
    } cases[] = {
        {"a long title", title + " #12", QStringLiteral("#12")},
        {"a long address", QStringLiteral("Site ") + address, address.right(kShownLabelLimit / 3)},
        {"one character past the limit", whole + "w #3", QStringLiteral("#3")},
        {"characters of two units", faces + " #4", QStringLiteral("#4")},
        {"characters of two units, no target", faces, faces.right(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString shown = ShownLabel(c.label);
        EXPECT_LE(shown.size(), kShownLabelLimit);
        EXPECT_TRUE(shown.endsWith(c.end));
        EXPECT_TRUE(c.label.startsWith(shown.left(shown.indexOf(QChar(0x2026)))));
        EXPECT_GE(shown.indexOf(QChar(0x2026)), kShownLabelLimit / 2) << "most of what is shown is the start";
        EXPECT_TRUE(shown.isValidUtf16());
    }
    EXPECT_EQ(ShownLabel(whole), whole) << "a label up to the limit is shown whole";
    EXPECT_EQ(ShownLabel(QStringLiteral("Chapter 2 #15")), QStringLiteral("Chapter 2 #15"));
}

// An outline entry with a 4 MiB address: the column is sized to the shown
// text, while the export (and the save, from the same list) get the whole label.
TEST(LongLabel, TheTreeMeasuresTheShownTextAndKeepsTheWholeLabel) {
    const std::string address = "http://example.org/" + std::string(kFourMiB, 'a');
    const std::string title(kFourMiB, 'x');
    const DOCBOOKMARK entries[] = {{0, "#1", "Short"}, {0, address, "Site"}, {0, "#2", title}};
    CLeftView view;
    view.OnInitialUpdate();
    view.resize(205, 400);
    view.show();
    view.LoadDocumentBookmarks(3, 0, 3, entries);
    QApplication::processEvents();

    const QFontMetrics metrics(view.font());
    const int bound = metrics.horizontalAdvance(QString(kShownLabelLimit, QLatin1Char('W'))) + 100;
    EXPECT_LE(static_cast<const QAbstractItemView&>(view).sizeHintForColumn(0), bound);
    EXPECT_LE(view.header()->sectionSize(0), bound);
    const std::string labels[] = {"Site " + address, title + " #2"};
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem* item = view.topLevelItem(0)->child(i + 1);
        EXPECT_EQ(CLeftView::ItemLabel(item), labels[i]);
        EXPECT_GE(view.header()->sectionSize(0), metrics.horizontalAdvance(ShownLabel(item->text(0))))
            << "the shown text fits the column whole";
    }

    std::vector<BOOKMARKITEM> list;
    ASSERT_EQ(view.CollectBookmarks(list), 0);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].strText, labels[0]);
    EXPECT_EQ(list[3].strText, labels[1]);
    platform::ScriptedDialogs dialogs;
    const std::string path = fixtures::FreshTestFolder("long-label") + "/marks.txt";
    dialogs.AnswerFile(path);
    view.ExportBookmarkFile();
    // The address is no page the line rules read: that label is written whole, marked by its line's last '#'.
    EXPECT_EQ(fixtures::ReadFileBytes(path),
              "<body>\n0 Short #1\n0 Site " + address + "#\n0 " + title + " #2\n</body>");
}
