// The image library's 開く and 名前を付けて保存 in the running program: each writable format's save
// panel set as a user sets it, every choice reaching the written file; each readable format
// opened through the dialog; the open panel's options, the file facts, and the options kept
// between runs. Files are read back by outside tools (ImageMagick, libtiff's tiffinfo, netpbm,
// ghostscript, python's zlib) or by their own header bytes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "imgcore/dialogs/file_dialog.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/file_dialog_list.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"

namespace {

namespace fs = std::filesystem;

std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 256> chunk{};
        while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
            text.append(chunk.data(), n);
        if (::pclose(pipe) != 0) return {};
    }
    return text;
}

bool haveTools() {
    return std::system("/usr/bin/identify -version > /dev/null 2>&1") == 0 &&
           std::system("tiffinfo > /dev/null 2>&1; command -v tiffinfo > /dev/null") == 0 &&
           std::system("python3 -c 'import zlib' > /dev/null 2>&1") == 0 &&
           std::system("command -v ppmtotga > /dev/null") == 0;
}

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

uint32_t le32(const std::string& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t le16(const std::string& b, size_t at) {
    if (at + 2 > b.size()) return 0;
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// A 48 x 32 picture: six flat colours in bands over 24 rows, then 8 rows of 48 shades, so that a
// reduction to 16 colours has to merge and one to 256 keeps every colour.
void writePicture(const fs::path& path) {
    fs::create_directories(path.parent_path());
    QImage picture(48, 32, QImage::Format_RGB32);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::white, Qt::black};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
            picture.setPixelColor(x, y,
                                  y < 24 ? colours[(x / 8) % 6] : QColor(5 * x, 255 - 5 * x, 128));
    ASSERT_TRUE(picture.save(QString::fromStdString(path.string()), "PNG"));
}

// Answers every message box with its escape button while it lives, keeping the texts, so that
// an unexpected message fails the test instead of holding it up.
class BoxKeeper {
  public:
    BoxKeeper() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            texts.push_back(box->text().toStdString());
            QAbstractButton* answer = box->escapeButton();
            if (!answer && !box->buttons().isEmpty()) answer = box->buttons().front();
            if (answer) answer->click();
        });
        timer_.start();
    }
    std::vector<std::string> texts;

  private:
    QTimer timer_;
};

// What the user does in the save panel: a list row chosen, a box or a button clicked.
struct Choice {
    enum Kind { row, click } kind;
    int id;
    int value = 0;
};

class SweepImgcoreSavePanels : public appuitest::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (!haveTools()) GTEST_SKIP() << "ImageMagick, libtiff tools, netpbm or python3 missing";
    }
    void TearDown() override {
        JQFileDialog::setDriver(nullptr);
        ProgramTest::TearDown();
    }

    // 名前を付けて保存 into the files folder as `name`, the type of its extension chosen in the
    // type list and the choices made in the format's panel before OK. Returns what the panel
    // showed after the choices (a failure names the control that was missing).
    void saveAs(const std::string& name, const std::vector<Choice>& choices) {
        bool ran = false, closed = false;
        JQFileDialog::setDriver([&](JQFileDialog& d) {
            ran = true;
            JQFileDialog::settle();
            d.chooseFolder(files().string());
            const std::string ext = fs::path(name).extension().string().substr(1);
            d.chooseType(d.typeOfExtension(ext));
            JQFileDialog::settle();
            d.typeName(name);
            for (const Choice& c : choices) {
                QWidget* control = d.panelControl(2, c.id);
                if (!control) {
                    ADD_FAILURE() << "control " << c.id << " in the " << ext << " panel";
                    continue;
                }
                if (c.kind == Choice::row) {
                    auto* combo = qobject_cast<QComboBox*>(control);
                    ASSERT_NE(combo, nullptr) << c.id;
                    ASSERT_TRUE(combo->isEnabled()) << c.id << " is greyed";
                    ASSERT_LT(c.value, combo->count()) << c.id;
                    combo->setCurrentIndex(c.value);
                    emit combo->activated(c.value);
                } else {
                    auto* button = qobject_cast<QAbstractButton*>(control);
                    ASSERT_NE(button, nullptr) << c.id;
                    ASSERT_TRUE(button->isEnabled()) << c.id << " is greyed";
                    button->click();
                }
                JQFileDialog::settle();
            }
            d.clickOk();
            JQFileDialog::settle();
            QFileDialog* list = appuitest::fileListOf(d);
            closed = !list || !list->isVisible();
            if (!closed) d.clickCancel();
        });
        app->m_pMainWnd->routeCommand(kFileSaveAs);
        JQFileDialog::setDriver(nullptr);
        ASSERT_TRUE(ran) << "名前を付けて保存 opened the library's dialog";
        ASSERT_TRUE(closed) << "OK closed the dialog";
        ASSERT_TRUE(fs::exists(files() / name)) << name << " was written";
    }
};

TEST_F(SweepImgcoreSavePanels, EveryPanelsChoicesReachTheWrittenFile) {
    const fs::path source = files() / "bands.png";
    writePicture(source);
    ASSERT_TRUE(startProgram({source.string()}));
    BoxKeeper boxes;

    {
        SCOPED_TRACE("BMP: 256 greys, no dither");
        saveAs("grey.bmp", {{Choice::row, 1087, 8}, {Choice::row, 1088, 0}});
        const std::string b = appuitest::readFile(files() / "grey.bmp");
        ASSERT_GE(b.size(), 54u + 1024u);
        EXPECT_EQ(le16(b, 28), 8) << "8 bits per pixel";
        EXPECT_EQ(le32(b, 46), 256u) << "256 palette entries";
        bool grey = true;
        for (size_t i = 0; i < 256; ++i) {
            const size_t at = 54 + 4 * i;
            grey = grey && b[at] == b[at + 1] && b[at + 1] == b[at + 2];
        }
        EXPECT_TRUE(grey) << "a grey palette";
        EXPECT_EQ(output("/usr/bin/identify -format '%[type]' " + quoted(files() / "grey.bmp")),
                  "Grayscale");
    }
    {
        SCOPED_TRACE("GIF: 16 colours, interlaced");
        saveAs("few.gif", {{Choice::row, 1084, 0}, {Choice::click, 1086}});
        const std::string b = appuitest::readFile(files() / "few.gif");
        ASSERT_GE(b.size(), 13u);
        const int flags = uint8_t(b[10]);
        ASSERT_TRUE(flags & 0x80) << "a global colour table";
        EXPECT_EQ(2 << (flags & 7), 16) << "a 16-entry table";
        EXPECT_EQ(output("/usr/bin/identify -format '%k' " + quoted(files() / "few.gif")), "16");
        EXPECT_EQ(output("/usr/bin/identify -format '%[interlace]' " + quoted(files() / "few.gif")),
                  "GIF");
    }
    {
        SCOPED_TRACE("PNG: full colour, Paeth rows");
        saveAs("paeth.png", {{Choice::click, 1125}});
        // Each row's filter byte, from the inflated image data.
        const std::string filters = output(
            "python3 -c \"import sys,zlib,struct\nd=open(sys.argv[1],'rb').read()\np=8\n"
            "z=b''\nw=h=0\nwhile p<len(d):\n n=struct.unpack('>I',d[p:p+4])[0];t=d[p+4:p+8]\n"
            " if t==b'IHDR': w,h=struct.unpack('>II',d[p+8:p+16])\n if t==b'IDAT': "
            "z+=d[p+8:p+8+n]\n p+=12+n\nr=zlib.decompress(z)\ns=len(r)//h\n"
            "print(sorted(set(r[i*s] for i in range(h))))\" " +
            quoted(files() / "paeth.png"));
        EXPECT_EQ(filters, "[4]\n") << "every row Paeth-filtered";
    }
    {
        SCOPED_TRACE("PNG: 16 colours, Adam7");
        saveAs("few.png", {{Choice::row, 1099, 1}, {Choice::click, 1101}});
        const std::string b = appuitest::readFile(files() / "few.png");
        ASSERT_GE(b.size(), 33u);
        EXPECT_EQ(int(uint8_t(b[24])), 4) << "4 bits a pixel";
        EXPECT_EQ(int(uint8_t(b[25])), 3) << "palette colour";
        EXPECT_EQ(int(uint8_t(b[28])), 1) << "Adam7";
    }
    {
        SCOPED_TRACE("TIFF: 256 greys, PackBits, Macintosh order");
        saveAs("grey.tif", {{Choice::row, 1090, 8}, {Choice::row, 1094, 1}, {Choice::click, 1096}});
        const fs::path file = files() / "grey.tif";
        EXPECT_EQ(appuitest::readFile(file).substr(0, 2), "MM");
        const std::string info = output("tiffinfo " + quoted(file) + " 2>&1");
        EXPECT_NE(info.find("Compression Scheme: PackBits"), std::string::npos) << info;
        EXPECT_NE(info.find("Photometric Interpretation: min-is-black"), std::string::npos) << info;
        EXPECT_NE(info.find("Bits/Sample: 8"), std::string::npos) << info;
    }
    {
        SCOPED_TRACE("JPEG: 低画質, progressive");
        saveAs("low.jpg", {{Choice::row, 1002, 0}, {Choice::click, 1098}});
        const fs::path file = files() / "low.jpg";
        EXPECT_EQ(output("/usr/bin/identify -format '%Q' " + quoted(file)), "30");
        EXPECT_EQ(output("/usr/bin/identify -format '%[jpeg:sampling-factor]' " + quoted(file)),
                  "2x2,1x1,1x1")
            << "YUV 4:1:1";
        EXPECT_EQ(output("/usr/bin/identify -format '%[interlace]' " + quoted(file)), "JPEG")
            << "progressive";
    }
    {
        SCOPED_TRACE("EPS: 8-bit TIFF preview, binary, LF");
        saveAs("view.eps", {{Choice::row, 1104, 2}, {Choice::row, 1105, 1}, {Choice::click, 1108}});
        const std::string b = appuitest::readFile(files() / "view.eps");
        ASSERT_GE(b.size(), 30u);
        EXPECT_EQ(le32(b, 0), 0xC6D3D0C5u) << "a DOS EPS header";
        const uint32_t psAt = le32(b, 4), psLength = le32(b, 8), tiffAt = le32(b, 20),
                       tiffLength = le32(b, 24);
        ASSERT_LE(size_t(psAt) + psLength, b.size());
        ASSERT_LE(size_t(tiffAt) + tiffLength, b.size());
        ASSERT_GT(tiffLength, 0u) << "a TIFF preview";
        const fs::path preview = files() / "preview.tif";
        std::ofstream(preview, std::ios::binary) << b.substr(tiffAt, tiffLength);
        const std::string info = output("tiffinfo " + quoted(preview) + " 2>&1");
        EXPECT_NE(info.find("Bits/Sample: 8"), std::string::npos) << info;
        EXPECT_NE(info.find("palette color"), std::string::npos) << info;
        const std::string ps = b.substr(psAt, psLength);
        const size_t data = ps.find("readstring");
        EXPECT_NE(data, std::string::npos) << "binary samples";
        EXPECT_EQ(ps.find("readhexstring"), std::string::npos);
        EXPECT_EQ(ps.substr(0, ps.find("%%EndComments")).find('\r'), std::string::npos)
            << "LF line ends";
    }
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
}

// A document saved once keeps its save's options for 上書き保存, but 名前を付けて保存 writes
// with what the user has just chosen in the panel, also in the format of the last save.
TEST_F(SweepImgcoreSavePanels, ASecondSaveAsInTheSameFormatTakesThePanelsNewChoices) {
    const fs::path source = files() / "bands.png";
    writePicture(source);
    ASSERT_TRUE(startProgram({source.string()}));
    BoxKeeper boxes;
    saveAs("best.jpg", {{Choice::row, 1002, 3}});
    saveAs("small.jpg", {{Choice::row, 1002, 0}});
    EXPECT_EQ(output("/usr/bin/identify -format '%Q' " + quoted(files() / "best.jpg")), "95");
    EXPECT_EQ(output("/usr/bin/identify -format '%Q' " + quoted(files() / "small.jpg")), "30")
        << "低画質   (高圧縮率)";
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
}

// The choices made in a panel are the library's remembered options: kept in the Env folder
// when the program ends, shown again by the next start's 名前を付けて保存.
TEST_F(SweepImgcoreSavePanels, ThePanelsChoicesComeBackAfterARestart) {
    const fs::path source = files() / "bands.png";
    writePicture(source);
    ASSERT_TRUE(startProgram({source.string()}));
    saveAs("low.jpg", {{Choice::row, 1002, 0}, {Choice::click, 1098}});
    stop();

    ASSERT_TRUE(startProgram({source.string()}));
    bool ran = false;
    int listed = -1, jpegType = -2, preset = -1;
    bool progressive = false;
    std::string quality;
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        ran = true;
        JQFileDialog::settle();
        jpegType = d.typeOfExtension("jpg");
        d.chooseType(jpegType);
        JQFileDialog::settle();
        listed = d.listedType();
        if (auto* c = qobject_cast<QComboBox*>(d.panelControl(2, 1002))) preset = c->currentIndex();
        if (auto* b = qobject_cast<QAbstractButton*>(d.panelControl(2, 1098)))
            progressive = b->isChecked();
        if (auto* e = qobject_cast<QLineEdit*>(d.panelControl(2, 1108)))
            quality = e->text().toStdString();
        d.clickCancel();
    });
    app->m_pMainWnd->routeCommand(kFileSaveAs);
    JQFileDialog::setDriver(nullptr);
    ASSERT_TRUE(ran);
    ASSERT_EQ(listed, jpegType);
    EXPECT_EQ(preset, 0) << "低画質   (高圧縮率)";
    EXPECT_TRUE(progressive);
    EXPECT_EQ(quality, "30");
}

// 開く on a file of each readable format made by outside tools, chosen in the library's dialog
// and opened with OK, then 名前を付けて保存 as a full-colour PNG: the picture is the one the file
// was made from (a JPEG within its loss).
TEST_F(SweepImgcoreSavePanels, EveryFormatOpensFromTheOpenDialogAsThePictureItWasMadeFrom) {
    const fs::path source = files() / "bands.png";
    writePicture(source);
    struct Case {
        std::string name, make;  // `make` writes the file from SRC to OUT
        int fuzzPercent;         // lossy formats
    };
    // ImageMagick's BMP is asked for the Windows 3 header (its newer headers are refused), its
    // PSD for RGB in PackBits (its indexed PSD is one ImageMagick itself cannot read back, and
    // ZIP-compressed layers are not read); the TGA comes from netpbm, since ImageMagick 6 writes
    // its rows top first under a header that says bottom first.
    const std::vector<Case> cases = {
        {"a.bmp", "convert SRC BMP3:OUT", 0},
        {"a.gif", "convert SRC OUT", 0},
        {"a.jpg", "convert SRC -quality 95 OUT", 6},
        {"a.pcx", "convert SRC OUT", 0},
        {"a.psd", "convert SRC -type TrueColor -compress RLE OUT", 0},
        {"a.tga", "pngtopnm SRC | ppmtotga -rgb > OUT", 0},
        {"a.tif", "convert SRC -compress lzw OUT", 0},
        {"a.ico", "convert SRC OUT", 0},
        {"a.pcd", "convert SRC -resize 768x512! OUT", -1},  // its colours: the size only
    };
    ASSERT_TRUE(startProgram());
    BoxKeeper boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = files() / c.name;
        std::string make = c.make;
        make.replace(make.find("SRC"), 3, quoted(source));
        make.replace(make.find("OUT"), 3, quoted(file));
        ASSERT_EQ(std::system((make + " 2>/dev/null").c_str()), 0) << make;
        bool ran = false;
        JQFileDialog::setDriver([&](JQFileDialog& d) {
            ran = true;
            JQFileDialog::settle();
            d.chooseFolder(files().string());
            JQFileDialog::settle();
            d.selectName(c.name);
            JQFileDialog::settle();
            d.clickOk();
            JQFileDialog::settle();
            QFileDialog* list = appuitest::fileListOf(d);
            if (list && list->isVisible()) d.clickCancel();
        });
        app->m_pMainWnd->routeCommand(kFileOpen);
        JQFileDialog::setDriver(nullptr);
        ASSERT_TRUE(ran);
        ASSERT_TRUE(boxes.texts.empty()) << boxes.texts.front();
        CDocument* doc = app->m_pMainWnd->GetActiveDocument();
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(fs::path(doc->GetPathName()).filename().string(), c.name) << "opened";
        const std::string saved = c.name + ".png";
        saveAs(saved, {{Choice::row, 1099, 0}});
        if (c.fuzzPercent < 0) {
            EXPECT_EQ(output("/usr/bin/identify -format '%wx%h' " + quoted(files() / saved)),
                      "768x512");
        } else {
            const std::string differing =
                output("/usr/bin/compare -metric AE -fuzz " + std::to_string(c.fuzzPercent) + "% " +
                       quoted(source) + " " + quoted(files() / saved) + " null: 2>&1; true");
            EXPECT_EQ(differing, "0") << "pixels that differ from the picture";
        }
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
        boxes.texts.clear();
    }
}

// The JPEG open panel's choices reach the opened document: a resolution typed in and
// ｸﾞﾚｰ階調化 checked give a 300 dpi grey picture.
TEST_F(SweepImgcoreSavePanels, TheJpegOpenPanelsResolutionAndGreyReachTheDocument) {
    const fs::path source = files() / "bands.png", file = files() / "colour.jpg";
    writePicture(source);
    ASSERT_EQ(std::system(("/usr/bin/convert " + quoted(source) +
                           " -units PixelsPerInch -density 72 -quality 95 " + quoted(file))
                              .c_str()),
              0);
    ASSERT_TRUE(startProgram());
    BoxKeeper boxes;
    bool ran = false;
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        ran = true;
        JQFileDialog::settle();
        d.chooseFolder(files().string());
        JQFileDialog::settle();
        d.selectName("colour.jpg");
        JQFileDialog::settle();
        auto* resolution = qobject_cast<QLineEdit*>(d.panelControl(2, 1066));
        auto* grey = qobject_cast<QAbstractButton*>(d.panelControl(2, 1068));
        ASSERT_NE(resolution, nullptr);
        ASSERT_NE(grey, nullptr);
        EXPECT_EQ(resolution->text().toStdString(), "72") << "the file's own resolution";
        resolution->setText("300");
        grey->click();
        JQFileDialog::settle();
        d.clickOk();
        JQFileDialog::settle();
        QFileDialog* list = appuitest::fileListOf(d);
        if (list && list->isVisible()) d.clickCancel();
    });
    app->m_pMainWnd->routeCommand(kFileOpen);
    JQFileDialog::setDriver(nullptr);
    ASSERT_TRUE(ran);
    CDocument* doc = app->m_pMainWnd->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(fs::path(doc->GetPathName()).filename().string(), "colour.jpg");
    saveAs("opened.png", {{Choice::row, 1099, 0}});
    const fs::path saved = files() / "opened.png";
    // pHYs in pixels per metre: 300 dpi is 11811.
    EXPECT_EQ(output("python3 -c \"import sys,struct\nd=open(sys.argv[1],'rb').read()\n"
                     "i=d.find(b'pHYs')\nprint(struct.unpack('>IIB',d[i+4:i+13]))\" " +
                     quoted(saved)),
              "(11811, 11811, 1)\n")
        << "the resolution typed in the panel";
    EXPECT_EQ(output("/usr/bin/convert " + quoted(saved) +
                     " -colorspace HSL -channel G -separate +channel -format '%[fx:maxima]' info:"),
              "0")
        << "no pixel has any saturation";
}

// The resolution the open panel shows for a file is that file's own: opened as shown, it is not
// imposed on the next file, which keeps its own resolution whether it is opened through the
// dialog or not.
TEST_F(SweepImgcoreSavePanels, AResolutionLeftAsShownStaysWithItsFile) {
    const fs::path source = files() / "bands.png";
    writePicture(source);
    for (const char* dpi : {"200", "150"})
        ASSERT_EQ(
            std::system(("/usr/bin/convert " + quoted(source) + " -units PixelsPerInch -density " +
                         dpi + " " + quoted(files() / (std::string("d") + dpi + ".jpg")))
                            .c_str()),
            0);
    ASSERT_TRUE(startProgram());
    BoxKeeper boxes;
    std::string shown;
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        JQFileDialog::settle();
        d.chooseFolder(files().string());
        JQFileDialog::settle();
        d.selectName("d200.jpg");
        JQFileDialog::settle();
        if (auto* e = qobject_cast<QLineEdit*>(d.panelControl(2, 1066)))
            shown = e->text().toStdString();
        d.clickOk();
        JQFileDialog::settle();
        QFileDialog* list = appuitest::fileListOf(d);
        if (list && list->isVisible()) d.clickCancel();
    });
    app->m_pMainWnd->routeCommand(kFileOpen);
    JQFileDialog::setDriver(nullptr);
    EXPECT_EQ(shown, "200");
    ASSERT_NE(app->OpenDocumentFile((files() / "d150.jpg").c_str()), nullptr);
    CDocument* doc = app->m_pMainWnd->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(fs::path(doc->GetPathName()).filename().string(), "d150.jpg");
    saveAs("d150.png", {{Choice::row, 1099, 0}});
    // pHYs in pixels per metre: 150 dpi is 5906.
    EXPECT_EQ(output("python3 -c \"import sys,struct\nd=open(sys.argv[1],'rb').read()\n"
                     "i=d.find(b'pHYs')\nprint(struct.unpack('>IIB',d[i+4:i+13]))\" " +
                     quoted(files() / "d150.png")),
              "(5906, 5906, 1)\n");
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
}

// A file clicked in the open dialog's list while the name field is empty shows its facts, as it
// does with a name already in the field: the list makes the row current before it selects it
// and writes its name into the field.
TEST_F(SweepImgcoreSavePanels, AFileClickedInTheListShowsItsFacts) {
    const fs::path source = files() / "bands.png";
    writePicture(source);
    ASSERT_TRUE(startProgram());
    std::string facts, field;
    bool clicked = false;
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        JQFileDialog::settle();
        d.chooseFolder(files().string());
        QFileDialog* list = appuitest::fileListOf(d);
        auto* model = list ? list->findChild<QFileSystemModel*>() : nullptr;
        ASSERT_NE(model, nullptr);
        QAbstractItemView* view = nullptr;
        QModelIndex index;
        appuitest::pumpUntil([&] {
            index = model->index(QString::fromStdString(source.string()));
            for (QAbstractItemView* v : list->findChildren<QAbstractItemView*>())
                if (v->isVisible() && v->model() == model) view = v;
            return index.isValid() && view;
        });
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(index.isValid());
        // A press on the row, as the list handles it: the focus, the current row, the selection.
        view->setFocus();
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        view->selectionModel()->select(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        clicked = true;
        JQFileDialog::settle();
        field = d.fileNameText();
        if (QWidget* w = static_cast<QWidget*>(d.panelWindow(1)))
            for (QLabel* l : w->findChildren<QLabel*>()) facts += l->text().toStdString() + "|";
        d.clickCancel();
    });
    app->m_pMainWnd->routeCommand(kFileOpen);
    JQFileDialog::setDriver(nullptr);
    ASSERT_TRUE(clicked);
    ASSERT_EQ(field, "bands.png");
    // The library's own size text ("5,691ﾊﾞｲﾄ"), not the program's properties text of the same
    // function name ("5.6KB(5691 ﾊﾞｲﾄ)"), which once replaced it in the running program.
    const uintmax_t bytes = fs::file_size(source);
    ASSERT_LT(bytes, 1000000u);
    std::string grouped = std::to_string(bytes);
    for (int at = int(grouped.size()) - 3; at > 0; at -= 3) grouped.insert(size_t(at), ",");
    EXPECT_NE(("|" + facts).find("|" + grouped + "ﾊﾞｲﾄ|"), std::string::npos)
        << "the file's size: " << facts;
}

// A CMYK picture: the JPEG and TIFF panels offer to keep it CMYK and keep it so, the formats that
// write RGB only say so in their panels.
TEST_F(SweepImgcoreSavePanels, ACmykPictureIsKeptCmykWhereThePanelsOfferIt) {
    const fs::path rgb = files() / "bands.png", source = files() / "cmyk.tif";
    writePicture(rgb);
    ASSERT_EQ(
        std::system(
            ("/usr/bin/convert " + quoted(rgb) + " -colorspace CMYK " + quoted(source)).c_str()),
        0);
    ASSERT_TRUE(startProgram({source.string()}));
    BoxKeeper boxes;
    struct Shown {
        std::vector<std::string> sampling;
        bool convertEnabled = false, convertChecked = true, rgbNoteShown = false;
    } shown;
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        JQFileDialog::settle();
        d.chooseFolder(files().string());
        d.chooseType(d.typeOfExtension("jpg"));
        JQFileDialog::settle();
        if (auto* c = qobject_cast<QComboBox*>(d.panelControl(2, 1003)))
            for (int i = 0; i < c->count(); ++i)
                shown.sampling.push_back(c->itemText(i).toStdString());
        if (auto* b = qobject_cast<QAbstractButton*>(d.panelControl(2, 1116))) {
            shown.convertEnabled = b->isEnabled();
            shown.convertChecked = b->isChecked();
        }
        d.chooseType(d.typeOfExtension("png"));
        JQFileDialog::settle();
        if (QWidget* note = d.panelControl(2, 1128)) shown.rgbNoteShown = note->isVisible();
        d.clickCancel();
    });
    app->m_pMainWnd->routeCommand(kFileSaveAs);
    JQFileDialog::setDriver(nullptr);
    EXPECT_EQ(shown.sampling, std::vector<std::string>{"CMYK 1:1:1:1"});
    EXPECT_TRUE(shown.convertEnabled);
    EXPECT_FALSE(shown.convertChecked);
    EXPECT_TRUE(shown.rgbNoteShown) << "ＲＧＢ形式で保存されます";

    saveAs("kept.jpg", {});
    EXPECT_EQ(output("/usr/bin/identify -format '%[colorspace]' " + quoted(files() / "kept.jpg")),
              "CMYK");
    saveAs("kept.tif", {});
    const std::string info = output("tiffinfo " + quoted(files() / "kept.tif") + " 2>&1");
    EXPECT_NE(info.find("Photometric Interpretation: separated"), std::string::npos) << info;
    saveAs("made.png", {{Choice::row, 1099, 0}});
    EXPECT_EQ(output("/usr/bin/identify -format '%[colorspace]' " + quoted(files() / "made.png")),
              "sRGB");
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
}

// An EPS the program wrote opens again as the picture it holds, and ghostscript draws it so too.
TEST_F(SweepImgcoreSavePanels, AnEpsItWroteOpensAgainAsThePicture) {
    if (std::system("command -v gs > /dev/null") != 0) GTEST_SKIP() << "ghostscript missing";
    const fs::path source = files() / "bands.png";
    writePicture(source);
    ASSERT_TRUE(startProgram({source.string()}));
    BoxKeeper boxes;
    saveAs("plain.eps", {});
    const fs::path eps = files() / "plain.eps", drawn = files() / "drawn.ppm";
    // At the picture's own resolution ghostscript draws one pixel a sample.
    const std::string dpi =
        output("/usr/bin/identify -units PixelsPerInch -format '%[fx:int(resolution.x+0.5)]' " +
               quoted(source));
    ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=ppmraw -r" + dpi +
                           " -o " + quoted(drawn) + " " + quoted(eps) + " > /dev/null 2>&1")
                              .c_str()),
              0);
    EXPECT_EQ(output("/usr/bin/compare -metric AE " + quoted(source) + " " + quoted(drawn) +
                     " null: 2>&1; true"),
              "0")
        << "ghostscript's drawing";
    ASSERT_NE(app->OpenDocumentFile(eps.c_str()), nullptr);
    saveAs("again.png", {{Choice::row, 1099, 0}});
    EXPECT_EQ(output("/usr/bin/compare -metric AE " + quoted(source) + " " +
                     quoted(files() / "again.png") + " null: 2>&1; true"),
              "0");
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
}

// 合成する背景 (1115): a transparent part of the picture is laid over the chosen colour in a
// format without transparency.
TEST_F(SweepImgcoreSavePanels, TheChosenBackgroundFillsWhatIsTransparent) {
    const fs::path source = files() / "half.png";
    QImage picture(32, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) picture.setPixelColor(x, y, QColor(Qt::red));
    fs::create_directories(files());
    ASSERT_TRUE(picture.save(QString::fromStdString(source.string()), "PNG"));
    ASSERT_TRUE(startProgram({source.string()}));
    BoxKeeper boxes;
    struct Case {
        std::string name;
        int row;
        std::string expected;  // the transparent half's colour
    };
    for (const Case& c : {Case{"black.bmp", 1, "(0,0,0)"}, Case{"white.bmp", 0, "(255,255,255)"}}) {
        SCOPED_TRACE(c.name);
        saveAs(c.name, {{Choice::row, 1115, c.row}});
        const fs::path file = files() / c.name;
        EXPECT_EQ(output("/usr/bin/convert " + quoted(file) +
                         " -format '(%[fx:int(255*p{24,8}.r)],%[fx:int(255*p{24,8}.g)],"
                         "%[fx:int(255*p{24,8}.b)])' info:"),
                  c.expected);
        EXPECT_EQ(output("/usr/bin/convert " + quoted(file) +
                         " -format '(%[fx:int(255*p{4,8}.r)],%[fx:int(255*p{4,8}.g)],"
                         "%[fx:int(255*p{4,8}.b)])' info:"),
                  "(255,0,0)");
    }
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
}

}  // namespace
