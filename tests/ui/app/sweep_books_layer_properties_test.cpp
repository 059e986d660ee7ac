// The layer book's 詳細設定 in the running program: chosen from the book's menu, its dialog filled
// in as a user does (the opacity at 50 %) and confirmed; the layer takes the opacity in one undo
// step that marks the document changed, the step is recorded with the dialog's record, and the
// recorder played on a second copy of the picture (its dialog confirmed as shown) gives that
// layer the same opacity.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>

#include "document/zud_doc.h"
#include "platform/controls/control_id.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "recorder/macro.h"
#include "recorder/macro_book_list.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/shown_pixels.h"
#include "tests/ui/app/sweep_books_support.h"
#include "ui/app/zud_doc_template.h"
#include "ui/books/layer/ele_layer_stat_dlg.h"
#include "ui/books/layer/layer_menu_rules.h"
#include "ui/books/layer/uzud_ele_layer.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"
#include "ui/controls/menu_button.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"

namespace sweep_books_layer_properties_test {

namespace fs = std::filesystem;

constexpr int32_t kPropertiesCode = 1116;
constexpr uint16_t kHalfOpacity = 32767;  // 50 % of 65535, truncated

// Confirms the properties dialog each time it shows; while filling, the opacity goes to 50 %.
class PropertiesDriver {
  public:
    PropertiesDriver() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }
    bool filling = true;
    int shown = 0;
    // While filling: the slider's thumb showed only where the typed number put it.
    bool thumbFollowed = false;

  private:
    void tick() {
        auto* dialog = dynamic_cast<CEleLayerStatDlg*>(QApplication::activeModalWidget());
        if (!dialog || dialog == handled_) return;
        handled_ = dialog;
        ++shown;
        if (filling) {
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                if (platform::controlIdOf(*box) == CEleLayerStatDlg::kOpacityCheckId &&
                    !box->isChecked())
                    box->click();
            QLineEdit& field = dialog->opacityField();
            QApplication::processEvents();
            field.setFocus();
            field.selectAll();
            QTest::keyClicks(&field, QStringLiteral("50"));
            thumbFollowed = appuitest::showsItsFullRepaint(dialog->slider());
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr)
            ok->click();
        else
            dialog->reject();
    }
    QPointer<QWidget> handled_;
    QTimer timer_;
};

class LayerProperties : public sweepbooks::BookStepsTest {
  protected:
    fs::path picture(const std::string& name) {
        return plainPicture(name, qRgb(90, 200, 30), 30, 20);
    }
    static UZudEleLayer* layerBook() { return bookAt<UZudEleLayer>(kLayerBookTab); }
    static bool choose(UZudEleLayer& book, uint32_t command) {
        return chooseFromMenuButton(book, command);
    }
    static uint16_t opacityOf(CZudDoc& doc) { return doc.state.image->child(0)->opacity; }
};

TEST_F(LayerProperties, TheDialogsOpacityIsOneUndoStepRecordedWithItsRecordAndPlayedBack) {
    const fs::path a = picture("a.png"), b = picture("b.png");
    ASSERT_TRUE(startProgram({a.string()}));
    CZudDoc* doc = documentAt(a);
    ASSERT_TRUE(doc);
    CMDIFrameWnd& frame = *app->m_pMainWnd;
    UZudEleLayer* layers = layerBook();
    UZudEleMacro* recorders = recorderBook();
    ASSERT_TRUE(layers && recorders);
    ASSERT_EQ(opacityOf(*doc), 65535);
    PropertiesDriver driver;

    ASSERT_EQ(recorders->runCommand(kMacroNewRecorder), 1);
    MacroBookList& list = recorders->rows().list();
    CMacro& recorder = *list.recorders.back();
    ASSERT_TRUE(choose(*layers, layermenu::kProperties));
    EXPECT_EQ(driver.shown, 1);
    EXPECT_TRUE(driver.thumbFollowed);
    EXPECT_EQ(opacityOf(*doc), kHalfOpacity);
    EXPECT_EQ(doc->state.undo.undoCount(), 1);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(frame.routeCommand(kEditUndo));
    EXPECT_EQ(opacityOf(*doc), 65535);
    EXPECT_FALSE(doc->IsModified()) << "undone to the opened picture";
    ASSERT_TRUE(frame.routeCommand(kEditRedo));
    EXPECT_EQ(opacityOf(*doc), kHalfOpacity);
    recorders->rows().stopRecording();

    ASSERT_EQ(recorder.steps.size(), 1u);
    EXPECT_EQ(recorder.steps[0]->command()->getCode(), kPropertiesCode);
    EXPECT_FALSE(recorder.steps[0]->command()->params().empty()) << "the dialog's record";

    ASSERT_TRUE(app->OpenDocumentFile(b.string().c_str()));
    CZudDoc* other = documentAt(b);
    ASSERT_TRUE(other);
    driver.filling = false;
    list.current = {static_cast<int32_t>(list.recorders.size()) - 1, -1};
    EXPECT_EQ(recorders->rows().playRecorder(false, false), 1);
    EXPECT_EQ(driver.shown, 2) << "the recorded step shows its dialog";
    EXPECT_EQ(opacityOf(*other), kHalfOpacity);
    EXPECT_TRUE(other->IsModified());
}

}  // namespace sweep_books_layer_properties_test
