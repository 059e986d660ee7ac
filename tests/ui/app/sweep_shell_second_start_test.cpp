// A second start naming files, in the running program: a file that is not there is reported by
// the running instance as its own start would report it, and a picture opens.
#include <gtest/gtest.h>

#include <QImage>
#include <QMessageBox>
#include <atomic>
#include <sstream>
#include <thread>

#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/question_answerer.h"
#include "ui/app/dde_client.h"
#include "ui/app/instance_names.h"

namespace {

using appuitest::pumpUntil;
using appuitest::QuestionAnswerer;

class SweepShellSecondStart : public appuitest::ProgramTest {
  protected:
    // A second start's forwarding on its own thread while this one runs the program.
    int forward(const std::vector<std::string>& arguments) {
        std::atomic<bool> done = false;
        int code = -1;
        std::thread client([&] {
            code = forwardToRunningInstance(mainInstanceSocketPath(runtime()), arguments, errors);
            done = true;
        });
        EXPECT_TRUE(pumpUntil([&] { return done.load(); }, 40000));
        client.join();
        return code;
    }
    std::ostringstream errors;
};

TEST_F(SweepShellSecondStart, AMissingFileIsReportedAndAPictureOpens) {
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(qRgb(30, 60, 90));
    const std::filesystem::path picture = files() / "there.png";
    ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
    const std::filesystem::path missing = files() / "not-there.png";
    ASSERT_TRUE(startProgram());
    ASSERT_EQ(app->m_pMainWnd->GetActiveDocument(), nullptr);

    QuestionAnswerer answer(QMessageBox::Ok);
    EXPECT_EQ(forward({missing.string(), picture.string()}), 0) << errors.str();
    EXPECT_TRUE(pumpUntil([&] { return app->m_pMainWnd->GetActiveDocument() != nullptr; }));
    ASSERT_EQ(answer.texts.size(), 1u);
    EXPECT_EQ(answer.texts[0], "ファイルのオープンに失敗しました。");
}

}  // namespace
