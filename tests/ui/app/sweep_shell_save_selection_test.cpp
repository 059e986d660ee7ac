// 選択範囲を保存 over the document's own file, in the running program: the question before the
// write names only what the file would lose. With everything selected on a one-layer picture
// nothing is lost and nothing is asked; a selection that leaves pixels out, or a second layer,
// is named.
#include <gtest/gtest.h>

#include <QImage>
#include <QMessageBox>
#include <filesystem>
#include <string>
#include <vector>

#include "document/zud_doc.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/question_answerer.h"

namespace {

namespace fs = std::filesystem;
using appuitest::QuestionAnswerer;

// Runs the program once per table row on a freshly written picture, routes the selection-save
// command and compares the question raised with the parts the row expects. Each row shapes the
// document first: perhaps a pasted layer, then select all, then perhaps one selection pixel
// cleared. The save path comes from a prompt set on CDocument, and an answerer says Yes to a
// question. When nothing is lost, the file is read back to check its pixels.
constexpr uint32_t kSelectionSave = 33005;
constexpr const char* kOutside = "選択範囲の外の画像";
constexpr const char* kOtherLayers = "ほかのﾚｲﾔ";

bool textHas(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class SweepShellSaveSelection : public appuitest::ProgramTest {
  protected:
    // The prompt belongs to the class, not to one document, and its lambda refers to locals of the
    // test body, so it is cleared here, which also covers a test left early by an ASSERT.
    void TearDown() override {
        CDocument::setSaveAsPrompt(nullptr);
        ProgramTest::TearDown();
    }

    // A 16 x 12 picture in two colours, written by Qt.
    fs::path picture() {
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 40));
        // Rows 0 to 5 keep the fill and rows 6 to 11 turn blue, so the pixels read back later at
        // (3, 2) and (3, 9) lie one in each half.
        for (int y = 6; y < 12; ++y)
            for (int x = 0; x < 16; ++x) image.setPixelColor(x, y, QColor(20, 40, 210));
        const fs::path path = files() / "picture.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }
    bool route(uint32_t command) { return app->m_pMainWnd->routeCommand(command); }
};

TEST_F(SweepShellSaveSelection, TheQuestionNamesOnlyWhatTheFileWouldLose) {
    struct Case {
        const char* name;
        bool unselectCorner;  // one pixel left out of the selection
        bool secondLayer;
        std::vector<const char*> named;  // empty: nothing lost, no question
        // Read only when named has entries; the first row leaves both empty.
        std::vector<const char*> notNamed;
    };
    const Case cases[] = {
        {"everything selected", false, false, {}, {}},
        {"one pixel left out", true, false, {kOutside}, {kOtherLayers}},
        {"everything of one of two layers", false, true, {kOtherLayers}, {kOutside}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = picture();
        ASSERT_TRUE(startProgram({file.string()}));
        auto* doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        if (c.secondLayer) {
            ASSERT_TRUE(route(kSelectAll));
            ASSERT_TRUE(route(kCopy));
            ASSERT_TRUE(route(kPasteNewLayer));
            ASSERT_EQ(doc->state.image->childCount(), 2);
        }
        ASSERT_TRUE(route(kSelectAll));
        if (c.unselectCorner) {
            // Clears the selection at (0, 0), one of the picture's 192 pixels, so the question has
            // to name even the smallest loss. plane(0) is used after the count shows that a
            // channel exists.
            JQ::FBitmapRoot& root = *doc->state.root;
            ASSERT_GT(root.selectionChannels.count, 0);
            root.plane(0)->setPixel({0, 0}, 0, true);
        }
        ASSERT_TRUE(app->m_pMainWnd->queryCommand(kSelectionSave).enabled());

        int asked = 0;
        // The first ask gets the path of the opened picture, so the save goes over its own file; a
        // further ask gets an empty string.
        CDocument::setSaveAsPrompt(
            [&](CDocument&) { return asked++ == 0 ? file.string() : std::string(); });
        QuestionAnswerer answer(QMessageBox::Yes);
        route(kSelectionSave);
        if (c.named.empty()) {
            EXPECT_TRUE(answer.texts.empty()) << (answer.texts.empty() ? "" : answer.texts[0]);
            const QImage written(QString::fromStdString(file.string()));
            EXPECT_EQ(written.size(), QSize(16, 12));
            EXPECT_EQ(written.pixelColor(3, 2), QColor(200, 30, 40));
            EXPECT_EQ(written.pixelColor(3, 9), QColor(20, 40, 210));
        } else {
            ASSERT_EQ(answer.texts.size(), 1u);
            for (const char* part : c.named) EXPECT_TRUE(textHas(answer.texts[0], part)) << part;
            for (const char* part : c.notNamed)
                EXPECT_FALSE(textHas(answer.texts[0], part)) << part;
        }
        stop();
    }
}

}  // namespace
