// 上書き保存 as the user meets it, the files made and read back by ImageMagick: an unchanged
// document leaves its file as it is, a save that would keep less than the document holds asks
// first, and a picture of palette colours keeps every pixel's colour in a GIF.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "document/zud_doc.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/question_answerer.h"
#include "ui/app/zud_app.h"
#include "ui/books/book_pages_wiring.h"

namespace {

namespace fs = std::filesystem;
using appuitest::QuestionAnswerer;

constexpr uint32_t kSelectionToNewLayer = 33516;
constexpr int32_t kRecordedSaveStep = 103;

// What a shell command prints; empty when it fails.
std::string commandOutput(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 256> chunk{};
        while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
            text.append(chunk.data(), n);
        if (::pclose(pipe) != 0) return {};
    }
    return text;
}

bool haveImageMagick() {
    return std::system("/usr/bin/convert -version > /dev/null 2>&1") == 0;
}

std::string shellQuoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Bits per sample of the file, as ImageMagick reads it.
std::string depthOf(const fs::path& path) {
    return commandOutput("/usr/bin/identify -format '%z' " + shellQuoted(path) + " 2>/dev/null");
}

class SaveOverOwnFile : public appuitest::PrivateFoldersTest {
  protected:
    void SetUp() override {
        PrivateFoldersTest::SetUp();
        if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick is not installed";
    }
    void TearDown() override {
        CDocument::setSaveAsPrompt(nullptr);
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }

    // A file made by ImageMagick: `convert <arguments> <file>`.
    fs::path made(const std::string& name, const std::string& arguments) {
        const fs::path path = files() / name;
        EXPECT_EQ(std::system(("/usr/bin/convert " + arguments + " " + shellQuoted(path)).c_str()),
                  0);
        return path;
    }
    // A 32 x 16 GIF of 64 colours in steps of 4, two to a cell of the writers' 15-bit colour
    // table, so that a mapping through the table alone moves half of them.
    fs::path paletteGif(const std::string& name) {
        const fs::path pam = files() / "palette.pam";
        {
            std::ofstream f(pam, std::ios::binary);
            f << "P7\nWIDTH 32\nHEIGHT 16\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n";
            uint32_t seed = 7;
            for (int i = 0; i < 32 * 16; ++i) {
                seed = seed * 1103515245u + 12345u;
                const int c = static_cast<int>((seed >> 16) % 64);
                f.put(char(4 * c)).put(char(252 - 4 * c)).put(char(96 + (c % 8) * 4));
            }
        }
        return made(name, shellQuoted(pam));
    }

    CZudDoc* start(const fs::path& document) {
        installBookPages();
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                           QString::fromStdString(document.string())});
        if (!app->InitInstance()) return nullptr;
        return dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    }
    bool saveEnabled() { return app->m_pMainWnd->queryCommand(kFileSave).enabled(); }

    std::unique_ptr<CZudApp> app;
};

TEST_F(SaveOverOwnFile, AnUnchangedDocumentLeavesItsFileAsItIs) {
    struct Case {
        const char* name;
        std::string arguments;
    };
    const Case cases[] = {
        {"quality90.jpg", "-size 64x48 gradient:red-blue -quality 90"},
        {"deep.png", "-size 32x24 gradient:'#102030'-'#f0e0d0' -depth 16"},
        {"palette.gif", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = c.arguments.empty() ? paletteGif(c.name) : made(c.name, c.arguments);
        // An old time: any write would show.
        const fs::file_time_type old = fs::last_write_time(file) - std::chrono::hours(48);
        fs::last_write_time(file, old);
        const std::string before = appuitest::readFile(file);
        CZudDoc* doc = start(file);
        ASSERT_NE(doc, nullptr);
        {
            QuestionAnswerer answer(QMessageBox::Yes);
            EXPECT_FALSE(saveEnabled()) << "nothing to write";
            EXPECT_FALSE(app->m_pMainWnd->routeCommand(kFileSave));
            // Reached without the menu (a key, the command's own handler): still nothing.
            app->m_pMainWnd->OnCmdMsg(kFileSave, nullptr);
            // A recorded save played on it.
            std::vector<uint8_t> none;
            EXPECT_EQ(doc->runMacroCommand(kRecordedSaveStep, false, false, none), 1);
            EXPECT_TRUE(answer.texts.empty());
        }
        EXPECT_EQ(appuitest::readFile(file), before);
        EXPECT_EQ(fs::last_write_time(file), old);
        // A change makes it savable again.
        EXPECT_TRUE(app->m_pMainWnd->routeCommand(kFlipTopBottom));
        EXPECT_TRUE(saveEnabled());
        app->ExitInstance();
        app.reset();
    }
}

TEST_F(SaveOverOwnFile, ASaveThatKeepsLessAsksFirst) {
    struct Case {
        const char* name;
        std::string arguments;
        bool addLayer;
        const char* lost;  // in the question
    };
    const Case cases[] = {
        {"deep.png", "-size 32x24 gradient:'#102030'-'#f0e0d0' -depth 16", false, "16ﾋﾞｯﾄ/ﾁｬﾈﾙ"},
        {"deep.tif", "-size 32x24 gradient:'#102030'-'#f0e0d0' -colorspace CMYK -depth 16", false,
         "16ﾋﾞｯﾄ/ﾁｬﾈﾙ"},
        {"layered.png", "-size 32x24 gradient:'#102030'-'#f0e0d0' -depth 8", true, "ﾚｲﾔ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = made(c.name, c.arguments);
        const std::string before = appuitest::readFile(file);
        const std::string depth = depthOf(file);
        CZudDoc* doc = start(file);
        ASSERT_NE(doc, nullptr);
        if (c.addLayer) {
            ASSERT_TRUE(app->m_pMainWnd->routeCommand(kSelectAll));
            ASSERT_TRUE(app->m_pMainWnd->routeCommand(kSelectionToNewLayer));
            ASSERT_EQ(doc->state.image->childCount(), 2);
        } else {
            ASSERT_EQ(doc->state.info.bitsPerChannel, 16);
            ASSERT_TRUE(app->m_pMainWnd->routeCommand(kFlipTopBottom));
        }
        int saveAsAsked = 0;
        CDocument::setSaveAsPrompt([&](CDocument&) {
            ++saveAsAsked;
            return std::string();  // the file dialog cancelled
        });

        // ｷｬﾝｾﾙ: nothing is written, nothing else is asked.
        {
            QuestionAnswerer answer(QMessageBox::Cancel);
            app->m_pMainWnd->routeCommand(kFileSave);
            ASSERT_EQ(answer.texts.size(), 1u);
            EXPECT_NE(answer.texts[0].find(c.name), std::string::npos) << answer.texts[0];
            EXPECT_NE(answer.texts[0].find(c.lost), std::string::npos) << answer.texts[0];
            EXPECT_EQ(answer.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            EXPECT_EQ(answer.defaultButton, QMessageBox::No) << "Return loses nothing";
            const std::map<QMessageBox::StandardButton, std::string> ids = {
                {QMessageBox::Yes, "6"}, {QMessageBox::No, "7"}, {QMessageBox::Cancel, "2"}};
            EXPECT_EQ(answer.ids, ids);
            EXPECT_TRUE(answer.namedByText);
        }
        EXPECT_EQ(saveAsAsked, 0);
        EXPECT_EQ(appuitest::readFile(file), before);
        EXPECT_TRUE(doc->IsModified());

        // いいえ: 名前を付けて保存 instead (cancelled there); the file stays.
        {
            QuestionAnswerer answer(QMessageBox::No);
            app->m_pMainWnd->routeCommand(kFileSave);
            EXPECT_EQ(answer.texts.size(), 1u);
        }
        EXPECT_EQ(saveAsAsked, 1);
        EXPECT_EQ(appuitest::readFile(file), before);
        EXPECT_EQ(depthOf(file), depth);

        // はい: written as the format writes it.
        {
            QuestionAnswerer answer(QMessageBox::Yes);
            EXPECT_TRUE(app->m_pMainWnd->routeCommand(kFileSave));
            EXPECT_EQ(answer.texts.size(), 1u);
        }
        EXPECT_EQ(saveAsAsked, 1);
        EXPECT_NE(appuitest::readFile(file), before);
        EXPECT_EQ(depthOf(file), "8");
        EXPECT_FALSE(doc->IsModified());

        // A recorded save played back does not ask.
        ASSERT_TRUE(app->m_pMainWnd->routeCommand(kFlipTopBottom));
        const std::string saved = appuitest::readFile(file);
        {
            QuestionAnswerer answer(QMessageBox::Cancel);
            std::vector<uint8_t> none;
            EXPECT_EQ(doc->runMacroCommand(kRecordedSaveStep, true, false, none), 1);
            EXPECT_TRUE(answer.texts.empty());
        }
        EXPECT_NE(appuitest::readFile(file), saved);
        app->ExitInstance();
        app.reset();
    }
}

TEST_F(SaveOverOwnFile, AGifOfPaletteColoursKeepsEveryPixelAfterAnEdit) {
    const fs::path file = paletteGif("palette.gif");
    const fs::path expected = files() / "flopped.png";
    ASSERT_EQ(
        std::system(
            ("/usr/bin/convert " + shellQuoted(file) + " -flop " + shellQuoted(expected)).c_str()),
        0);
    ASSERT_EQ(commandOutput("/usr/bin/identify -format '%k' " + shellQuoted(file)), "64");
    CZudDoc* doc = start(file);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kFlipLeftRight));
    {
        QuestionAnswerer answer(QMessageBox::Cancel);
        EXPECT_TRUE(app->m_pMainWnd->routeCommand(kFileSave));
        EXPECT_TRUE(answer.texts.empty()) << "an 8-bit picture of one layer keeps everything";
    }
    // Pixels of another colour than ImageMagick's own flop of the file.
    const std::string differing = commandOutput("/usr/bin/compare -metric AE " + shellQuoted(file) +
                                                " " + shellQuoted(expected) + " null: 2>&1; true");
    EXPECT_EQ(differing, "0");
}

}  // namespace
