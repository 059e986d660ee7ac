// A drop-down list opened from a dialog drops below its field and takes the row the pointer
// clicks, as a user meets it in the running program: the batch dialog's file types, its folder
// chooser's ﾌｧｲﾙの種類, the units of 画像ｻｲｽﾞ and the method of 色相を変換, each opened and clicked
// on one of its rows where the open list shows it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "imgcore/dialogs/file_dialog.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/books/macro/macro_batch_dialog.h"
#include "ui/view/zud_view.h"

namespace drop_down_rows_program_test {

using appuitest::pumpUntil;

constexpr uint32_t kBatch = 33701, kImageSize = 33110, kReplaceHue = 33409;

// The first row whose text starts with `prefix`; -1 when none does.
int rowStarting(const QComboBox& list, const QString& prefix) {
    for (int i = 0; i < list.count(); ++i)
        if (list.itemText(i).startsWith(prefix)) return i;
    return -1;
}

// Opens the list, moves the pointer onto the row where the open list shows it and clicks there;
// answers the row the list then holds (-2: the list did not open or did not close).
int clickRow(QComboBox& list, int row) {
    list.showPopup();
    QAbstractItemView* view = list.view();
    if (!pumpUntil([&] { return view->isVisible(); }, 3000)) return -2;
    const QModelIndex index = list.model()->index(row, list.modelColumn(), list.rootModelIndex());
    view->scrollTo(index);
    QApplication::processEvents();
    // The list drops below its field, as a desktop's drop-down does: a list laid over the field
    // with its current row under the pointer puts every other row away from where a click
    // aimed at a dropped list lands (one row off, or outside the list).
    const int fieldBottom = list.mapToGlobal(QPoint(0, list.height())).y();
    const QModelIndex first = list.model()->index(0, list.modelColumn(), list.rootModelIndex());
    EXPECT_GE(view->viewport()->mapToGlobal(view->visualRect(first).topLeft()).y(), fieldBottom - 1)
        << "the list of " << list.objectName().toStdString() << " lies over its field";
    const QPoint at = view->visualRect(index).center();
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (!pumpUntil([&] { return !view->isVisible(); }, 3000)) return -2;
    return list.currentIndex();
}

// Runs `drive` on the first dialog the command opens (of the class asked for), then cancels
// it; message boxes take their default button.
template <class Dialog>
class FirstDialog {
  public:
    explicit FirstDialog(std::function<void(Dialog&)> drive) : drive_(std::move(drive)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                if (box->defaultButton())
                    box->defaultButton()->click();
                else
                    box->reject();
                return;
            }
            auto* dialog = dynamic_cast<Dialog*>(modal);
            if (!dialog || done_) return;
            done_ = true;
            timer_.stop();
            drive_(*dialog);
            dialog->reject();
        });
        timer_.start();
    }
    bool done() const { return done_; }

  private:
    std::function<void(Dialog&)> drive_;
    QTimer timer_;
    bool done_ = false;
};

class DropDownRows : public appuitest::ProgramTest {
  protected:
    void TearDown() override {
        JQFileDialog::setDriver(nullptr);
        ProgramTest::TearDown();
    }
    void start() {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(qRgb(40, 120, 200));
        const std::filesystem::path path = files() / "picture.png";
        ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
        ASSERT_TRUE(startProgram({path.string()}));
        frame = app->m_pMainWnd;
        auto* view = dynamic_cast<CZudView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
    }
    CMDIFrameWnd* frame = nullptr;
};

TEST_F(DropDownRows, TheBatchDialogsTypeListsTakeTheClickedRow) {
    start();
    int png = -1, pcx = -1, chosenPng = -3, chosenPcx = -3;
    int chooserPng = -1, chooserPcx = -1, chooserChosenPng = -3, chooserChosenPcx = -3;
    bool chooserShown = false;
    JQFileDialog::setDriver([&](JQFileDialog& chooser) {
        chooserShown = true;
        QComboBox* types = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QFileDialog* files : top->findChildren<QFileDialog*>())
                if (files->isVisible())
                    types = files->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        EXPECT_NE(types, nullptr) << "the folder chooser's type list";
        if (types) {
            chooserPng = rowStarting(*types, QStringLiteral("PNG"));
            chooserPcx = rowStarting(*types, QStringLiteral("PCX"));
            chooserChosenPng = clickRow(*types, chooserPng);
            chooserChosenPcx = clickRow(*types, chooserPcx);
        }
        chooser.clickCancel();
    });
    FirstDialog<CMacroBatchDialog> batch([&](CMacroBatchDialog& dialog) {
        QComboBox& types = dialog.control(CMacroBatchDialog::kInputTypeList);
        png = rowStarting(types, QStringLiteral("PNG"));
        pcx = rowStarting(types, QStringLiteral("PCX"));
        chosenPng = clickRow(types, png);
        chosenPcx = clickRow(types, pcx);
        if (auto* folder = dialog.findChild<QAbstractButton*>(
                QString::number(CMacroBatchDialog::kSourceFolderButton)))
            folder->click();
    });
    frame->routeCommand(kBatch);
    ASSERT_TRUE(pumpUntil([] { return !QApplication::activeModalWidget(); }, 20000));
    ASSERT_TRUE(batch.done());
    ASSERT_GT(png, 0);
    ASSERT_GT(pcx, 0);
    EXPECT_EQ(chosenPng, png);
    EXPECT_EQ(chosenPcx, pcx);
    ASSERT_TRUE(chooserShown);
    ASSERT_GT(chooserPng, 0);
    ASSERT_GT(chooserPcx, 0);
    EXPECT_EQ(chooserChosenPng, chooserPng) << "ﾌｧｲﾙの種類: PNG clicked";
    EXPECT_EQ(chooserChosenPcx, chooserPcx) << "ﾌｧｲﾙの種類: PCX clicked";
}

// Lists of the program's own dialogs: each row clicked in turn is the row chosen.
TEST_F(DropDownRows, TheUnitsOfTheImageSizeAndTheMethodOfReplacingAHueTakeTheClickedRow) {
    start();
    struct ListCase {
        uint32_t command;
        int list;
    };
    for (const ListCase c : {ListCase{kImageSize, 1516}, ListCase{kReplaceHue, 1625}}) {
        SCOPED_TRACE(c.command);
        std::vector<int> chosen, wanted;
        FirstDialog<QDialog> dialog([&](QDialog& shown) {
            auto* list = shown.findChild<QComboBox*>(QString::number(c.list));
            ASSERT_NE(list, nullptr);
            // From the last row up, so that every click moves the choice.
            for (int row = list->count() - 1; row >= 0; --row) {
                wanted.push_back(row);
                chosen.push_back(clickRow(*list, row));
            }
        });
        frame->routeCommand(c.command);
        ASSERT_TRUE(pumpUntil([] { return !QApplication::activeModalWidget(); }, 20000));
        ASSERT_TRUE(dialog.done());
        ASSERT_GE(wanted.size(), 2u);
        EXPECT_EQ(chosen, wanted);
    }
}

}  // namespace drop_down_rows_program_test
