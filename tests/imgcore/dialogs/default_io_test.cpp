/*
 * Tests the fallback format handler, its four panels and the text helpers they use. The helpers
 * are checked with plain tables, and the handler by the slots it fills and the records it
 * prepares. The panel tests follow the dialog's order: create, loadInfo where the panel uses a
 * record, file notifications, then destroy. A notification carries a flag word and an optional
 * FileNotify, and the flags decide whether a panel shows facts, empties itself or reports an
 * unreadable file. The panels are members of one shared handler, so a test must not leave one
 * created.
 */
#include "imgcore/dialogs/default_io.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QGroupBox>
#include <QLabel>

#include <QLineEdit>
#include "imgcore/core/format_table.h"
#include "imgcore/core/platform_seams.h"
#include "imgcore/dialogs/panel_texts.h"
#include "imgcore/dialogs/qt_host.h"

#include "qt_app.h"
#include "slow_format.h"

namespace {

PixInfo_t pixOf(int model, int bpp, int bps) {
    PixInfo_t p;
    p.model = model;
    p.bitsPerPixel = bpp;
    p.bitsPerSample = bps;
    return p;
}

QString panelText(const W32Dialog& panel, int id) {
    QWidget* w = widgetOf(W32Window(panel.window()).getDlgItem(id));
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    return "<none>";
}

// WPARAM carries the address of the flag word, not its value. The word is this function's own
// parameter, so the message has to be handled before the call returns.
LRESULT notifyPanel(const W32Dialog& panel, uint32_t word, const FileNotify* rec) {
    return sendDlgMessage(panel.window(), WM_FILE_NOTIFY, reinterpret_cast<WPARAM>(&word),
                          reinterpret_cast<LPARAM>(rec));
}

}  // namespace

// From 1,000,000 bytes on, the size is given in units of 1024 bytes, rounded up: 2,000,000 / 1024
// = 1953.1 gives 1,954KB. At 999,999 it is still written in bytes.
TEST(PanelTexts, FileSizes) {
    struct Case {
        int64_t bytes;
        const char* want;
    } cases[] = {
        {2000000, "1,954KB"}, {999999, "999,999ﾊﾞｲﾄ"}, {1000000, "977KB"},
        {0, "0ﾊﾞｲﾄ"},         {1024, "1,024ﾊﾞｲﾄ"},
    };
    for (const Case& c : cases) EXPECT_EQ(fileSizeText(c.bytes), c.want) << c.bytes;
}

// Grey levels are 2 to the power of the bits, so 4 bits give 16 and 16 bits give 65536. KIND12
// counts the same way from bitsPerPixel, 12 giving 4,096, but 40 bits show the same figure as 24.
TEST(PanelTexts, ColourTextsFirstMatchWins) {
    struct Case {
        PixInfo_t p;
        const char* want;
    } cases[] = {
        {pixOf(PIXMODEL_MONO, 1, 1), "ﾓﾉｸﾛ"},
        {pixOf(PIXMODEL_RGB, 16, 5), "ﾊｲｶﾗｰ"},
        {pixOf(PIXMODEL_GREY, 8, 8), "ｸﾞﾚｰ 256階調"},
        {pixOf(PIXMODEL_GREY, 4, 4), "ｸﾞﾚｰ 16階調"},
        {pixOf(PIXMODEL_GREY, 16, 16), "ｸﾞﾚｰ 65536階調"},
        {pixOf(PIXMODEL_INDEXED, 8, 8), " 256"},
        {pixOf(PIXMODEL_RGB, 24, 8), "ﾌﾙｶﾗｰ 24ﾋﾞｯﾄ"},
        {pixOf(PIXMODEL_RGB, 48, 16), "ﾌﾙｶﾗｰ 48ﾋﾞｯﾄ"},
        {pixOf(PIXMODEL_CMYK, 32, 8), "CMYK 32ﾋﾞｯﾄ"},
        {pixOf(PIXMODEL_CMYK, 64, 16), "CMYK 64ﾋﾞｯﾄ"},
        {pixOf(PIXMODEL_KIND12, 24, 12), "16,777,216"},
        {pixOf(PIXMODEL_KIND12, 40, 12), "16,777,216"},  // beyond 31 bits
        {pixOf(PIXMODEL_KIND12, 12, 12), "4,096"},
    };
    for (const Case& c : cases) EXPECT_EQ(previewColourText(c.p), c.want) << c.want;
}

TEST(DefaultIO, StandsLastAndHandsOutItsPanels) {
    EXPECT_EQ(defaultImgHandler(), &DEFIO::defaultIO());
    DEFIO::XxxIO& io = DEFIO::defaultIO();
    EXPECT_STREQ(io.loadType()->filter, "すべてのﾌｧｲﾙ");
    EXPECT_STREQ(io.loadType()->ext, "");
    // This is not a real panel, just a recognisable non-null value that reveals whether a slot was
    // written.
    iIMGIO::DLGUI* marker = reinterpret_cast<iIMGIO::DLGUI*>(&io);
    iIMGIO::DLGUI* open[4] = {nullptr, nullptr, nullptr, marker};
    EXPECT_EQ(io.loadOpt(open, 0), 10);
    EXPECT_EQ(open[0], &io.loadPreview);
    EXPECT_EQ(open[1], &io.loadFacts);
    EXPECT_EQ(open[2], &io.loadOptions);
    EXPECT_EQ(open[3], marker);  // untouched
    iIMGIO::DLGUI* save[4] = {marker, marker, nullptr, nullptr};
    EXPECT_EQ(io.saveOpt(save, 0), 10);
    EXPECT_EQ(save[0], marker);
    EXPECT_EQ(save[2], &io.saveOptions);
    EXPECT_EQ(save[3], &io.saveFacts);
    uint8_t bytes[16] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(bytes);
    // The caller's buffer is filled in and handed back, and a null buffer gives null.
    ASSERT_EQ(io.defLoadInfo(10, rec, 0), rec);
    EXPECT_EQ(rec->size, 10);
    EXPECT_EQ(rec->flags, 16);
    ASSERT_EQ(io.defSaveInfo(10, rec, 0), rec);
    // The buffer still held the load flag 16. Expecting exactly 32 shows that the flags are
    // replaced, as merging them would give 48.
    EXPECT_EQ(rec->flags, 32);
    EXPECT_EQ(io.defLoadInfo(10, nullptr, 0), nullptr);
    ImgFileInfo_t info;
    EXPECT_EQ(io.readInfo("x.jpg", nullptr, nullptr, &info, 0), 0);
}

// The DPI provider is global. Fixing it at 120 makes the default resolution independent of the
// screen, and TearDown puts the Qt provider back for later tests.
class DefaultPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setScreenDPIProvider([](int& x, int& y) { x = y = 120; });
    }
    void TearDown() override { setScreenDPIProvider(qtScreenDPI); }
    QWidget parent;
};

TEST_F(DefaultPanelTest, FileFactsShowSizeDateAndTime) {
    DEFIO::LOADDLG::INFDLG& panel = DEFIO::defaultIO().loadFacts;
    ASSERT_NE(panel.create(handleOf(&parent), 0), nullptr);
    FileNotify rec;
    rec.file.fileInfo.size = 2000000;
    rec.file.fileInfo.timeWrite = 1700000000;
    notifyPanel(panel, NOTIFY_FILE | NOTIFY_FILE_FACTS | NOTIFY_IMAGE_FACTS, &rec);
    // The expected texts come from the same instant in local time, so the test holds in any time
    // zone.
    const QDateTime t = QDateTime::fromSecsSinceEpoch(1700000000);
    EXPECT_EQ(panelText(panel, DEFIO::LOADDLG::IDC_FILE_SIZE), "1,954KB");
    EXPECT_EQ(panelText(panel, DEFIO::LOADDLG::IDC_FILE_DATE), t.toString("yyyy/MM/dd"));
    // The hour has no leading zero and the separators are full-width colons.
    EXPECT_EQ(panelText(panel, DEFIO::LOADDLG::IDC_FILE_TIME),
              t.toString(QString::fromUtf8("H：mm：ss")));
    saveGrab(widgetOf(panel.window()), "open_file_facts");
    notifyPanel(panel, NOTIFY_STOP, nullptr);  // a null record changes nothing
    EXPECT_EQ(panelText(panel, DEFIO::LOADDLG::IDC_FILE_SIZE), "1,954KB");
    notifyPanel(panel, NOTIFY_FOLDER, &rec);  // no file facts: emptied
    EXPECT_EQ(panelText(panel, DEFIO::LOADDLG::IDC_FILE_SIZE), "");
    panel.destroy();
}

TEST_F(DefaultPanelTest, GenericOptionsTellUnreadableFilesApart) {
    DEFIO::LOADDLG::OPTDLG& panel = DEFIO::defaultIO().loadOptions;
    ASSERT_NE(panel.create(handleOf(&parent), 0), nullptr);
    iIMGIO::DLGINFO rec(10, iIMGIO::DLGINFO::DEF_LOAD);
    panel.loadInfo(&rec, nullptr, 0);
    // No file has been announced yet, so the field shows the 120 of the fixture's provider.
    EXPECT_EQ(static_cast<QLineEdit*>(panel.resolution.control())->text(), "120");
    QWidget* note =
        widgetOf(W32Window(panel.window()).getDlgItem(DEFIO::LOADDLG::IDC_NOT_SUPPORTED));

    FileNotify file;
    // Each literal ends with its written \0 and the implicit one, so the text is closed by two
    // zero bytes.
    const ImgType_t jpg{"JPG", "jpg\0", "JPEG\0*.jpg\0", 10};
    file.entry.type = &jpg;
    // The two resolutions differ so that the test can tell which one the panel takes: it is the
    // vertical one, 300.
    file.file.pixInfo.xResolution = 72;
    file.file.pixInfo.yResolution = 300;
    // File facts without image facts mean that the file exists but its header was not read: the
    // note appears and the group title names no format.
    notifyPanel(panel, NOTIFY_FILE | NOTIFY_FILE_FACTS, &file);
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(panelText(panel, DEFIO::LOADDLG::IDC_OPTIONS_GROUP), QString::fromUtf8("ｵﾌﾟｼｮﾝ"));
    saveGrab(widgetOf(panel.window()), "open_generic_options_unsupported");
    notifyPanel(panel, NOTIFY_FILE | NOTIFY_FILE_FACTS | NOTIFY_IMAGE_FACTS, &file);
    EXPECT_TRUE(note->isHidden());
    EXPECT_EQ(panelText(panel, DEFIO::LOADDLG::IDC_OPTIONS_GROUP), QString::fromUtf8("JPGｵﾌﾟｼｮﾝ"));
    EXPECT_EQ(static_cast<QLineEdit*>(panel.resolution.control())->text(), "300");
    // The edited value goes into rec, whose address the panel has held since loadInfo.
    EXPECT_EQ(panel.storeInfo(), 1);
    EXPECT_EQ(rec.resolution, 300);
    panel.destroy();
}

TEST_F(DefaultPanelTest, DocumentFactsOfTheImageToSave) {
    DEFIO::SAVEDLG::INFDLG& panel = DEFIO::defaultIO().saveFacts;
    ASSERT_NE(panel.create(handleOf(&parent), 0), nullptr);
    iIMGIO::DLGINFO rec(10, iIMGIO::DLGINFO::DEF_SAVE);
    SaveImageDesc desc;
    desc.pix = pixOf(PIXMODEL_RGB, 24, 8);
    // With no data size given, the size is worked out from these numbers: 100 pixels of 3 bytes
    // make the 300 bytes of a row.
    desc.pix.width = 100;
    desc.pix.height = 50;
    desc.pix.xResolution = 72;
    desc.pix.yResolution = 144;
    desc.extra[2] = 2;  // layers; no data size given
    panel.loadInfo(&rec, &desc, 0);
    notifyPanel(panel, NOTIFY_PANELS_MADE, nullptr);
    struct Want {
        int id;
        const char* text;
    } wants[] = {{DEFIO::SAVEDLG::IDC_DOC_FORMAT, "RGB 24ﾋﾞｯﾄ"},
                 {DEFIO::SAVEDLG::IDC_DOC_HEIGHT, "50"},
                 {DEFIO::SAVEDLG::IDC_DOC_WIDTH, "100"},
                 {DEFIO::SAVEDLG::IDC_DOC_RESOLUTION, "144"},
                 {DEFIO::SAVEDLG::IDC_DOC_LAYERS, "2"},
                 {DEFIO::SAVEDLG::IDC_DOC_SIZE, "30,000ﾊﾞｲﾄ"}};  // 2 x 300 x 50
    for (const Want& w : wants)
        EXPECT_EQ(panelText(panel, w.id), QString::fromUtf8(w.text)) << w.id;
    saveGrab(widgetOf(panel.window()), "save_document_facts");
    // There is no new loadInfo here. The panel reads desc again at the next notification, so desc
    // has to outlive its use by the panel.
    desc.extra[3] = 5000000;  // a given data size wins
    notifyPanel(panel, NOTIFY_PANELS_MADE, nullptr);
    EXPECT_EQ(panelText(panel, DEFIO::SAVEDLG::IDC_DOC_SIZE), "4,883KB");
    // Without a description, the labels must show their placeholder texts and not keep the values
    // of the last image.
    panel.loadInfo(&rec, nullptr, 0);
    notifyPanel(panel, NOTIFY_PANELS_MADE, nullptr);
    EXPECT_EQ(panelText(panel, DEFIO::SAVEDLG::IDC_DOC_FORMAT), "RGB/CMYK");
    EXPECT_EQ(panelText(panel, DEFIO::SAVEDLG::IDC_DOC_SIZE), QString::fromUtf8("「ﾊﾞｲﾄ数」"));
    panel.destroy();
}

TEST_F(DefaultPanelTest, PreviewPanelClosedMidDecode) {
    DEFIO::LOADDLG::PREDLG& panel = DEFIO::defaultIO().loadPreview;
    // Declared outside the loop so that it outlives every decode that uses it.
    SlowFormat fmt;
    iIMGIO::DLGINFO rec(10, iIMGIO::DLGINFO::LOAD);
    // Repeating the round shows that the panel can be created again after being destroyed in the
    // middle of a decode.
    for (int round = 0; round < 3; ++round) {
        ASSERT_NE(panel.create(handleOf(&parent), 0), nullptr);
        panel.loadInfo(&rec, nullptr, 0);
        ASSERT_NE(panel.preview(), nullptr);
        FileNotify file = slowFile(fmt, 'a');
        file.file.pixInfo.model = PIXMODEL_INDEXED;
        file.file.pixInfo.bitsPerSample = 8;
        const uint32_t both = NOTIFY_FILE | NOTIFY_FILE_FACTS | NOTIFY_IMAGE_FACTS;
        // Changing the first letter of the path makes each notification name another file, so a
        // new preview is asked for while the one before may still be decoding.
        for (char name : {'a', 'b', 'c'}) {
            file.file.fileInfo.path[0] = name;
            notifyPanel(panel, both, &file);
            QApplication::processEvents();  // repaints queued by the worker
        }
        // These texts are checked without waiting for the picture to finish.
        EXPECT_EQ(panelText(panel, DEFIO::LOADDLG::IDC_WIDTH), "400");
        EXPECT_EQ(panelText(panel, DEFIO::LOADDLG::IDC_HEIGHT), "300");
        EXPECT_EQ(panelText(panel, DEFIO::LOADDLG::IDC_COLOURS), " 256");
        if (round == 0) {
            // Gives the worker time for part of the picture, so the grab shows a half-drawn
            // preview. The other rounds close without this pause.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            saveGrab(widgetOf(panel.window()), "open_preview_midway");
        }
        // The dialog closes while "c" decodes: the worker ends before the bitmap goes.
        panel.destroy();
        EXPECT_EQ(panel.preview(), nullptr);
    }
    QApplication::processEvents();  // queued repaints of a gone control are dropped
}
