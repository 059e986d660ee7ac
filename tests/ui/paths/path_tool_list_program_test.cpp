// The path tools are one click away in the tool box's third list (2032): its open list shows every
// row, and a click on "ﾊﾟｽﾂｰﾙ" or "文字ﾂｰﾙ：ﾊﾟｽ文字" where the row shows makes that tool current.
#include <QAbstractItemView>
#include <QComboBox>

#include "tests/ui/paths/path_tools_program_support.h"

namespace pathprogram {
namespace {

using PathToolList = PathProgramTest;

QComboBox* toolList() {
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QStringLiteral("2032"))
            if (auto* combo = dynamic_cast<QComboBox*>(w)) return combo;
    return nullptr;
}

TEST_F(PathToolList, EveryRowShowsAndAClickOnThePathToolsPicksThem) {
    ASSERT_NE(startOnPicture(), nullptr);
    struct Row {
        const char* text;
        int32_t group;
    };
    for (const Row row : {Row{"ﾊﾟｽﾂｰﾙ", kPathTool}, Row{"文字ﾂｰﾙ：ﾊﾟｽ文字", kTextPathTool}}) {
        SCOPED_TRACE(row.text);
        getCommandPanel().selectTool(viewtest::kToolBrush);
        QComboBox* list = toolList();
        ASSERT_NE(list, nullptr);
        const int index = list->findText(QString::fromUtf8(row.text));
        ASSERT_GE(index, 0);
        // A window system's list keeps to the box's limit of rows and scrolls the rest out of
        // reach of a click at their place; this platform lays every row out regardless, so the
        // limit itself is what tells.
        EXPECT_GE(list->maxVisibleItems(), list->count()) << "every row within the limit";
        list->showPopup();
        QAbstractItemView* rows = list->view();
        ASSERT_TRUE(appuitest::pumpUntil([&] { return rows->isVisible(); }));
        for (int i = 0; i < list->count(); ++i)
            EXPECT_TRUE(
                rows->viewport()->rect().contains(rows->visualRect(rows->model()->index(i, 0))))
                << "row " << i << " shows";
        const QRect place = rows->visualRect(rows->model()->index(index, 0));
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, place.center());
        EXPECT_TRUE(appuitest::pumpUntil([&] { return viewtest::currentToolId() == row.group; }));
        EXPECT_FALSE(rows->isVisible()) << "the list closes";
    }
}

}  // namespace
}  // namespace pathprogram
