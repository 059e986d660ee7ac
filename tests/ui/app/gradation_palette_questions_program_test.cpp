// The gradation palettes' questions in the running program: the multi-colour dialog's ﾌｧｲﾙ, a
// preset read with 読込 over a palette holding other data asks under its own caption with Yes as
// the default; 初期値に戻す asks with No as the default.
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

class GradationPaletteQuestions : public appuitest::ProgramTest {};

TEST_F(GradationPaletteQuestions, ReadingAPresetOverOtherDataAsksWithYesAsTheDefault) {
    // The preset the build places beside the program, in the user's Env as an installation has.
    const std::filesystem::path shipped =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / ".." /
        "app" / "Env" / "GradDefault.YGR";
    if (!std::filesystem::is_regular_file(shipped)) GTEST_SKIP() << "the program is not built";
    std::filesystem::copy_file(shipped, files().parent_path() / "env" / "GradDefault.YGR");
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const std::string path = (files() / "white.png").string();
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    ASSERT_TRUE(startProgram({path}));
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

}  // namespace
