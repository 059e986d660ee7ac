// Effects that draw random numbers without seeding them, run twice from the Filter menu in the
// program on the same picture with the same settings: each run goes on with the numbers where
// the run before it stopped, so the two results differ.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <random>

#include "document/zud_doc.h"
#include "filters/filter_makers.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/filter_dialogs/filter_dialog_makers.h"
#include "ui/view/filter/view_filter_wiring.h"

namespace {

using appuitest::pumpUntil;

constexpr uint32_t kUndo = 57643;
constexpr int kWidth = 96, kHeight = 80;

// Presses the default button of every parameter dialog the program opens while it lives.
class DialogConfirmer {
  public:
    DialogConfirmer() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->isDefault()) {
                    ++confirmed;
                    b->click();
                    return;
                }
        });
        timer_.start();
    }
    int confirmed = 0;

  private:
    QTimer timer_;
};

class RandomEffectsProgramTest : public appuitest::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        registerFilterCommandMakers();
        registerFilterDialogMakers();
        for (const FilterDialogCommandRow& row : filterDialogCommands()) row.registerMaker();
        installViewFilterSeams();
    }
    void TearDown() override {
        ProgramTest::TearDown();
        registerFilterCommandMakers();
    }

    // A picture of random colours, saved by Qt.
    std::filesystem::path picture() {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        std::mt19937 rng(92);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                image.setPixel(x, y, qRgb(int(rng() % 256), int(rng() % 256), int(rng() % 256)));
        const std::filesystem::path path = files() / "picture.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    // The command from the Filter menu with its dialog confirmed; the picture afterwards, then
    // undone.
    QImage runOnce(uint32_t command, const std::string& name) {
        EXPECT_TRUE(app->m_pMainWnd->queryCommand(command).enabled());
        DialogConfirmer confirm;
        EXPECT_TRUE(app->m_pMainWnd->routeCommand(command));
        EXPECT_TRUE(pumpUntil([this] { return doc->busy == 0; }, 20000));
        EXPECT_EQ(confirm.confirmed, 1) << "the dialog, confirmed once";
        const std::filesystem::path path = files() / name;
        doc->saveTo(path);
        EXPECT_TRUE(app->m_pMainWnd->routeCommand(kUndo));
        return QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_ARGB32);
    }

    CZudDoc* doc = nullptr;
};

TEST_F(RandomEffectsProgramTest, TwoRunsOfAnUnseededEffectDiffer) {
    struct Case {
        uint32_t command;
        const char* name;
    };
    // Effects whose default settings draw from the generator without seeding it (ﾂｲｽﾄ draws
    // only with its random direction, which is not its default).
    const Case cases[] = {
        {35154, "slash"},     {35148, "bubble"},  {33464, "pileup"},    {35157, "cellophane"},
        {33433, "scratch"},   {33434, "by line"}, {33429, "diffusion"}, {33430, "wind"},
        {33441, "patchwork"}, {33469, "woodcut"}, {33432, "thorn"},     {33425, "flare"},
        {33456, "geometry"},  {33431, "oil"},
    };
    ASSERT_TRUE(startProgram({picture().string()}));
    doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage first = runOnce(c.command, std::string(c.name) + "1.png");
        const QImage second = runOnce(c.command, std::string(c.name) + "2.png");
        ASSERT_EQ(first.size(), QSize(kWidth, kHeight));
        ASSERT_EQ(second.size(), first.size());
        int differ = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) differ += first.pixel(x, y) != second.pixel(x, y);
        EXPECT_GT(differ, 0) << "of " << kWidth * kHeight << " pixels";
    }
}

}  // namespace
