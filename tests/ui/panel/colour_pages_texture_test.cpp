// The texture pages: the folder's list, loading a texture, the preview's fit, the magnification
// handed to the record, the remembered folder and the folder commands.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "app/env/dialog_data.h"
#include "colour_pages_rig.h"
#include "engine/tree/solid/fbitmap_texture.h"
#include "ui/panel/colour/pages/cp_color_sample_box.h"
#include "ui/panel/colour/pages/cp_texture_boxes.h"
#include "ui/panel/colour/pages/cp_tone_sample_box.h"

namespace {

using namespace colour_pages_test;

// A bottom-up 24-bit BMP of one colour.
Bytes solidBmp(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    // BMP rows are padded to a multiple of four bytes: width 2 needs 6 bytes and takes 8, width 3
    // needs 9 and takes 12, width 8 fills its 24 exactly.
    const int stride = (w * 3 + 3) & ~3;
    Bytes out;
    // The pixels start at 54, the 14-byte file header plus the 40-byte info header. For 8 x 4 the
    // size field is 54 + 24 * 4 = 150.
    out.u8('B').u8('M').i32(54 + stride * h).i32(0).i32(54);
    out.i32(40).i32(w).i32(h);
    // Two little-endian 16-bit fields written byte by byte: one plane, 24 bits per pixel.
    out.u8(1).u8(0).u8(24).u8(0);
    out.i32(0).i32(stride * h).i32(2835).i32(2835).i32(0).i32(0);
    // Pixels go out blue first, as BMP stores them. The rows are identical, so the bottom-up order
    // never shows in the result.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) out.u8(b).u8(g).u8(r);
        for (int p = w * 3; p < stride; ++p) out.u8(0);
    }
    return out;
}

// Stands in for the folder dialog: it returns the preset answer at once and keeps the title and
// filter text it was given, so a test can check both. Left unset, the answer is a null string.
struct FixedFolderAsker : TextureFolderAsker {
    QString answer;
    QString title;
    QString filters;
    QString askFolder(QWidget*, const QString& t, const QString&, const QString& f) override {
        title = t;
        filters = f;
        return answer;
    }
};

// Gives each test a temporary folder with a few images and a store that already remembers that
// folder for both pages. The pages are locals of the tests, so they are destroyed before the rig,
// folder and store they were built on.
class TexturePagesTest : public ::testing::Test {
  protected:
    TexturePagesTest() {
        std::filesystem::create_directories(dir / "tex");
        writeBytes(dir / "tex" / "b.bmp", solidBmp(8, 4, 10, 200, 30));
        writeBytes(dir / "tex" / "a.BMP", solidBmp(2, 2, 0, 0, 0));
        // Four bytes are no bitmap, yet the extension is right: the file gets listed but cannot be
        // loaded. notes.txt has the same bytes and must not be listed at all.
        writeBytes(dir / "tex" / "broken.bmp", Bytes().i32(7));
        writeBytes(dir / "tex" / "notes.txt", Bytes().i32(7));
        // The colour page looks up its folder under 839 and the tone page under 842. Both must be
        // stored before a page is constructed, because the tests expect the folder to be there
        // straight away.
        store.setDialogData(839, folderBlock(dir / "tex"));
        store.setDialogData(842, folderBlock(dir / "tex"));
    }
    // The asker is registered globally by pointer and the one used below lives on a test's stack,
    // so the registration is withdrawn before the next test runs.
    ~TexturePagesTest() override { setTextureFolderAsker(nullptr); }
    // Selects a file through the list, so the page reacts through its own selection handling. A
    // failed ASSERT here leaves only this helper; the calling test carries on.
    void choose(TextureBoxBase& page, const char* name) {
        const auto items = page.fileList().findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name;
        page.fileList().setCurrentItem(items.front());
    }

    PanelRig rig;
    TempFolder dir;
    DialogDataList store;
};

TEST(TextureViewFit, LargeTexturesShrinkKeepingTheirShapeAndSmallOnesCentre) {
    struct Case {
        QSize texture;
        QRect shown;
    };
    // The view is 100 x 100 and divisions round down. For 150 x 220 the height limits: 150 * 100 /
    // 220 gives 68 wide, with (100 - 68) / 2 = 16 on the left. For 101 x 10 the width limits: 10 *
    // 100 / 101 gives 9 high, with 91 / 2 = 45 above. 80 x 60 fits and is centred without being
    // enlarged.
    const Case cases[] = {
        {{300, 150}, {0, 25, 100, 50}}, {{150, 220}, {16, 0, 68, 100}},
        {{80, 60}, {10, 20, 80, 60}},   {{100, 100}, {0, 0, 100, 100}},
        {{200, 200}, {0, 0, 100, 100}}, {{101, 10}, {0, 45, 100, 9}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CcTextureView::fitRect(c.texture, {100, 100}), c.shown)
            << c.texture.width() << "x" << c.texture.height();
}

TEST_F(TexturePagesTest, ListsTheFoldersImagesSortedIgnoringCase) {
    // These contents are not images, so the listing must go by extension alone. The files have to
    // exist before the page is built, since it reads the folder then. A case-sensitive sort would
    // put Ant.png and Zoo.tif ahead of a.BMP.
    writeBytes(dir / "tex" / "Zoo.tif", Bytes().i32(7));
    writeBytes(dir / "tex" / "Ant.png", Bytes().i32(7));
    writeBytes(dir / "tex" / "ant.jpg", Bytes().i32(7));
    CpColorTextureBox page(rig.model, &store, nullptr);
    QStringList names;
    for (int i = 0; i < page.fileList().count(); ++i) names << page.fileList().item(i)->text();
    EXPECT_EQ(names,
              (QStringList{"a.BMP", "ant.jpg", "Ant.png", "b.bmp", "broken.bmp", "Zoo.tif"}));
    EXPECT_EQ(page.caption().text(), "tex");
    EXPECT_EQ(page.texture(), nullptr);
    EXPECT_FALSE(page.preview().hasPicture());
}

TEST_F(TexturePagesTest, ChosenFileBecomesTheTextureAndNotifies) {
    CpColorTextureBox page(rig.model, &store, nullptr);
    page.resize(240, 144);
    std::vector<int> notified;
    // Set before the choice, because choosing a file notifies at once.
    page.onPageNotify = [&](int id) { notified.push_back(id); };
    choose(page, "b.bmp");
    ASSERT_NE(page.texture(), nullptr);
    EXPECT_EQ(page.texture()->width, 8);
    EXPECT_EQ(page.texture()->height, 4);
    EXPECT_EQ(page.fileName(), "b.bmp");
    EXPECT_EQ(notified, std::vector<int>{839});
    // The preview: the 8 x 4 texture at its size in the middle of mid grey.
    const QImage shot = page.preview().grab().toImage();
    EXPECT_EQ(shot.pixelColor(58, 58), QColor(10, 200, 30));
    // A point near the corner lies far outside the centred 8 x 4 picture, so it shows the
    // background. An enlarged picture would cover it.
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(0x80, 0x80, 0x80));

    choose(page, "broken.bmp");  // unreadable: nothing changes, nobody is told
    EXPECT_EQ(page.texture()->width, 8);
    EXPECT_EQ(page.fileName(), "b.bmp");
    EXPECT_EQ(notified.size(), 1u);
}

TEST_F(TexturePagesTest, MagnificationBecomesTheScale) {
    CpColorTextureBox page(rig.model, &store, nullptr);
    // An empty handler still counts as wired: the page then tells its owner and leaves the panel's
    // record alone. Without one it writes the record itself, as UnwiredPageWritesThePanelsRecord
    // shows.
    page.onPageNotify = [](int) {};
    choose(page, "b.bmp");
    struct Case {
        const char* typed;
        float scale;
    };
    // The percentage is limited to 1..200 and divided by 100, so "100000" gives 2.0 and "0" gives
    // 0.01. Text that is no finite number counts as 100 %. Since "abc" follows "-3" on the same
    // page, its 1.0 also shows that the previous value is not kept.
    const Case cases[] = {{"100", 1.0f}, {"50", 0.5f},  {"200", 2.0f}, {"100000", 2.0f},
                          {"0", 0.01f},  {"-3", 0.01f}, {"abc", 1.0f}, {"inf", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        page.magnificationEdit().setText(c.typed);
        JQ::DataColorParaBase record;
        ASSERT_TRUE(page.applyTexture(&record));
        EXPECT_EQ(record.block().kind, JQ::colorKindTexture);
        EXPECT_EQ(record.block().textureScale, c.scale);
        ASSERT_NE(record.textureImage(), nullptr);
        EXPECT_EQ(record.textureImage()->width, 8);
        // Applying also puts the limited value back into the spin: after "-3" it holds 1, after
        // "100000" it holds 200.
        EXPECT_EQ(page.magnificationSpin().value, static_cast<int>(std::lround(c.scale * 100)));
    }
}

TEST_F(TexturePagesTest, WithoutTextureTheRecordLosesItsSource) {
    CpColorTextureBox page(rig.model, &store, nullptr);
    JQ::DataColorParaBase record;
    // Applying succeeds even with nothing loaded. The record still becomes a texture in kind, so
    // code reading it has to expect a null source.
    EXPECT_TRUE(page.applyTexture(&record));
    EXPECT_EQ(record.block().kind, JQ::colorKindTexture);
    EXPECT_EQ(record.textureSource(), nullptr);
}

TEST_F(TexturePagesTest, ShowRecordTakesACopyAndForgetsTheFile) {
    CpColorTextureBox page(rig.model, &store, nullptr);
    page.onPageNotify = [](int) {};
    choose(page, "b.bmp");
    JQ::DataColorParaBase record;
    page.applyTexture(&record);
    CpColorTextureBox other(rig.model, &store, nullptr);
    // Typed before showRecord and still there afterwards: the record's scale is not carried back
    // into the edit.
    other.magnificationEdit().setText("37");
    other.showRecord(&record);
    ASSERT_NE(other.texture(), nullptr);
    // Different pointers prove that the page owns its own copy, so it does not depend on how long
    // the record's image lives.
    EXPECT_NE(other.texture(), record.textureImage());
    EXPECT_EQ(other.texture()->width, 8);
    EXPECT_TRUE(other.fileName().isEmpty());
    EXPECT_EQ(other.magnification(), 37);
}

TEST_F(TexturePagesTest, FolderChangeSelectsTheSameNameButKeepsTheTexture) {
    std::filesystem::create_directories(dir / "other");
    // Same name but 3 pixels wide instead of 8, so the width tells which of the two pictures the
    // page holds.
    writeBytes(dir / "other" / "b.bmp", solidBmp(3, 3, 1, 2, 3));
    CpToneTextureBox page(rig.model, &store, nullptr);
    page.onPageNotify = [](int) {};
    choose(page, "b.bmp");
    page.runCommand(TextureBoxBase::cmdChangeFolder);  // no chooser: nothing
    EXPECT_EQ(page.folder(), dir / "tex");

    FixedFolderAsker asker;
    // The answer is a path whose last component is a lone ideographic space. The page must end up
    // in the folder in front of it.
    asker.answer = QString::fromStdString((dir / "other" / "　").string());
    setTextureFolderAsker(&asker);
    page.runCommand(TextureBoxBase::cmdChangeFolder);
    EXPECT_EQ(asker.title, QString::fromUtf8("ﾄｰﾝﾌｫﾙﾀﾞの選択"));
    EXPECT_TRUE(asker.filters.startsWith(QString::fromUtf8("すべてのファイル形式|*.zjx;")));
    EXPECT_EQ(page.folder(), dir / "other");
    EXPECT_EQ(page.caption().text(), "other");
    ASSERT_NE(page.fileList().currentItem(), nullptr);
    EXPECT_EQ(page.fileList().currentItem()->text(), "b.bmp");
    EXPECT_EQ(page.texture()->width, 8);  // still the old folder's picture

    page.runCommand(TextureBoxBase::cmdResetFolder);
    // Only the last component is compared; the test leaves open where the default folder lies.
    EXPECT_EQ(page.folder().filename(), "Texture");
}

TEST_F(TexturePagesTest, FolderIsRememberedAsA260ByteBlock) {
    {
        // The page is gone before the store is read, so the check holds whether the folder is
        // stored by the command or on destruction.
        CpColorTextureBox page(rig.model, &store, nullptr);
        page.runCommand(TextureBoxBase::cmdResetFolder);
    }
    const auto block = store.findDialogData(839);
    ASSERT_EQ(block.size(), 260u);
    EXPECT_EQ(folderFromBlock(block).filename(), "Texture");

    struct Case {
        std::vector<uint8_t> block;
        bool taken;
        const char* why;
    };
    // Zero filled, so the path copied in below is followed by its terminating NUL.
    std::vector<uint8_t> good(260, 0);
    const std::string path = (dir / "tex").string();
    std::copy(path.begin(), path.end(), good.begin());
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    std::vector<uint8_t> noNul(260, 'a');
    const Case cases[] = {{good, true, "260 bytes"},
                          {longer, false, "261 bytes"},
                          {noNul, false, "no end within 260 bytes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets a store of its own, otherwise the folder remembered by the fixture would
        // hide a refused block.
        DialogDataList own;
        own.setDialogData(842, c.block);
        CpToneTextureBox page(rig.model, &own, nullptr);
        EXPECT_EQ(page.folder() == dir / "tex", c.taken);
    }
    // A path that cannot end within the block is not stored.
    EXPECT_TRUE(folderBlock(std::filesystem::path("/" + std::string(259, 'x'))).empty());
    // The slash and 258 letters make 259 bytes, and the NUL takes the last of the 260. One letter
    // more leaves no room for it, and the block comes back empty.
    EXPECT_EQ(folderBlock(std::filesystem::path("/" + std::string(258, 'x'))).size(), 260u);
}

TEST_F(TexturePagesTest, AddButtonKeepsTheTextureAsASampleThatShowsIt) {
    CpColorTextureBox page(rig.model, &store, nullptr);
    CpToneTextureBox tonePage(rig.model, &store, nullptr);
    page.onPageNotify = [](int) {};
    tonePage.onPageNotify = [](int) {};
    // With no sample box to add to, the button stays disabled.
    EXPECT_FALSE(page.addButton().isEnabled());
    CpColorSampleBox samples(rig.model, {dir / "c.dat", dir / "none"}, nullptr);
    CpToneSampleBox toneSamples(rig.model, {dir / "t.dat", dir / "none"}, nullptr);
    page.setSampleBox(&samples);
    tonePage.setSampleBox(&toneSamples);
    page.addButton().click();  // no texture yet: nothing
    EXPECT_EQ(samples.list(2).count(), 0);
    choose(page, "b.bmp");
    choose(tonePage, "b.bmp");
    page.addButton().click();
    tonePage.addButton().click();
    // Textures land in list 2 of the colour samples but in list 1 of the tone samples.
    ASSERT_EQ(samples.list(2).count(), 1);
    EXPECT_EQ(toneSamples.list(1).count(), 1);
    // The texture tab is brought up before its grid is grabbed. The pixel at (20, 20) falls in the
    // first cell, which must show the colour of b.bmp.
    samples.pressTab(2);
    const QImage cell = samples.grid(2).grab().toImage();
    EXPECT_EQ(cell.pixelColor(20, 20), QColor(10, 200, 30));
}

TEST_F(TexturePagesTest, UnwiredPageWritesThePanelsRecord) {
    CpColorTextureBox page(rig.model, &store, nullptr);
    // No handler is set here, so the choice goes straight into the panel's colour record.
    choose(page, "b.bmp");
    EXPECT_EQ(rig.model.colour().block().kind, JQ::colorKindTexture);
    ASSERT_NE(rig.model.colour().textureImage(), nullptr);
    EXPECT_EQ(rig.model.colour().textureImage()->width, 8);
}

TEST_F(TexturePagesTest, ControlsCarryTheirIdsAndPlaces) {
    CpColorTextureBox colour(rig.model, &store, nullptr);
    CpToneTextureBox tone(rig.model, &store, nullptr);
    struct Place {
        QWidget* page;
        const char* id;
        QRect rect;
    };
    // Object names are the decimal control ids, and rectangles are relative to the page. The
    // matching controls of both pages share their places but not their ids, as 2460 and 2466 do.
    const Place places[] = {
        {&colour, "2458", {2, 2, 236, 19}},    {&colour, "2459", {3, 24, 116, 116}},
        {&colour, "2460", {124, 24, 113, 93}}, {&colour, "2462", {152, 120, 27, 20}},
        {&colour, "2463", {180, 119, 16, 21}}, {&colour, "2962", {216, 120, 22, 21}},
        {&tone, "2466", {124, 24, 113, 93}},   {&tone, "2871", {216, 120, 22, 21}},
        {&tone, "2467", {124, 124, 26, 12}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.id);
        auto* w = p.page->findChild<QWidget*>(p.id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), p.rect);
    }
    EXPECT_EQ(tone.findChild<QWidget*>("2467")->accessibleName(), QString::fromUtf8("倍率"));
}

// Holding the right button on the preview shows the panel's texture as it paints: the pattern at
// the record's scale (8 x 4 at 50 % is 4 x 2), one pixel right of and below the cursor, until the
// button is released. Nothing while the panel's colour is no texture or the preview is empty, and
// a second press while it is open opens no second one.
TEST_F(TexturePagesTest, RightPressOnThePreviewPopsUpThePanelsTexture) {
    CpColorTextureBox page(rig.model, &store, nullptr);
    page.onPageNotify = [](int) {};
    page.show();
    CcTextureView& view = page.preview();
    const QPoint at(10, 12);

    QTest::mousePress(&view, Qt::RightButton, {}, at);  // empty preview
    EXPECT_EQ(view.popup(), nullptr);
    QTest::mouseRelease(&view, Qt::RightButton, {}, at);

    choose(page, "b.bmp");
    // The page has a handler, so choosing did not touch the panel's record. Its kind is set by
    // hand so that the preview has a picture while the panel has no texture.
    rig.model.colour().block().kind = JQ::colorKindSolid;
    QTest::mousePress(&view, Qt::RightButton, {}, at);  // the panel paints a solid colour
    EXPECT_EQ(view.popup(), nullptr);
    QTest::mouseRelease(&view, Qt::RightButton, {}, at);

    page.magnificationEdit().setText("50");
    ASSERT_TRUE(page.applyTexture(&rig.model.colour()));
    QTest::mousePress(&view, Qt::RightButton, {}, at);
    ASSERT_NE(view.popup(), nullptr);
    EXPECT_EQ(view.popup()->geometry(), QRect(view.mapToGlobal(at) + QPoint(1, 1), QSize(4, 2)));
    // The pop-up paints through the display's colour conversion: near the texture's colour.
    const QColor shown = view.popup()->grab().toImage().pixelColor(3, 1);
    // The tolerance of 16 leaves room for the display conversion while still telling this green
    // from the grey background.
    EXPECT_NEAR(shown.red(), 10, 16);
    EXPECT_NEAR(shown.green(), 200, 16);
    EXPECT_NEAR(shown.blue(), 30, 16);
    CPopupColorDlg* first = view.popup();
    view.showPatternPopup(view.mapToGlobal(QPoint(50, 50)));  // already open: the same one stays
    EXPECT_EQ(view.popup(), first);
    // The second call asked for (50, 50); the unchanged position shows that the open pop-up was
    // not moved either.
    EXPECT_EQ(first->pos(), view.mapToGlobal(at) + QPoint(1, 1));
    QTest::mouseRelease(&view, Qt::RightButton, {}, at);
    EXPECT_EQ(view.popup(), nullptr);

    // The tone page's preview shows the panel's tone, not its colour.
    CpToneTextureBox tone(rig.model, &store, nullptr);
    tone.onPageNotify = [](int) {};
    tone.show();
    choose(tone, "b.bmp");
    QTest::mousePress(&tone.preview(), Qt::RightButton, {}, at);
    EXPECT_EQ(tone.preview().popup(), nullptr);  // the tone is no texture yet
    QTest::mouseRelease(&tone.preview(), Qt::RightButton, {}, at);
    // With the handler set, only this explicit call turns the panel's tone into a texture.
    ASSERT_TRUE(tone.applyTexture(&rig.model.tone()));
    QTest::mousePress(&tone.preview(), Qt::RightButton, {}, at);
    ASSERT_NE(tone.preview().popup(), nullptr);
    // No magnification was typed on this page, so the expected size is read from the pattern
    // itself rather than written as a number.
    const JQ::FBitmap* pattern = rig.model.tone().textureSource()->contentPlane;
    EXPECT_EQ(tone.preview().popup()->size(), QSize(pattern->width, pattern->height));
    QTest::mouseRelease(&tone.preview(), Qt::RightButton, {}, at);
    EXPECT_EQ(tone.preview().popup(), nullptr);
}

}  // namespace
