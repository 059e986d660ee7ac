// The gradation dialogs in the running program: the multi-colour dialog's ﾌｧｲﾙ, a preset read
// with 読込 over a palette holding other data asks under its own caption with Yes as the
// default; the swirl's preview is coarse while a slider is dragged and fine once it is let go,
// also when the value it ends on is the one the edit already shows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/dialog_show_watch.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/controls/slider_custom_simple.h"

namespace {

constexpr uint32_t kMultiColourGradation = 33705;
constexpr int kPaletteFileButton = 3382, kPresetName = 3720, kReadButton = 1;

struct Question {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton byDefault = QMessageBox::NoButton;
};

// Opens the palette's file dialog from the gradation dialog, reads the preset named, notes the
// question and answers No, then cancels the gradation dialog.
class PresetReader : public appuitest::DialogShowWatch {
  public:
    std::string preset;
    std::vector<Question> questions;
    bool fileDialogSeen = false;

  protected:
    void answer(const QPointer<QDialog>& dialog) override {
        if (!dialog || !dialog->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(dialog.data())) {
            Question q{box->windowTitle(), box->text(), box->icon(), QMessageBox::NoButton};
            if (QPushButton* d = box->defaultButton()) q.byDefault = box->standardButton(d);
            questions.push_back(q);
            box->done(QMessageBox::No);
            return;
        }
        if (auto* name = dialog->findChild<QLineEdit*>()) {
            if (dialog->findChild<QWidget*>(QString::number(kPresetName))) {
                fileDialogSeen = true;
                name->setText(QString::fromStdString(preset));
                if (auto* read = dialog->findChild<QAbstractButton*>(QString::number(kReadButton)))
                    read->click();
                return;
            }
        }
        if (auto* file = dialog->findChild<QAbstractButton*>(QString::number(kPaletteFileButton))) {
            QPointer<QDialog> gradation = dialog;
            file->click();
            if (gradation) gradation->reject();
        }
    }
};

class GradationDialogsProgram : public appuitest::ProgramTest {
  protected:
    void startOnPicture() {
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const std::string path = (files() / "white.png").string();
        ASSERT_TRUE(picture.save(QString::fromStdString(path)));
        ASSERT_TRUE(startProgram({path}));
    }
};

// The share of horizontally neighbouring pixels that differ, over the middle of the preview
// control as it shows: at most a quarter where the preview is drawn in blocks of four.
double changeShare(QWidget& preview) {
    const QImage image = preview.grab().toImage();
    const int cx = image.width() / 2, cy = image.height() / 2;
    int pairs = 0, changes = 0;
    for (int y = cy - 16; y < cy + 16; ++y)
        for (int x = cx - 16; x < cx + 16; ++x) {
            ++pairs;
            changes += image.pixel(x, y) != image.pixel(x + 1, y);
        }
    return double(changes) / pairs;
}

TEST_F(GradationDialogsProgram, ReadingAPresetOverOtherDataAsksWithYesAsTheDefault) {
    // The preset the build places beside the program, in the user's Env as an installation has.
    const std::filesystem::path shipped =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / ".." /
        "app" / "Env" / "GradDefault.YGR";
    if (!std::filesystem::is_regular_file(shipped)) GTEST_SKIP() << "the program is not built";
    std::filesystem::copy_file(shipped, files().parent_path() / "env" / "GradDefault.YGR");
    startOnPicture();
    PresetReader reader;
    reader.preset = "GradDefault";
    ASSERT_TRUE(app->m_pMainWnd->queryCommand(kMultiColourGradation).enabled());
    app->m_pMainWnd->routeCommand(kMultiColourGradation);
    EXPECT_TRUE(reader.fileDialogSeen);
    ASSERT_EQ(reader.questions.size(), 1u);
    const Question& q = reader.questions[0];
    EXPECT_EQ(q.caption, QString::fromUtf8("読み込み・警告"));
    EXPECT_EQ(q.icon, QMessageBox::Critical);
    EXPECT_EQ(q.byDefault, QMessageBox::Yes) << q.text.toStdString();
}

TEST_F(GradationDialogsProgram, TheSwirlPreviewIsFineAgainWhenTheSliderIsLetGo) {
    startOnPicture();
    constexpr uint32_t kSwirl = 35166;
    constexpr int kAngleSlider = 3933, kPreview = 3385;
    bool checked = false;
    EXPECT_TRUE(appuitest::routeWithModal(*app->m_pMainWnd, kSwirl, [&](QWidget& dialog) {
        auto* preview = dialog.findChild<QWidget*>(QString::number(kPreview));
        auto* slider = dialog.findChild<FCustomSimpleSlider*>(QString::number(kAngleSlider));
        ASSERT_TRUE(preview && slider);
        slider->value[0] = 500;
        slider->sendNotify(FCustomSimpleSlider::kDragStep);
        const double coarse = changeShare(*preview);
        EXPECT_LE(coarse, 0.26) << "coarse while dragged";
        slider->sendNotify(FCustomSimpleSlider::kEnd);
        const double fine = changeShare(*preview);
        EXPECT_GT(fine, 0.4) << "fine once let go (" << coarse << " while dragged)";
        checked = true;
        dialog.close();
    }));
    EXPECT_TRUE(checked);
}

}  // namespace
