// The program's yes/no questions that guard the user's work, as the user meets them: Return
// answers いいえ, so a key pressed without reading keeps what is there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "document/zud_doc.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/dialogs/ddx/message_answerer.h"

namespace {

constexpr uint32_t kRevert = 33001;

// Presses Return in each message box the program shows while it lives, keeping their texts.
class ReturnPresser {
  public:
    ReturnPresser() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            texts.push_back(box->text().toStdString());
            QTest::keyClick(box, Qt::Key_Return);
        });
        timer_.start();
    }
    std::vector<std::string> texts;

  private:
    QTimer timer_;
};

class ReturnKeepsWork : public appuitest::ProgramTest {};

TEST_F(ReturnKeepsWork, ReturnOnRevertsQuestionKeepsTheEdits) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(qRgb(200, 30, 40));
    const std::filesystem::path file = files() / "a.png";
    ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
    ASSERT_TRUE(startProgram({file.string()}));
    auto* doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kFlipTopBottom));
    const JQ::FBitmapRoot* edited = doc->state.root.get();
    {
        ReturnPresser press;
        app->m_pMainWnd->routeCommand(kRevert);
        ASSERT_EQ(press.texts.size(), 1u);
        EXPECT_EQ(press.texts[0], kRevertQuestion);
    }
    EXPECT_EQ(doc->state.root.get(), edited) << "the tree was replaced by the file's";
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ReturnKeepsWork, ReturnOnTheDialogsResetQuestionsAnswersNo) {
    // The preferences' resets (tool positions, tool settings, the undo buffers), the gradation
    // palette's and the parameter files' questions all ask through this.
    ReturnPresser press;
    EXPECT_FALSE(askDialogQuestion(nullptr, QStringLiteral("よろしいですか？")));
    EXPECT_EQ(press.texts.size(), 1u);
}

}  // namespace
