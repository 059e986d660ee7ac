// The colour box on a real command panel model: the first start, pages chosen by tab and by the
// record's kind, swatches and their colours, the default colours, gamut icons, the stored state
// (with damaged blocks), the eyedropper's colour, notifications from the picker, help and layout.
#include "ui/panel/boxes/cp_color_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <set>

#include "app/env/dialog_data.h"
#include "app/prefs/zud_regist.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/scans/tree_services.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"
#include "ui/controls/bars/button_bitmaps.h"
#include "ui/controls/bars/edit_ctrl.h"
#include "ui/panel/buttons/cc_cmd_button.h"
#include "ui/panel/colour/box/color_box_tabs.h"
#include "ui/panel/colour/frames/color_frame.h"
#include "ui/panel/colour/picker/color_picker_box.h"
#include "ui/panel/program/colour_page_wiring.h"

namespace colour_box_test {

struct FakeEngine : JQ::CommandPanelEngine {
    JQ::Pinsel::Engine context;
    JQ::Pinsel::Engine* engine() override { return &context; }
    void setFillSources(JQ::FBitmap*, JQ::FBitmap*) override {}
    void setEraseCompositor(JQ::Pinsel::ComposeErase*) override {}
};

struct ForwardingBoxes : JQ::CommandPanelBoxes {
    CpColorBox* box = nullptr;
    void setColorRecords(JQ::DataColorParaBase* c, JQ::DataToneParaBase* t) override {
        if (box) box->setColorRecords(c, t);
    }
};

// The stored block written out here: four little-endian int32.
std::vector<uint8_t> block(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (int32_t v : values)
        for (int s = 0; s < 32; s += 8) out.push_back(uint8_t(uint32_t(v) >> s));
    return out;
}

JQ::ColorSpec rgb(int32_t r, int32_t g, int32_t b) {
    JQ::ColorSpec c;
    c.setRGB(r, g, b);
    return c;
}

struct Rig {
    Rig() { JQ::installTreeServices(); }
    void open() {
        box = std::make_unique<CpColorBox>(model, &store);
        boxes.box = box.get();
    }
    void close() {
        boxes.box = nullptr;
        box.reset();
    }
    // The panel hands the box its records, as on a tool change.
    void toolChange() { box->setRecords(&model.colour(), &model.tone()); }
    JQ::ColorSpec first() {
        JQ::ColorSpec c;
        model.colour().color1(c);
        return c;
    }
    JQ::ColorSpec second() {
        JQ::ColorSpec c;
        model.colour().color2(c);
        return c;
    }
    bool pageShown(int index) const { return box->page(index)->isVisibleTo(box.get()); }

    FakeEngine engine;
    ForwardingBoxes boxes;
    JQ::CommandPanelPreferences preferences;
    JQ::CCommandPanel model{engine, boxes, preferences};
    DialogDataList store;
    std::unique_ptr<CpColorBox> box;
};

TEST(ColourBox, FirstStartShowsThePickerWithSwatchA) {
    Rig r;
    r.open();
    EXPECT_EQ(r.box->mode(), 1);
    EXPECT_EQ(r.box->state().colorPage, 1);
    EXPECT_EQ(r.box->activeSwatch(), 2678);
    EXPECT_EQ(r.box->tabs()->count(), 5);
    EXPECT_EQ(r.box->tabs()->currentIndex(), 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.pageShown(i), i == 1) << i;
    EXPECT_EQ(r.box->colourA().redValue, 0);
    EXPECT_EQ(r.box->colourB().redValue, 65535);
}

TEST(ColourBox, StoredStateAcrossARestartAndDamagedBlocks) {
    Rig r;
    r.store.setDialogData(831, block({2, 2679, 3, 2}));
    r.open();
    EXPECT_EQ(r.box->mode(), 2);
    EXPECT_EQ(r.box->activeSwatch(), 2679);
    EXPECT_EQ(r.box->tabs()->count(), 3);
    EXPECT_TRUE(r.pageShown(7));
    r.close();
    const auto stored = r.store.findDialogData(831);
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.end()), block({2, 2679, 3, 2}));

    struct Case {
        std::vector<uint8_t> bytes;
        int32_t mode, swatch, page;
        const char* why;
    } cases[] = {
        {block({1, 2678, 9, 0}), 1, 2678, 0, "a colour page past the five takes the default"},
        {block({2, 2678, 0, -1}), 2, 2678, 0, "a negative tone page"},
        {block({7, 5, 2, 1}), 1, 2678, 1, "an unknown mode and swatch: first-start page"},
        {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 2678, 1, "15 bytes are no block"},
    };
    for (const Case& c : cases) {
        r.store.setDialogData(831, c.bytes);
        r.open();
        EXPECT_EQ(r.box->mode(), c.mode) << c.why;
        EXPECT_EQ(r.box->activeSwatch(), c.swatch) << c.why;
        const int32_t page =
            r.box->mode() == 2 ? r.box->state().tonePage : r.box->state().colorPage;
        EXPECT_EQ(page, c.page) << c.why;
        EXPECT_EQ(r.box->tabs()->currentIndex(), c.page) << c.why;
        r.close();
    }
}

TEST(ColourBox, PickerTabMakesAGradientSolid) {
    Rig r;
    r.open();
    r.toolChange();
    r.box->tabChosen(3);
    EXPECT_EQ(r.box->state().colorPage, 3);
    r.model.colour().setColor1(rgb(9000, 8000, 7000));
    r.model.colour().block().kind = JQ::colorKindGradient;
    r.box->tabChosen(1);
    EXPECT_EQ(r.model.colour().block().kind, JQ::colorKindSolid);
    EXPECT_EQ(r.first().red(), 9000);
    EXPECT_EQ(r.box->picker()->color().redValue, 9000);
}

TEST(ColourBox, RecordKindChoosesThePage) {
    struct Case {
        int32_t kind, remembered, want;
    } cases[] = {
        {JQ::colorKindTexture, 1, 4},  {JQ::colorKindTexture, 0, 0}, {JQ::colorKindGradient, 2, 3},
        {JQ::colorKindGradient, 0, 0}, {JQ::colorKindSolid, 4, 1},   {JQ::colorKindSolid, 2, 2},
    };
    for (const Case& c : cases) {
        Rig r;
        r.store.setDialogData(831, block({1, 2678, c.remembered, 0}));
        r.open();
        r.model.colour().block().kind = c.kind;
        r.toolChange();
        EXPECT_EQ(r.box->state().colorPage, c.want) << c.kind << " " << c.remembered;
        EXPECT_TRUE(r.pageShown(c.want));
    }
    // A tool change in the tone mode brings the colour mode back.
    Rig r;
    r.store.setDialogData(831, block({2, 2678, 1, 1}));
    r.open();
    r.toolChange();
    EXPECT_EQ(r.box->mode(), 1);
    EXPECT_EQ(r.box->tabs()->count(), 5);
}

TEST(ColourBox, SwatchBClickedTwice) {
    Rig r;
    r.open();
    r.toolChange();
    QWidget* a = r.box->control(2678);
    QWidget* b = r.box->control(2679);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(r.box->activeSwatch(), 2679);
    EXPECT_EQ(r.first().red(), 65535);  // B's white paints now
    EXPECT_EQ(r.second().red(), 0);
    const QObjectList& order = r.box->children();
    EXPECT_GT(order.indexOf(b), order.indexOf(a)) << "swatch B drawn above A";
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(r.box->activeSwatch(), 2679);
    EXPECT_EQ(r.first().red(), 65535);
    EXPECT_EQ(r.second().red(), 0);
    EXPECT_EQ(r.box->colourA().redValue, 0);
    EXPECT_EQ(r.box->colourB().redValue, 65535);
}

QRgb centreOf(QWidget* w) {
    const QImage shot = w->grab().toImage();
    return shot.pixel(shot.width() / 3, shot.height() / 3) & 0xFFFFFF;
}

TEST(ColourBox, DefaultColoursWithSwatchBActive) {
    Rig r;
    r.open();
    r.model.colour().setColor1(rgb(100, 200, 300));
    r.model.colour().setColor2(rgb(400, 500, 600));
    r.toolChange();
    r.box->selectSwatch(2679);
    QTest::mouseClick(r.box->control(2008), Qt::LeftButton);
    EXPECT_EQ(r.first().red(), 0);
    EXPECT_EQ(r.second().red(), 65535);
    EXPECT_EQ(r.box->colourB().redValue, 0);
    EXPECT_EQ(r.box->colourA().redValue, 65535);
    EXPECT_EQ(centreOf(r.box->control(2679)), 0x000000u);
    EXPECT_EQ(centreOf(r.box->control(2678)), 0xFFFFFFu);
}

bool onlyPureRedOutside(uint16_t r, uint16_t g, uint16_t b) {
    return !(r == 65535 && g == 0 && b == 0);
}

TEST(ColourBox, GamutIconBesideTheColourOutside) {
    CpColorBox::setGamutTest(onlyPureRedOutside);
    Rig r;
    r.open();
    r.model.colour().setColor1(rgb(0, 0, 0));
    r.model.colour().setColor2(rgb(65535, 0, 0));
    r.toolChange();
    r.box->setCmykDisplay(false);
    EXPECT_TRUE(r.box->control(2681)->isHidden());
    EXPECT_FALSE(r.box->control(2683)->isHidden());
    // With swatch B active, swatch A shows the second colour.
    r.box->selectSwatch(2679);
    r.model.colour().setColor1(rgb(0, 0, 0));
    r.model.colour().setColor2(rgb(65535, 0, 0));
    r.box->refreshSwatches();
    EXPECT_FALSE(r.box->control(2681)->isHidden());
    EXPECT_TRUE(r.box->control(2683)->isHidden());
    CpColorBox::setGamutTest(nullptr);
}

TEST(ColourBox, TheSamePageAgainChangesNothing) {
    Rig r;
    r.open();
    r.toolChange();
    const int rebuilds = r.box->tabRebuilds(), reloads = r.box->swatchReloads();
    r.box->showPage(1, 1);
    EXPECT_EQ(r.box->tabRebuilds(), rebuilds);
    EXPECT_EQ(r.box->swatchReloads(), reloads);
    r.box->showPage(1, 0);
    EXPECT_EQ(r.box->tabRebuilds(), rebuilds) << "same mode: no tab rebuild";
    EXPECT_GT(r.box->swatchReloads(), reloads);
    r.box->chooseMode(2);
    EXPECT_EQ(r.box->tabRebuilds(), rebuilds + 1);
    EXPECT_EQ(r.box->tabs()->count(), 3);
}

TEST(ColourBox, EyedropperAndPickerSetTheDrawingColour) {
    Rig r;
    r.open();
    r.toolChange();
    EXPECT_TRUE(r.box->setColor(rgb(1000, 2000, 3000)));
    EXPECT_EQ(r.first().green(), 2000);
    EXPECT_EQ(r.box->colourA().greenValue, 2000);
    getRegist().valueFormat = 0;
    r.box->setBitDepth(16);
    r.box->picker()->edit(2)->setText("4321");
    EXPECT_EQ(r.first().blue(), 4321);
    EXPECT_EQ(r.model.colour().block().kind, JQ::colorKindSolid);
    EXPECT_EQ(r.box->colourA().blueValue, 4321);
}

bool nothingPrintable(uint16_t, uint16_t, uint16_t) {
    return false;
}

TEST(ColourBox, HelpAndLayout) {
    CpColorBox::setGamutTest(nothingPrintable);  // both icons shown
    Rig r;
    r.open();
    r.toolChange();
    r.box->refreshSwatches();
    CpColorBox::setGamutTest(nullptr);
    EXPECT_EQ(r.box->helpHitTest(QPoint(80, 10)), 0x10000u + 2678);   // gamut icon A
    EXPECT_EQ(r.box->helpHitTest(QPoint(140, 30)), 0x10000u + 2679);  // gamut icon B
    EXPECT_EQ(r.box->helpHitTest(QPoint(160, 10)), 0x20000u + 831);   // colour-mode button
    EXPECT_EQ(r.box->helpHitTest(QPoint(90, 8)), 0x10000u + 2678);
    EXPECT_EQ(r.box->helpHitTest(QPoint(200, 20)), 0x10000u + 2680);
    struct Place {
        int id;
        QRect want;
    } places[] = {
        {2676, {3, 4, 70, 42}},    {2681, {75, 4, 11, 29}},   {2678, {86, 4, 29, 29}},
        {2679, {105, 17, 29, 29}}, {2008, {116, 4, 12, 12}},  {2683, {134, 17, 11, 29}},
        {2009, {150, 4, 42, 20}},  {2010, {150, 26, 42, 20}}, {2680, {196, 4, 42, 42}},
    };
    for (const Place& p : places) EXPECT_EQ(r.box->control(p.id)->geometry(), p.want) << p.id;
    // The native tab control spans (-2, 49, cx + 4, cy - 47) with tab i at (2 + 31 i, 2, 31, 16)
    // and the pages at (2, 21) inside it: in the box's pixels tab i lies at (31 i, 51) and the
    // pages at (0, 70), 240 x 144, wherever our tab bar itself starts.
    ColorBoxTabs* tabs = r.box->tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        const QRect tab = tabs->tabRect(i);
        EXPECT_EQ(QRect(tabs->mapTo(r.box.get(), tab.topLeft()), tab.size()),
                  QRect(-2 + 2 + 31 * i, 49 + 2, 31, 16))
            << i;
    }
    const QRect page = r.box->page(1)->geometry();
    EXPECT_EQ(QRect(tabs->mapTo(r.box.get(), page.topLeft()), page.size()),
              QRect(-2 + 2, 49 + 21, 240, 144));
    EXPECT_EQ(tabs->mapTo(r.box.get(), QPoint(tabs->width(), tabs->height())),
              QPoint(-2 + 244, 49 + 167));
    // The mode buttons show the mode as their pressed picture.
    auto* colourButton = dynamic_cast<CcCmdButton*>(r.box->control(2009));
    auto* toneButton = dynamic_cast<CcCmdButton*>(r.box->control(2010));
    ASSERT_TRUE(colourButton && toneButton);
    EXPECT_TRUE(colourButton->isPressed());
    EXPECT_FALSE(toneButton->isPressed());
    QTest::mouseClick(toneButton, Qt::LeftButton);
    EXPECT_EQ(r.box->mode(), 2);
    EXPECT_FALSE(colourButton->isPressed());
    EXPECT_TRUE(toneButton->isPressed());
}

// A page of the test's own through the registry: made with the panel and the tab control as
// parent, prepared and applied by the box; pages without a maker are empty and sized.
struct Calls {
    int prepared = 0, applied = 0;
};
Calls& registryCalls() {
    static Calls calls;
    return calls;
}

TEST(ColourBox, PagesComeFromTheRegistry) {
    registryCalls() = {};
    setColorBoxPageMaker(3, [](JQ::CCommandPanel&, QWidget* parent) {
        ColorBoxPage page;
        page.widget = new QWidget(parent);
        page.widget->setObjectName("838");
        page.hooks.prepare = [](const ColorBoxPageContext& c) {
            ++registryCalls().prepared;
            EXPECT_TRUE(c.colour);
        };
        page.hooks.apply = [](const ColorBoxPageContext& c) {
            ++registryCalls().applied;
            c.colour->block().kind = JQ::colorKindGradient;
        };
        return page;
    });
    Rig r;
    r.open();
    r.toolChange();
    EXPECT_EQ(r.box->page(3)->objectName(), "838");
    EXPECT_EQ(r.box->page(3)->parentWidget(), r.box->tabs());
    r.box->tabChosen(3);
    EXPECT_EQ(registryCalls().prepared, 1);
    EXPECT_EQ(registryCalls().applied, 1);
    EXPECT_EQ(r.model.colour().block().kind, JQ::colorKindGradient);
    // The page's notification reaches the box through the tab control and applies it again.
    platform::NotifyHeader header;
    header.window = r.box->page(3);
    header.controlId = 838;
    platform::sendNotifyToParent(r.box->page(3), header);
    EXPECT_EQ(registryCalls().applied, 2);
    setColorBoxPageMaker(3, nullptr);

    EXPECT_EQ(r.box->page(6)->objectName(), "841");
    EXPECT_EQ(r.box->page(6)->size(), QSize(240, 144));
}

// Every picture button of the box and its pages is the palettes' button with a picture strip of
// twice its width and its height (so released and pressed halves fill it exactly), and every edit
// field is the palettes' edit field; no stand-in control is left.
TEST(ColourBox, PaletteControlsWithTheirPictures) {
    installColourPages();  // the program's eight pages
    Rig r;
    r.open();
    r.toolChange();
    for (int i = 0; i < kColorBoxPageCount; ++i) setColorBoxPageMaker(i, nullptr);
    std::set<int> ids;
    for (QAbstractButton* any : r.box->findChildren<QAbstractButton*>()) {
        auto* button = dynamic_cast<CcCmdButton*>(any);  // no meta object of its own
        if (!button) continue;
        ids.insert(button->controlId());
        const QImage picture = loadMappedButtonBitmap(button->bitmapId());
        EXPECT_EQ(picture.size(), QSize(2 * button->width(), button->height()))
            << button->controlId() << " bitmap " << button->bitmapId();
        // The two halves differ: a pressed button shows it.
        EXPECT_NE(picture.copy(0, 0, button->width(), button->height()),
                  picture.copy(button->width(), 0, button->width(), button->height()))
            << button->controlId();
    }
    for (int id : {2008, 2009, 2010, 2957, 2448, 2449, 2451, 2432, 2960, 2393, 2394,
                   2395, 2396, 2958, 2962, 2470, 2471, 2408, 2411, 2872, 2871})
        EXPECT_TRUE(ids.count(id)) << id;
    // Qt's tab bar keeps scroll arrows of its own (never shown here); no other tool button.
    for (QToolButton* button : r.box->findChildren<QToolButton*>())
        EXPECT_EQ(button->parentWidget(), r.box->tabs());
    for (QLineEdit* edit : r.box->findChildren<QLineEdit*>()) {
        if (qobject_cast<QComboBox*>(edit->parentWidget())) continue;
        EXPECT_TRUE(dynamic_cast<CcEditCtrl*>(edit)) << edit->objectName().toStdString();
    }
    for (int id : {2444, 2004, 2005, 2006})
        EXPECT_TRUE(
            dynamic_cast<CcEditCtrl*>(r.box->picker()->findChild<QWidget*>(QString::number(id))))
            << id;
    EXPECT_TRUE(dynamic_cast<CcColorTabCtrl*>(r.box->control(2007)));
    // A click on a tab picture chooses its page.
    const QRect tab = r.box->tabs()->tabRect(3);
    QTest::mouseClick(r.box->tabs(), Qt::LeftButton, Qt::NoModifier, tab.center());
    EXPECT_EQ(r.box->state().colorPage, 3);
    EXPECT_TRUE(r.box->page(3)->isVisibleTo(r.box.get()));
}

// The help id of a point of the box: over the page shown the page's own control answers, an
// edit or the other direction buttons with the topic of their label or first button, the
// samples' tabs, grids and bars and the pages' empty spots with the page's topic; the tab strip
// with the box's.
TEST(ColourBox, HelpOverThePagesAnswersWithThePagesTopics) {
    installColourPages();
    Rig r;
    r.open();
    r.toolChange();
    for (int i = 0; i < kColorBoxPageCount; ++i) setColorBoxPageMaker(i, nullptr);
    r.box->show();  // so that the controls' inner widgets (a list's viewport) lie under points
    constexpr uint32_t C = 0x10000, W = 0x20000;
    constexpr int kEmpty = 0;  // a spot of the page with no control
    struct Case {
        int mode, page, control;
        uint32_t help;
    };
    const Case cases[] = {
        {1, 1, 2004, C + 2443},  {1, 1, 2444, C + 2443},  {1, 1, 2437, C + 2434},
        {1, 1, 2001, C + 2001},  {1, 1, kEmpty, W + 836}, {1, 2, 2428, C + 2427},
        {1, 2, 2011, C + 2427},  {1, 2, 2424, C + 2423},  {1, 2, 2426, C + 2426},
        {1, 2, kEmpty, W + 837}, {1, 3, 2012, C + 2398},  {1, 3, 2393, C + 2393},
        {1, 3, 2395, C + 2393},  {1, 3, 2400, C + 2399},  {1, 3, 2401, C + 2401},
        {1, 3, 2403, C + 2402},  {1, 3, 2405, C + 2404},  {1, 3, 2407, C + 2406},
        {1, 3, 2397, C + 2397},  {1, 3, kEmpty, W + 838}, {1, 4, 2462, C + 2461},
        {1, 4, 2463, C + 2461},  {1, 4, 2460, C + 2460},  {1, 4, 2459, C + 2459},
        {1, 4, kEmpty, W + 839}, {1, 0, 2448, W + 835},   {1, 0, 2452, W + 835},
        {1, 0, 2453, W + 835},   {1, 0, kEmpty, W + 835}, {2, 0, 2471, W + 840},
        {2, 1, 2410, C + 2408},  {2, 1, 2414, C + 2413},  {2, 1, 2415, C + 2413},
        {2, 1, 2417, C + 2416},  {2, 1, 2412, C + 2412},  {2, 1, kEmpty, W + 841},
        {2, 2, 2468, C + 2467},  {2, 2, 2469, C + 2467},  {2, 2, kEmpty, W + 842},
    };
    for (const Case& c : cases) {
        r.box->showPage(c.mode, c.page);
        QWidget* page = r.box->page(c.mode == 2 ? 5 + c.page : c.page);
        ASSERT_TRUE(page->isVisibleTo(r.box.get()));
        QPoint inPage(-1, -1);
        if (c.control == kEmpty) {
            for (int y = 1; y < page->height() && inPage.x() < 0; y += 2)
                for (int x = 1; x < page->width() && inPage.x() < 0; x += 2)
                    if (!page->childAt(x, y)) inPage = QPoint(x, y);
        } else if (QWidget* w = page->findChild<QWidget*>(QString::number(c.control))) {
            ASSERT_TRUE(w->isVisibleTo(page)) << c.control;
            inPage = w->mapTo(page, w->rect().center());
        }
        ASSERT_GE(inPage.x(), 0) << c.control;
        EXPECT_EQ(r.box->helpHitTest(page->mapTo(r.box.get(), inPage)), c.help)
            << "page " << c.mode << "/" << c.page << " control " << c.control;
    }
    const QRect tab = r.box->tabs()->tabRect(0);
    EXPECT_EQ(r.box->helpHitTest(r.box->tabs()->mapTo(r.box.get(), tab.center())), W + 831);
}

// On the box and on every page no two shown controls lie partly over each other, but swatch A
// over a corner of swatch B, as the drawing colour over the background colour.
TEST(ColourBox, NoShownControlLiesPartlyOverAnother) {
    installColourPages();
    Rig r;
    r.open();
    r.toolChange();
    const auto check = [](QWidget& parent, const std::string& where) {
        std::vector<QWidget*> shown;
        for (QWidget* w : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden() && !w->objectName().isEmpty()) shown.push_back(w);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const QRect a = shown[i]->geometry(), b = shown[j]->geometry();
                const QString pair = shown[i]->objectName() + " " + shown[j]->objectName();
                if (pair == "2678 2679" || pair == "2679 2678") continue;
                EXPECT_FALSE(a.intersects(b) && !a.contains(b) && !b.contains(a))
                    << where << ": " << pair.toStdString();
            }
    };
    check(*r.box, "the box");
    const struct {
        int mode, page;
    } pages[] = {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 0}, {2, 1}, {2, 2}};
    for (const auto& p : pages) {
        r.box->showPage(p.mode, p.page);
        QWidget* page = r.box->page(p.mode == 2 ? 5 + p.page : p.page);
        ASSERT_NE(page, nullptr);
        check(*page, "page " + std::to_string(p.mode) + "/" + std::to_string(p.page));
    }
}

}  // namespace colour_box_test
