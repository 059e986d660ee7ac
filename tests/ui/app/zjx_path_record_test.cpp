// A .zjx whose layer carries the path record that made guide building follow a null anchor (the
// fuzz seed path_record/handle_without_anchor.bin). The program opens it and shows the path for
// editing (the path book, the path tool and its sub-tools, the text-path tools that take the
// layer's own path) with no crash: the layer's path slot is kept as its stored bytes, never
// parsed into guides, so the path book lists only the document's own new path and the bytes go
// back to disk unchanged.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "document/zud_doc.h"
#include "engine/storage/archive/path_slot.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tools/params/panel/command_panel.h"
#include "ui/app/zud_app.h"
#include "ui/app/zud_doc_template.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/uzud_ele_layer.h"
#include "ui/books/path/cc_book_path_list.h"
#include "ui/books/path/cp_book_path_box.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/panel/window/command_panel_wnd.h"

namespace zjx_path_record_test {

namespace fs = std::filesystem;

std::vector<uint8_t> crashingRecord() {
    std::ifstream in(LUMICRAFT_PATH_RECORD_SEED, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An 8 x 6 opaque grey picture as app_probe reads it.
void writeGreyPam(const fs::path& path) {
    std::string bytes = "P7\nWIDTH 8\nHEIGHT 6\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    for (int i = 0; i < 8 * 6; ++i) bytes += std::string("\x80\x80\x80\xFF", 4);
    appuitest::writeFile(path, bytes);
}

class ZjxPathRecord : public appuitest::PrivateFoldersTest {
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
    static JQ::FBitmap* currentLayer() {
        CpBookBox* box = CpBookBox::instance();
        auto* layers = box ? dynamic_cast<UZudEleLayer*>(box->page(kLayerBookTab)) : nullptr;
        return layers ? layers->rows().currentLayer() : nullptr;
    }
    std::unique_ptr<CZudApp> app;
};

TEST_F(ZjxPathRecord, ShownForEditingWithoutACrash) {
    const std::vector<uint8_t> record = crashingRecord();
    ASSERT_EQ(record.size(), 378u);
    const fs::path pam = files() / "grey.pam", document = files() / "path.zjx";
    writeGreyPam(pam);
    const QString probe =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/app_probe/app_probe");
    ASSERT_TRUE(QFileInfo::exists(probe)) << "app_probe is not built";
    QProcess write;
    write.start(probe, {QStringLiteral("zjx-write"), QString::fromStdString(pam.string()),
                        QString::fromStdString(document.string())});
    ASSERT_TRUE(write.waitForFinished(60000) && write.exitCode() == 0);

    installBookPages();
    app = std::make_unique<CZudApp>();
    installProgram(*app);
    app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                       QString::fromStdString(document.string())});
    ASSERT_TRUE(app->InitInstance());
    CDocument::setSavePrompt([](CDocument&) { return CDocument::SavePromptAnswer::discard; });
    CZudDoc* doc = documentAt(document);
    ASSERT_TRUE(doc);
    QApplication::processEvents();

    // The record goes where the program keeps a layer's path, and into the file by its own save.
    JQ::FBitmap* layer = currentLayer();
    ASSERT_TRUE(layer);
    delete layer->path;
    layer->path = std::make_unique<JQ::StoredPathContent>(record).release();
    ASSERT_TRUE(doc->OnSaveDocument(document.string()));
    doc->OnCloseDocument();
    QApplication::processEvents();
    ASSERT_EQ(documentAt(document), nullptr);

    ASSERT_TRUE(app->OpenDocumentFile(document.string().c_str()));
    doc = documentAt(document);
    ASSERT_TRUE(doc);
    QApplication::processEvents();
    layer = currentLayer();
    ASSERT_TRUE(layer);
    const auto* stored = dynamic_cast<const JQ::StoredPathContent*>(layer->path);
    ASSERT_TRUE(stored) << "the layer's path is read back as its stored bytes";
    EXPECT_EQ(stored->content, record);

    // Shown for editing: the path book's tab, the path tool, its editing sub-tools and the
    // text-path tools, which hand the layer's path to the drafter; the view paints each time.
    auto* frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
    ASSERT_TRUE(frame && frame->commandPanel());
    CpBookBox* box = CpBookBox::instance();
    ASSERT_TRUE(box);
    box->selectTab(kPathBookTab);
    auto* pathBook = dynamic_cast<CpBookPathBox*>(box->page(kPathBookTab));
    ASSERT_TRUE(pathBook);
    // The book lists only the empty path every opened document is given; the record is not in it.
    ASSERT_TRUE(doc->state.root);
    const auto listsOnlyTheNewPath = [&] {
        return pathBook->list().count() == 1 && doc->state.root->paths.count == 1 &&
               !dynamic_cast<JQ::StoredPathContent*>(pathBook->list().pathAt(0)) &&
               pathBook->list().pathAt(0)->emptyList();
    };
    EXPECT_TRUE(listsOnlyTheNewPath());
    for (const int32_t tool : {2616, 2628, 2636, 2741, 2744}) {
        frame->commandPanel()->model().selectTool(tool);
        frame->repaint();
        QApplication::processEvents();
        EXPECT_TRUE(listsOnlyTheNewPath()) << "tool " << tool;
    }
    EXPECT_EQ(layer->path, stored);
    EXPECT_EQ(stored->content, record);
}

}  // namespace zjx_path_record_test
