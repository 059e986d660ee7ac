// The library's own messages in the running program: they are message boxes owned by the main
// window. A copy too large for the clipboard says so when another program asks for it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/question_answerer.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;

class SweepCoreHostMessages : public appuitest::ProgramTest {};

TEST_F(SweepCoreHostMessages, ACopyTooLargeForTheClipboardSaysSoWhenAsked) {
    // 2230 pixels give rows of 6692 bytes: 16,730,000 bytes, past the clipboard's limit.
    QImage image(2230, 2500, QImage::Format_RGB32);
    image.fill(qRgb(0, 128, 0));
    const std::filesystem::path picture = files() / "large.png";
    ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
    ASSERT_TRUE(startProgram({picture.string()}));
    auto* frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CZudView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
    ASSERT_TRUE(frame->routeCommand(kSelectAll));
    ASSERT_TRUE(frame->routeCommand(kCopy));

    appuitest::QuestionAnswerer answerer(QMessageBox::Ok);
    const QMimeData* offered = QApplication::clipboard()->mimeData();
    ASSERT_NE(offered, nullptr);
    ASSERT_TRUE(offered->hasFormat(QStringLiteral("image/bmp"))) << "the copy is promised";
    EXPECT_TRUE(offered->data(QStringLiteral("image/bmp")).isEmpty());
    ASSERT_EQ(answerer.texts.size(), 1u) << "the user is told";
    EXPECT_EQ(answerer.texts[0], "画像が大きすぎるのでクリップボードに転送できません。");
}

}  // namespace
