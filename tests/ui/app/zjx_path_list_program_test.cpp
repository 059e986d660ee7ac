// What a user meets when a .zjx's path list is damaged: the program opens the file with its
// picture and its other paths and says how many paths it left out, for a record whose lengths
// lie in a native file and for a dropped path in a flat one; a file claiming more paths than a
// document holds is refused at once, saying why.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/native/native_file.h"
#include "document/zud_doc.h"
#include "engine/stroke/path_record.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/compound/compound_file.h"
#include "program/start/program_start.h"
#include "tests/engine/stroke/path_fixture.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tests/ui/app/question_answerer.h"
#include "ui/app/zud_app.h"
#include "ui/app/zud_doc_template.h"

namespace zjx_path_list_test {

namespace fs = std::filesystem;

int32_t intAt(const std::vector<uint8_t>& bytes, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, &bytes[at], 4);
    return v;
}

void putInt(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
    std::memcpy(&bytes[at], &v, 4);
}

size_t placeOf(const std::vector<uint8_t>& bytes, const std::string& text) {
    const std::vector<uint8_t> pattern(text.begin(), text.end());
    const auto it = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    return it == bytes.end() ? std::string::npos : size_t(it - bytes.begin());
}

// The size field of the first entry of the path record named `name`: after the name come the
// two links, the two empty lists, the block marker and its 0, then the reserved word, an empty
// block, the end marker and the entry count; the entry is its kind and then its size.
size_t firstEntrySizeOf(const std::vector<uint8_t>& bytes, const char* name) {
    const size_t text = placeOf(bytes, std::string(name) + '\0');
    EXPECT_NE(text, std::string::npos) << name;
    return text + std::strlen(name) + 1 + 24 + 16 + 4;
}

void writeNative(const fs::path& path, const std::vector<uint8_t>& image) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    {
        auto storage = platform::CompoundWriter::create(file, path.c_str());
        ASSERT_NE(storage, nullptr);
        auto stream = storage->createStream(kNativeImageStream);
        ASSERT_NE(stream, nullptr);
        stream->write(image.data(), int32_t(image.size()));
        ASSERT_TRUE(stream->close());
        stream.reset();
        ASSERT_TRUE(storage->close());
    }
    ASSERT_EQ(std::fclose(file), 0);
}

void writeFlat(const fs::path& path, const std::vector<uint8_t>& image) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
}

class ZjxPathListProgram : public appuitest::PrivateFoldersTest {
  protected:
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }
    CZudDoc* documentAt(const fs::path& path) const {
        for (const auto& doc : app->docTemplate()->documents())
            if (doc->GetPathName() == path.string()) return dynamic_cast<CZudDoc*>(doc.get());
        return nullptr;
    }
    // The program on a 16 x 12 picture with three paths, saved by its own save; the "Image"
    // stream of that file.
    std::vector<uint8_t> savedStream() {
        const fs::path png = files() / "grey.png";
        QImage grey(16, 12, QImage::Format_RGB32);
        grey.fill(Qt::gray);
        EXPECT_TRUE(grey.save(QString::fromStdString(png.string())));
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                           QString::fromStdString(png.string())});
        EXPECT_TRUE(app->InitInstance());
        CDocument::setSavePrompt([](CDocument&) { return CDocument::SavePromptAnswer::discard; });
        CZudDoc* doc = documentAt(png);
        EXPECT_TRUE(doc && doc->state.root);
        if (!doc || !doc->state.root) return {};
        for (const char* name : {"first", "damaged", "last"}) {
            auto* path = new path_test::Basis();
            path->name.set(name);
            path_test::addLine(*path, {1, 2}, {5, 6});
            doc->state.root->addPath(path);
        }
        const fs::path saved = files() / "saved.zjx";
        EXPECT_TRUE(doc->OnSaveDocument(saved.string()));
        doc->OnCloseDocument();
        QApplication::processEvents();
        auto storage = platform::CompoundReader::openFile(saved);
        EXPECT_NE(storage, nullptr);
        if (!storage) return {};
        return storage->readStream(kNativeImageStream, 1 << 24).value_or(std::vector<uint8_t>{});
    }
    std::set<std::string> pathNamesOf(const fs::path& path) const {
        std::set<std::string> names;
        CZudDoc* doc = documentAt(path);
        if (!doc || !doc->state.root) return names;
        for (JQ::FStroke::Basis* p : doc->state.root->paths)
            if (p->pathName()) names.insert(p->pathName());
        return names;
    }
    std::unique_ptr<CZudApp> app;
};

TEST_F(ZjxPathListProgram, ARecordWhoseLengthLiesCostsThatPathAndIsTold) {
    std::vector<uint8_t> image = savedStream();
    ASSERT_FALSE(image.empty());
    const size_t size = firstEntrySizeOf(image, "damaged");
    putInt(image, size, intAt(image, size) + 11);
    const fs::path file = files() / "lying.zjx";
    writeNative(file, image);

    appuitest::QuestionAnswerer answerer(QMessageBox::Ok);
    ASSERT_TRUE(app->OpenDocumentFile(file.string().c_str())) << "the whole document is refused";
    QApplication::processEvents();
    ASSERT_NE(documentAt(file), nullptr);
    const std::set<std::string> names = pathNamesOf(file);
    EXPECT_TRUE(names.count("first") && names.count("last")) << ::testing::PrintToString(names);
    EXPECT_FALSE(names.count("damaged"));
    ASSERT_EQ(answerer.texts.size(), 1u);
    EXPECT_NE(answerer.texts[0].find("読み込めないﾊﾟｽがあったため、取り除きました。"),
              std::string::npos)
        << answerer.texts[0];
    EXPECT_NE(answerer.texts[0].find("1 個"), std::string::npos) << answerer.texts[0];
}

TEST_F(ZjxPathListProgram, AFlatFileTellsThePathItLeftOut) {
    std::vector<uint8_t> image = savedStream();
    ASSERT_FALSE(image.empty());
    // The damaged path's points far beyond any canvas: a record the reader drops.
    const size_t from = placeOf(image, std::string("damaged") + '\0');
    const size_t to = placeOf(image, std::string("last") + '\0');
    ASSERT_LT(from, to);
    const float beyond = 3e6f;
    for (size_t at = from; at + 4 <= to; ++at) {
        float v = 0;
        std::memcpy(&v, &image[at], 4);
        if (v == 5.0f || v == 6.0f) std::memcpy(&image[at], &beyond, 4);
    }
    const fs::path file = files() / "flat.zjx";
    writeFlat(file, image);

    appuitest::QuestionAnswerer answerer(QMessageBox::Ok);
    ASSERT_TRUE(app->OpenDocumentFile(file.string().c_str()));
    QApplication::processEvents();
    const std::set<std::string> names = pathNamesOf(file);
    EXPECT_TRUE(names.count("first") && names.count("last"));
    EXPECT_FALSE(names.count("damaged"));
    ASSERT_EQ(answerer.texts.size(), 1u) << "the flat reader leaves the path out without a word";
    EXPECT_NE(answerer.texts[0].find("読み込めないﾊﾟｽがあったため、取り除きました。"),
              std::string::npos)
        << answerer.texts[0];
}

// A list whose count says one record more than it holds, in a native and in a flat file: the
// picture and the three paths open, and the path that is not there is told as left out.
TEST_F(ZjxPathListProgram, ACountOneAboveItsRecordsCostsOnlyThePaths) {
    std::vector<uint8_t> image = savedStream();
    ASSERT_FALSE(image.empty());
    const int32_t marker = 99999900;
    const size_t at = placeOf(image, std::string(reinterpret_cast<const char*>(&marker), 4));
    ASSERT_NE(at, std::string::npos);
    const int32_t count = intAt(image, at + 4);
    ASSERT_GE(count, 3) << "the three paths are in the list";
    putInt(image, at + 4, count + 1);
    const fs::path native = files() / "count_plus_one.zjx";
    const fs::path flat = files() / "count_plus_one_flat.zjx";
    writeNative(native, image);
    writeFlat(flat, image);
    for (const fs::path& file : {native, flat}) {
        appuitest::QuestionAnswerer answerer(QMessageBox::Ok);
        ASSERT_TRUE(app->OpenDocumentFile(file.string().c_str()))
            << file << ": the whole document is refused";
        QApplication::processEvents();
        CZudDoc* doc = documentAt(file);
        ASSERT_TRUE(doc && doc->state.root) << file;
        EXPECT_EQ(doc->state.root->width, 16) << file;
        const std::set<std::string> names = pathNamesOf(file);
        EXPECT_TRUE(names.count("first") && names.count("damaged") && names.count("last"))
            << file << ": " << ::testing::PrintToString(names);
        ASSERT_EQ(answerer.texts.size(), 1u) << file;
        EXPECT_NE(answerer.texts[0].find("1 個"), std::string::npos) << answerer.texts[0];
    }
}

TEST_F(ZjxPathListProgram, MorePathsThanADocumentHoldsIsRefusedSayingWhy) {
    std::vector<uint8_t> image = savedStream();
    ASSERT_FALSE(image.empty());
    const int32_t marker = 99999900;
    const size_t at = placeOf(image, std::string(reinterpret_cast<const char*>(&marker), 4));
    ASSERT_NE(at, std::string::npos);
    ASSERT_GE(intAt(image, at + 4), 3) << "the three paths are in the list";
    putInt(image, at + 4, 65537);
    const fs::path file = files() / "too_many.zjx";
    writeNative(file, image);

    appuitest::QuestionAnswerer answerer(QMessageBox::Ok);
    EXPECT_FALSE(app->OpenDocumentFile(file.string().c_str()));
    QApplication::processEvents();
    EXPECT_EQ(documentAt(file), nullptr);
    ASSERT_FALSE(answerer.texts.empty());
    EXPECT_NE(answerer.texts.back().find("ﾊﾟｽの数が多すぎるため読み込めません。"),
              std::string::npos)
        << answerer.texts.back();
    EXPECT_NE(answerer.texts.back().find("65536"), std::string::npos) << answerer.texts.back();
}

}  // namespace zjx_path_list_test
