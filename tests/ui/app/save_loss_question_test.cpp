// The question before a save writes over the document's own file in a format that keeps less
// than the document holds, as the user meets it in the running program: it names every part that
// goes (paths, stored selections, masks, a layer's opacity or blend, 16 bits, transparency),
// whether 上書き保存, 名前を付けて保存 or 複製を保存 reaches the file, and an answer other than
// はい leaves the file byte for byte. The pictures are written by Qt, not by the program.
#include <gtest/gtest.h>

#include <QImage>
#include <QMessageBox>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "document/zud_doc.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "tests/engine/stroke/path_fixture.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/question_answerer.h"
#include "ui/app/zud_app.h"

namespace {

namespace fs = std::filesystem;
using appuitest::QuestionAnswerer;

constexpr uint32_t kFileSaveCopy = 57611, kLayerSave = 33003;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class SaveLossQuestion : public appuitest::PrivateFoldersTest {
  protected:
    void TearDown() override {
        CDocument::setSaveAsPrompt(nullptr);
        stop();
        PrivateFoldersTest::TearDown();
    }
    void stop() {
        if (!app) return;
        app->ExitInstance();
        app.reset();
    }

    // A 16 x 12 picture, top half red and bottom half blue, 16 bits per channel when deep.
    fs::path picture(const std::string& name, bool deep = false) {
        QImage image(16, 12, deep ? QImage::Format_RGBX64 : QImage::Format_RGB32);
        image.fill(QColor(200, 30, 40));
        for (int y = 6; y < 12; ++y)
            for (int x = 0; x < 16; ++x) image.setPixelColor(x, y, QColor(20, 40, 210));
        const fs::path path = files() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    CZudDoc* start(const fs::path& document) {
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                           QString::fromStdString(document.string())});
        if (!app->InitInstance()) return nullptr;
        return dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    }
    bool route(uint32_t command) { return app->m_pMainWnd->routeCommand(command); }

    // Save As's file dialog gives these paths one after the other, then is cancelled.
    void saveAsGives(std::vector<fs::path> paths) {
        saveAsAsked = 0;
        CDocument::setSaveAsPrompt([this, paths](CDocument&) {
            const size_t i = static_cast<size_t>(saveAsAsked++);
            return i < paths.size() ? paths[i].string() : std::string();
        });
    }

    std::unique_ptr<CZudApp> app;
    int saveAsAsked = 0;
};

JQ::FBitmap& firstLayer(CZudDoc& doc) {
    return *doc.state.image->child(0);
}

TEST_F(SaveLossQuestion, EveryPartAFlatFileDropsIsNamedAndNoKeepsTheFile) {
    struct Case {
        const char* name;
        bool deep;
        std::function<void(CZudDoc&)> change;
        const char* lost;  // in the question; null: nothing is lost, nothing asked
    };
    const Case cases[] = {
        {"path.png", false,
         [](CZudDoc& doc) {
             ASSERT_GT(doc.state.root->paths.count, 0);
             path_test::addLine(*doc.state.root->paths.data[0], {1, 1}, {14, 10});
         },
         "・ﾊﾟｽ"},
        {"channel.png", false,
         [](CZudDoc& doc) {
             // A stored selection: a plane of the document's size in the group "Select".
             JQ::FBitmap& layer = firstLayer(doc);
             layer.newMask(0xFFFF, 8);
             JQ::FBitmap* plane = layer.mask;
             layer.setMask(nullptr, false);
             doc.state.selectGroup->appendChild(plane, true);
         },
         "選択範囲ﾌﾞｯｸに記録した選択範囲"},
        {"mask.png", false, [](CZudDoc& doc) { firstLayer(doc).newMask(0xFFFF, 8); },
         "ﾚｲﾔの表示ﾏｽｸ"},
        {"opacity.png", false, [](CZudDoc& doc) { firstLayer(doc).opacity = 0x8000; },
         "ﾚｲﾔの不透明度"},
        {"blend.png", false, [](CZudDoc& doc) { firstLayer(doc).composeMode = 3; },
         "ﾚｲﾔの合成方法"},
        {"deep.png", true, [](CZudDoc& doc) { ASSERT_EQ(doc.state.info.bitsPerChannel, 16); },
         "16ﾋﾞｯﾄ/ﾁｬﾈﾙ"},
        {"transparent.jpg", false, [](CZudDoc& doc) { firstLayer(doc).newOpeque(0, 8); },
         "透明部分"},
        {"plain.jpg", false, [](CZudDoc&) {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = picture(c.name, c.deep);
        const std::string before = appuitest::readFile(file);
        CZudDoc* doc = start(file);
        ASSERT_NE(doc, nullptr);
        c.change(*doc);
        ASSERT_TRUE(route(kFlipTopBottom));
        ASSERT_TRUE(doc->IsModified());
        saveAsGives({});

        if (!c.lost) {
            QuestionAnswerer answer(QMessageBox::Cancel);
            EXPECT_TRUE(route(kFileSave));
            EXPECT_TRUE(answer.texts.empty()) << "a flat picture keeps everything";
            EXPECT_NE(appuitest::readFile(file), before);
            stop();
            continue;
        }
        // いいえ: 名前を付けて保存 instead, cancelled there.
        {
            QuestionAnswerer answer(QMessageBox::No);
            route(kFileSave);
            EXPECT_EQ(answer.texts.size(), 1u);
            const std::string asked = answer.texts.empty() ? "" : answer.texts[0];
            EXPECT_TRUE(contains(asked, c.name)) << asked;
            EXPECT_TRUE(contains(asked, c.lost)) << asked;
            EXPECT_EQ(answer.defaultButton, QMessageBox::No);
        }
        EXPECT_EQ(saveAsAsked, 1);
        EXPECT_EQ(appuitest::readFile(file), before);
        // ｷｬﾝｾﾙ: nothing written either.
        {
            QuestionAnswerer answer(QMessageBox::Cancel);
            route(kFileSave);
            EXPECT_EQ(answer.texts.size(), 1u);
        }
        EXPECT_EQ(saveAsAsked, 1);
        EXPECT_EQ(appuitest::readFile(file), before);
        EXPECT_TRUE(doc->IsModified());
        stop();
    }
}

TEST_F(SaveLossQuestion, SaveAsOrACopyOntoTheDocumentsOwnFileAsksToo) {
    const fs::path file = picture("deep.png", true);
    const fs::path other = files() / "other.png";
    const std::string before = appuitest::readFile(file);
    CZudDoc* doc = start(file);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->state.info.bitsPerChannel, 16);
    ASSERT_TRUE(route(kFlipTopBottom));

    // 上書き保存, いいえ, and the same file chosen in 名前を付けて保存: asked again; いいえ
    // there opens the dialog once more, where the user cancels.
    saveAsGives({file});
    {
        QuestionAnswerer answer(QMessageBox::No);
        route(kFileSave);
        ASSERT_EQ(answer.texts.size(), 2u);
        EXPECT_TRUE(contains(answer.texts[1], "16ﾋﾞｯﾄ/ﾁｬﾈﾙ")) << answer.texts[1];
    }
    EXPECT_EQ(saveAsAsked, 2);
    EXPECT_EQ(appuitest::readFile(file), before);

    // 名前を付けて保存, 複製を保存 and ﾚｲﾔ保存 onto the file, and the same file under another
    // spelling: ｷｬﾝｾﾙ writes nothing.
    const fs::path spelledOtherwise = files() / "." / "deep.png";
    for (uint32_t command : {kFileSaveAs, kFileSaveCopy, kLayerSave}) {
        for (const fs::path& chosen : {file, spelledOtherwise}) {
            SCOPED_TRACE(command);
            SCOPED_TRACE(chosen.string());
            saveAsGives({chosen});
            QuestionAnswerer answer(QMessageBox::Cancel);
            route(command);
            EXPECT_EQ(answer.texts.size(), 1u);
            EXPECT_EQ(saveAsAsked, 1);
            EXPECT_EQ(appuitest::readFile(file), before);
        }
    }
    EXPECT_TRUE(doc->IsModified());

    // はい: written at 8 bits.
    saveAsGives({file});
    {
        QuestionAnswerer answer(QMessageBox::Yes);
        EXPECT_TRUE(route(kFileSaveAs));
        EXPECT_EQ(answer.texts.size(), 1u);
    }
    EXPECT_NE(appuitest::readFile(file), before);
    EXPECT_EQ(QImage(QString::fromStdString(file.string())).depth(), 32);
    EXPECT_EQ(doc->GetPathName(), file.string());
    EXPECT_FALSE(doc->IsModified());

    // Another file is the user's choice of format: no question.
    saveAsGives({other});
    {
        QuestionAnswerer answer(QMessageBox::Cancel);
        EXPECT_TRUE(route(kFileSaveAs));
        EXPECT_TRUE(answer.texts.empty());
    }
    EXPECT_TRUE(fs::exists(other));
    EXPECT_EQ(doc->GetPathName(), other.string());
}

}  // namespace
