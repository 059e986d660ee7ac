// Names in a .zjx as the running program writes and reads them: layer and path names go into
// the file as CP932 bytes (read back from the saved file by python3's olefile), a name with a
// character CP932 cannot hold keeps a "?" in its place, and a file holding CP932 names (as the
// original writes them) opens with those names in a native and in a flat file, a byte that
// starts no CP932 character showing as U+FFFD. The books' name fields refuse such characters
// as they are typed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/native/native_file.h"
#include "document/zud_doc.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/compound/compound_file.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "tests/engine/stroke/path_fixture.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/app/zud_doc_template.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/layer/uzud_ele_layer.h"
#include "ui/books/rowlist/flag_row_list.h"
#include "ui/books/select/uzud_ele_select.h"
#include "ui/books/undo/uzud_ele_undo.h"
#include "ui/controls/menu_button.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"

namespace zjx_names_test {

namespace fs = std::filesystem;

// The names in CP932, from Python's cp932 codec.
const std::string kBackgroundCp932 = "\x94\x77\x8c\x69\xda\xb2\xd4\x82\x50";  // 背景ﾚｲﾔ１
const std::string kNewLayerCp932 = "\x90\x56\x8b\x4b\xda\xb2\xd4";            // 新規ﾚｲﾔ
const std::string kPathCp932 = "\xca\xdf\xbd\x82\x50";                        // ﾊﾟｽ１
const std::string kNewPathCp932 = "\x90\x56\x8b\x4b\xca\xdf\xbd\xda\xb2\xd4";  // 新規ﾊﾟｽﾚｲﾔ
const std::string kDamagedCp932 = "Ti\x81 tle";  // a lead byte without its trail

// A name record: int32 length with the NUL, the bytes, the NUL.
std::string nameRecord(const std::string& bytes) {
    const auto n = static_cast<uint32_t>(bytes.size() + 1);
    std::string record(4, '\0');
    for (int i = 0; i < 4; ++i) record[size_t(i)] = char((n >> (8 * i)) & 0xFF);
    return record + bytes + '\0';
}

size_t placeOf(const std::vector<uint8_t>& stream, const std::string& bytes) {
    const std::vector<uint8_t> pattern(bytes.begin(), bytes.end());
    const auto at = std::search(stream.begin(), stream.end(), pattern.begin(), pattern.end());
    return at == stream.end() ? std::string::npos : size_t(at - stream.begin());
}

bool holds(const std::vector<uint8_t>& stream, const std::string& bytes) {
    return placeOf(stream, bytes) != std::string::npos;
}

// Replaces the place of `from` with `to` (the same length).
bool patch(std::vector<uint8_t>& stream, const std::string& from, const std::string& to) {
    const size_t at = placeOf(stream, from);
    if (at == std::string::npos || from.size() != to.size()) return false;
    std::copy(to.begin(), to.end(), stream.begin() + std::ptrdiff_t(at));
    return true;
}

// The "Image" stream of a compound file as python3's olefile reads it.
std::vector<uint8_t> olefileImageStream(const fs::path& file) {
    // Debian's python3 carries python3-olefile; a version manager's shim may not.
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    const std::string command = python +
                                " -c \"import sys, olefile; sys.stdout.buffer.write("
                                "olefile.OleFileIO(sys.argv[1]).openstream('Image').read())\" '" +
                                file.string() + "'";
    std::vector<uint8_t> bytes;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        uint8_t buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        pclose(pipe);
    }
    return bytes;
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

// Types the text one character at a time as key presses carrying it (QTest types ASCII only).
void typeText(QWidget& w, const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(&w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(&w, &release);
    }
}

class ZjxNamesProgram : public appuitest::PrivateFoldersTest {
  protected:
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }

    CZudDoc* start() {
        const fs::path png = files() / "grey.png";
        QImage grey(16, 12, QImage::Format_RGB32);
        grey.fill(Qt::gray);
        if (!grey.save(QString::fromStdString(png.string()))) return nullptr;
        installBookPages();
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                           QString::fromStdString(png.string())});
        if (!app->InitInstance() || !CpBookBox::instance()) return nullptr;
        CDocument::setSavePrompt([](CDocument&) { return CDocument::SavePromptAnswer::discard; });
        return documentAt(png);
    }
    CZudDoc* documentAt(const fs::path& path) const {
        for (const auto& doc : app->docTemplate()->documents())
            if (doc->GetPathName() == path.string()) return dynamic_cast<CZudDoc*>(doc.get());
        return nullptr;
    }
    // The book page's field of the id.
    static QLineEdit* bookField(int tab, int id) {
        QWidget* page = CpBookBox::instance()->page(tab);
        return page ? page->findChild<QLineEdit*>(QString::number(id)) : nullptr;
    }
    static JQ::FBitmap* dataGroup(CZudDoc& doc) {
        return doc.state.root && doc.state.root->childCount() > 0 ? doc.state.root->child(0)
                                                                  : nullptr;
    }
    static std::vector<std::string> layerNames(CZudDoc& doc) {
        std::vector<std::string> names;
        if (JQ::FBitmap* data = dataGroup(doc))
            for (JQ::FBitmap* layer : data->children()) names.emplace_back(layer->name.c_str());
        return names;
    }
    static std::vector<std::string> pathNames(CZudDoc& doc) {
        std::vector<std::string> names;
        for (JQ::FStroke::Basis* p : doc.state.root->paths)
            names.emplace_back(p->pathName() ? p->pathName() : "");
        return names;
    }
    static void addPath(CZudDoc& doc, const char* name) {
        auto* path = new path_test::Basis();
        path->name.set(name);
        path_test::addLine(*path, {1, 2}, {5, 6});
        doc.state.root->addPath(path);
    }
    void addLayerFromTheBook() {
        auto* page = dynamic_cast<UZudEleLayer*>(CpBookBox::instance()->page(kLayerBookTab));
        ASSERT_NE(page, nullptr);
        page->menuButton().click();
        QMenu* menu = page->openMenu();
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->findChildren<QAction*>())
            if (a->objectName() == QLatin1String("34102")) a->trigger();
        menu->close();
        QCoreApplication::processEvents();  // the command runs once the menu has closed
    }

    std::unique_ptr<CZudApp> app;
};

TEST_F(ZjxNamesProgram, NamesAreSavedInCp932AndOpenAgain) {
    CZudDoc* doc = start();
    ASSERT_NE(doc, nullptr);
    // The layer named in the layer book's field as a user types it.
    QLineEdit* name = bookField(kLayerBookTab, 1812);
    ASSERT_NE(name, nullptr);
    name->selectAll();
    name->del();
    typeText(*name, QString::fromUtf8("背景ﾚｲﾔ１"));
    EXPECT_EQ(name->text(), QString::fromUtf8("背景ﾚｲﾔ１"));
    ASSERT_EQ(layerNames(*doc), std::vector<std::string>{"背景ﾚｲﾔ１"});
    addLayerFromTheBook();  // named 新規ﾚｲﾔ
    addLayerFromTheBook();
    JQ::FBitmap* data = dataGroup(*doc);
    ASSERT_TRUE(data && data->childCount() == 3);
    // A name from elsewhere (a file's name) that CP932 cannot hold whole.
    data->child(2)->setName(JQ::String("café"));
    addPath(*doc, "ﾊﾟｽ１");
    ASSERT_EQ(layerNames(*doc), (std::vector<std::string>{"背景ﾚｲﾔ１", "新規ﾚｲﾔ", "café"}));

    const fs::path saved = files() / "names.zjx";
    ASSERT_TRUE(doc->OnSaveDocument(saved.string()));
    const std::vector<uint8_t> stream = olefileImageStream(saved);
    ASSERT_GT(stream.size(), 32u) << "olefile read no Image stream";
    EXPECT_TRUE(holds(stream, nameRecord(kBackgroundCp932)));
    EXPECT_TRUE(holds(stream, nameRecord(kNewLayerCp932)));
    EXPECT_TRUE(holds(stream, nameRecord(kPathCp932)));
    EXPECT_TRUE(holds(stream, nameRecord(kNewPathCp932)));  // the document's own path
    EXPECT_TRUE(holds(stream, nameRecord("caf?")));
    for (const char* utf8 : {"背景", "新規ﾚｲﾔ", "ﾊﾟｽ", "café"})
        EXPECT_FALSE(holds(stream, utf8)) << utf8 << " is in the file as UTF-8";

    doc->OnCloseDocument();
    QApplication::processEvents();
    ASSERT_TRUE(app->OpenDocumentFile(saved.string().c_str()));
    QApplication::processEvents();
    CZudDoc* opened = documentAt(saved);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(layerNames(*opened), (std::vector<std::string>{"背景ﾚｲﾔ１", "新規ﾚｲﾔ", "caf?"}));
    EXPECT_EQ(pathNames(*opened), (std::vector<std::string>{"新規ﾊﾟｽﾚｲﾔ", "ﾊﾟｽ１"}));
}

// A file whose names the original wrote in CP932: the program's own file with placeholder names
// of the same byte lengths, the CP932 bytes put in their places.
TEST_F(ZjxNamesProgram, AFileWithCp932NamesOpensWithThoseNames) {
    CZudDoc* doc = start();
    ASSERT_NE(doc, nullptr);
    addLayerFromTheBook();
    addLayerFromTheBook();
    JQ::FBitmap* data = dataGroup(*doc);
    ASSERT_TRUE(data && data->childCount() == 3);
    data->child(0)->setName(JQ::String("AAAAAAAAA"));
    data->child(1)->setName(JQ::String("BBBBBBB"));
    data->child(2)->setName(JQ::String("CCCCCCC"));
    addPath(*doc, "DDDDD");
    const fs::path saved = files() / "placeholders.zjx";
    ASSERT_TRUE(doc->OnSaveDocument(saved.string()));
    doc->OnCloseDocument();
    QApplication::processEvents();

    std::vector<uint8_t> image = olefileImageStream(saved);
    ASSERT_TRUE(patch(image, nameRecord("AAAAAAAAA"), nameRecord(kBackgroundCp932)));
    ASSERT_TRUE(patch(image, nameRecord("BBBBBBB"), nameRecord(kNewLayerCp932)));
    ASSERT_TRUE(patch(image, nameRecord("CCCCCCC"), nameRecord(kDamagedCp932)));
    ASSERT_TRUE(patch(image, nameRecord("DDDDD"), nameRecord(kPathCp932)));
    const fs::path native = files() / "cp932_names.zjx";
    const fs::path flat = files() / "cp932_names_flat.zjx";
    writeNative(native, image);
    std::ofstream(flat, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));

    for (const fs::path& file : {native, flat}) {
        ASSERT_TRUE(app->OpenDocumentFile(file.string().c_str())) << file;
        QApplication::processEvents();
        CZudDoc* opened = documentAt(file);
        ASSERT_NE(opened, nullptr) << file;
        EXPECT_EQ(layerNames(*opened),
                  (std::vector<std::string>{"背景ﾚｲﾔ１", "新規ﾚｲﾔ", "Ti\xEF\xBF\xBD tle"}))
            << file;
        EXPECT_EQ(pathNames(*opened), (std::vector<std::string>{"新規ﾊﾟｽﾚｲﾔ", "ﾊﾟｽ１"})) << file;
    }
}

// Every name field of the books whose names the files keep refuses what CP932 cannot hold.
TEST_F(ZjxNamesProgram, TheBooksNameFieldsRefuseWhatCp932CannotHold) {
    ASSERT_NE(start(), nullptr);
    const struct {
        int tab;
        int id;
        const char* what;
    } fields[] = {
        {kLayerBookTab, 1812, "layer name"},    {kPathBookTab, 1816, "path name"},
        {kSelectionBookTab, 1816, "selection"}, {kScrapBookTab, 1816, "scrap name"},
        {kUndoBookTab, 1817, "snapshot name"},
    };
    for (const auto& f : fields) {
        QLineEdit* field = bookField(f.tab, f.id);
        ASSERT_NE(field, nullptr) << f.what;
        field->selectAll();
        field->del();
        typeText(*field, QString::fromUtf8("aé表"));
        EXPECT_EQ(field->text(), QString::fromUtf8("a表")) << f.what;
    }
}

// A name typed into the current row of the selection or undo book is kept when the user clicks
// another row, as when Return ends the typing.
TEST_F(ZjxNamesProgram, ANameTypedInARowIsKeptWhenAnotherRowIsClicked) {
    ASSERT_NE(start(), nullptr);
    constexpr uint32_t kSelectAll = 33501;
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kSelectAll));
    const auto selectionRows = [](QWidget* page) -> FlagRowList* {
        auto& book = dynamic_cast<UZudEleSelect&>(*page);
        EXPECT_EQ(book.runCommand(UZudEleSelect::kStoreCommand), 1);
        EXPECT_EQ(book.runCommand(UZudEleSelect::kStoreCommand), 1);
        return &book.rows();
    };
    const auto snapshotRows = [](QWidget* page) -> FlagRowList* {
        auto& book = dynamic_cast<UZudEleUndo&>(*page);
        EXPECT_EQ(book.runCommand(UZudEleUndo::kRecordCommand), 1);
        EXPECT_EQ(book.runCommand(UZudEleUndo::kRecordCommand), 1);
        return &book.rows();
    };
    const struct {
        int tab;
        int field;
        std::function<FlagRowList*(QWidget*)> storeTwice;
        const char* what;
    } books[] = {
        {kSelectionBookTab, 1816, selectionRows, "selection"},
        {kUndoBookTab, 1817, snapshotRows, "snapshot"},
    };
    for (const auto& b : books) {
        SCOPED_TRACE(b.what);
        CpBookBox::instance()->selectTab(b.tab);
        QWidget* page = CpBookBox::instance()->page(b.tab);
        ASSERT_NE(page, nullptr);
        FlagRowList* rows = b.storeTwice(page);
        ASSERT_TRUE(rows && rows->count() >= 2);
        const int32_t typedRow = rows->currentRow();
        ASSERT_GE(typedRow, 0);
        QLineEdit* field = bookField(b.tab, b.field);
        ASSERT_TRUE(field && field->isVisible());
        field->setFocus();
        field->selectAll();
        field->del();
        typeText(*field, QStringLiteral("X2"));
        const int32_t other = typedRow == 0 ? 1 : 0;
        const QPoint at(rows->width() - 10, other * 37 + 18);
        QMouseEvent press(QEvent::MouseButtonPress, at, rows->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(rows, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, rows->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(rows, &release);
        QApplication::processEvents();
        EXPECT_EQ(rows->currentRow(), other);
        ASSERT_NE(rows->rowAt(typedRow), nullptr);
        EXPECT_STREQ(rows->rowAt(typedRow)->name.c_str(), "X2");
    }
}

}  // namespace zjx_names_test
