// A layer's compose word (the archived word after its compose mode) as another program's file
// carries it, through the commands that make converted copies of the document in the running
// program: a colour-mode change saved over the file, and a duplicated document saved anew. The
// copy takes the compose word with the compose mode; the record's other spare words of a
// converted copy are a new layer's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "document/zud_doc.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/zud_doc_template.h"
#include "ui/frame/zud_main_frame.h"

namespace {

namespace fs = std::filesystem;
using appuitest::pumpUntil;

constexpr uint32_t kDuplicateDocument = 33105, kColorCmyk = 33119;
constexpr char kLayerName[] = "WORDS";
// Offsets in a layer's common record: the fields before the name take 99 bytes.
constexpr size_t kWord1At = 6, kComposeWordAt = 86, kWord3At = 95, kNameLengthAt = 99;
constexpr int32_t kOtherComposeWord = 0x0BADF00D;

std::vector<uint8_t> savedFileBytes(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void putInt(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t intAt(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t u = 0;
    for (size_t i = 0; i < 4; ++i) u |= uint32_t{bytes[at + i]} << (8 * i);
    return static_cast<int32_t>(u);
}

// Where the named layer's record starts (its name, length with the NUL then the bytes, follows
// the record's first 99 bytes); 0 when the file holds no such layer.
size_t recordOf(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> name(4 + sizeof kLayerName);
    putInt(name, 0, static_cast<int32_t>(sizeof kLayerName));
    std::memcpy(name.data() + 4, kLayerName, sizeof kLayerName);
    const auto found = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    if (found == bytes.end() || found - bytes.begin() < std::ptrdiff_t(kNameLengthAt)) return 0;
    return static_cast<size_t>(found - bytes.begin()) - kNameLengthAt;
}

class SweepCoreLayerWords : public appuitest::ProgramTest {
  protected:
    CZudDoc* documentAt(const fs::path& path) const {
        for (const auto& d : app->docTemplate()->documents())
            if (d->GetPathName() == path.string()) return dynamic_cast<CZudDoc*>(d.get());
        return nullptr;
    }
    CZudMainFrame& frame() const { return *dynamic_cast<CZudMainFrame*>(app->m_pMainWnd); }

    // A .zjx whose one layer carries another program's compose word and spare words: written
    // by the program's own save, then changed in its bytes.
    fs::path otherProgramsFile() {
        QImage image(70, 50, QImage::Format_RGB32);
        image.fill(qRgb(200, 40, 90));
        const fs::path png = files() / "plain.png", zjx = files() / "other.zjx";
        EXPECT_TRUE(image.save(QString::fromStdString(png.string())));
        EXPECT_TRUE(app->OpenDocumentFile(png.string().c_str()));
        CZudDoc* doc = documentAt(png);
        EXPECT_NE(doc, nullptr);
        if (!doc) return {};
        JQ::FBitmap* layer = doc->state.root->child(0)->child(0);
        layer->setName(JQ::String(kLayerName));
        EXPECT_TRUE(doc->OnSaveDocument(zjx.string()));
        doc->OnCloseDocument();
        QApplication::processEvents();

        std::vector<uint8_t> bytes = savedFileBytes(zjx);
        const size_t at = recordOf(bytes);
        EXPECT_GT(at, 0u);
        if (at == 0) return {};
        EXPECT_EQ(intAt(bytes, at + kComposeWordAt), 0) << "a new layer writes 0";
        putInt(bytes, at + kComposeWordAt, kOtherComposeWord);
        putInt(bytes, at + kWord1At, 0x11223344);
        putInt(bytes, at + kWord3At, 42);
        std::ofstream(zjx, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return zjx;
    }

    static void expectCarried(const fs::path& saved) {
        const std::vector<uint8_t> bytes = savedFileBytes(saved);
        const size_t at = recordOf(bytes);
        ASSERT_GT(at, 0u) << saved;
        EXPECT_EQ(intAt(bytes, at + kComposeWordAt), kOtherComposeWord) << saved;
        // A converted copy is a new layer in its other spare words.
        EXPECT_EQ(intAt(bytes, at + kWord1At), 1) << saved;
        EXPECT_EQ(intAt(bytes, at + kWord3At), 0) << saved;
    }
};

TEST_F(SweepCoreLayerWords, ConvertedAndDuplicatedDocumentsKeepTheComposeWord) {
    ASSERT_TRUE(startProgram());
    CDocument::setSavePrompt([](CDocument&) { return CDocument::SavePromptAnswer::discard; });
    const fs::path file = otherProgramsFile();
    ASSERT_FALSE(file.empty());

    // Opened and duplicated: the duplicate saved anew.
    ASSERT_TRUE(app->OpenDocumentFile(file.string().c_str()));
    CZudDoc* source = documentAt(file);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return frame().GetActiveDocument() == source; }));
    ASSERT_TRUE(frame().routeCommand(kDuplicateDocument));
    auto* duplicate = dynamic_cast<CZudDoc*>(frame().GetActiveDocument());
    ASSERT_NE(duplicate, nullptr);
    ASSERT_NE(duplicate, source);
    const fs::path duplicated = files() / "duplicated.zjx";
    ASSERT_TRUE(duplicate->OnSaveDocument(duplicated.string()));
    expectCarried(duplicated);
    duplicate->OnCloseDocument();
    QApplication::processEvents();

    // The source turned CMYK and saved over its file.
    ASSERT_TRUE(pumpUntil([&] { return frame().GetActiveDocument() == source; }));
    ASSERT_TRUE(frame().routeCommand(kColorCmyk));
    ASSERT_EQ(source->state.info.colorMode, 1) << "the document is CMYK";
    ASSERT_TRUE(frame().routeCommand(kFileSave));
    expectCarried(file);
}

}  // namespace
