// Effects that draw random numbers without seeding them, run twice from the Filter menu in the
// program on the same picture with the same settings: most go on with the numbers where the run
// before them stopped, so the two results differ; a few start every run where a new worker
// thread starts, so theirs are the same.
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
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/filter_dialogs/filter_dialog_makers.h"
#include "ui/view/filter/view_filter_wiring.h"

namespace {

using appuitest::pumpUntil;

constexpr int kEffectsWidth = 96, kEffectsHeight = 80;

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
        QImage image(kEffectsWidth, kEffectsHeight, QImage::Format_RGB32);
        std::mt19937 rng(92);
        for (int y = 0; y < kEffectsHeight; ++y)
            for (int x = 0; x < kEffectsWidth; ++x)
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

    // The number of pixels in which two results differ.
    static int differingPixels(const QImage& first, const QImage& second) {
        EXPECT_EQ(first.size(), QSize(kEffectsWidth, kEffectsHeight));
        EXPECT_EQ(second.size(), first.size());
        if (first.size() != second.size()) return -1;
        int differ = 0;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x)
                differ += first.pixel(x, y) != second.pixel(x, y);
        return differ;
    }

    CZudDoc* doc = nullptr;
};

struct RandomCase {
    uint32_t command;
    const char* name;
};

TEST_F(RandomEffectsProgramTest, TwoRunsOfAnUnseededEffectDiffer) {
    // Effects whose default settings draw from the generator without seeding it (ﾂｲｽﾄ draws
    // only with its random direction, which is not its default).
    const RandomCase cases[] = {
        {35154, "slash"},   {33464, "pileup"},    {35157, "cellophane"}, {33433, "scratch"},
        {33434, "by line"}, {33429, "diffusion"}, {33430, "wind"},       {33441, "patchwork"},
        {33425, "flare"},   {33431, "oil"},
    };
    ASSERT_TRUE(startProgram({picture().string()}));
    doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    for (const RandomCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage first = runOnce(c.command, std::string(c.name) + "1.png");
        const QImage second = runOnce(c.command, std::string(c.name) + "2.png");
        EXPECT_GT(differingPixels(first, second), 0)
            << "of " << kEffectsWidth * kEffectsHeight << " pixels";
    }
}

// ﾊﾞﾌﾞﾙ, 版画風, 尖る and 3Dｼﾞｵﾒﾄﾘ draw from the generator as a new worker thread starts it:
// every run repeats the one before, even when another effect drew numbers in between, and
// that effect's runs around them still differ.
TEST_F(RandomEffectsProgramTest, EffectsThatStartAsANewThreadRepeat) {
    const RandomCase cases[] = {
        {35148, "bubble"},
        {33469, "woodcut"},
        {33432, "thorn"},
        {33456, "geometry"},
    };
    constexpr RandomCase kBetween{35154, "slash"};
    ASSERT_TRUE(startProgram({picture().string()}));
    doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    const std::filesystem::path before = files() / "before.png";
    doc->saveTo(before);
    const QImage original =
        QImage(QString::fromStdString(before.string())).convertToFormat(QImage::Format_ARGB32);
    for (const RandomCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage first = runOnce(c.command, std::string(c.name) + "1.png");
        EXPECT_GT(differingPixels(original, first), 0) << "the effect changed the picture";
        const QImage second = runOnce(c.command, std::string(c.name) + "2.png");
        EXPECT_EQ(differingPixels(first, second), 0)
            << "of " << kEffectsWidth * kEffectsHeight << " pixels";
        const QImage between = runOnce(kBetween.command, std::string(c.name) + "-between.png");
        const QImage third = runOnce(c.command, std::string(c.name) + "3.png");
        EXPECT_EQ(differingPixels(first, third), 0) << "after " << kBetween.name;
        // The effect leaves the other effects' numbers where they were.
        const QImage after = runOnce(kBetween.command, std::string(c.name) + "-after.png");
        EXPECT_GT(differingPixels(between, after), 0) << kBetween.name << " goes on";
    }
}

}  // namespace
