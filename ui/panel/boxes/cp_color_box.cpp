/*
 * Keeps the colour box in step with the colour and tone records given to setRecords. Page edits,
 * tab choices and button clicks run a page's apply hook, then the swatches, frames and gamut signs
 * are read back from the records and the tool is rebuilt. The active swatch stands for the
 * record's colour 1 and the other one for colour 2. While busy_ is set, notifications and tab
 * choices are dropped, so an update cannot start another. The mode, the page of each mode and the
 * active swatch come from the dialog store and go back to it on destruction.
 */
#include "ui/panel/boxes/cp_color_box.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "app/env/dialog_data.h"
#include "engine/color/matching/color_lookups.h"
#include "platform/controls/control_id.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"
#include "ui/app/zud_app.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/buttons/cc_cmd_button.h"
#include "ui/panel/colour/box/color_box_tabs.h"
#include "ui/panel/colour/box/colour_button_pictures.h"
#include "ui/panel/colour/box/colour_help.h"
#include "ui/panel/colour/frames/color_frame.h"
#include "ui/panel/colour/frames/tone_frame.h"
#include "ui/panel/colour/picker/color_picker_box.h"

namespace {

constexpr uint32_t kBoxHelpControlBase = colour_help::kControlBase,
                   kBoxHelpWindowBase = colour_help::kWindowBase;
// Indices into pages_, equal to the tab numbers in colour mode. The tone pages follow from
// kColorPageCount on, so tone tab 1 is page kColorPageCount + 1.
constexpr int kSamplesPage = 0, kPickerPage = 1, kGradPickerPage = 2, kGradientPage = 3,
              kTexturePage = 4;
constexpr int kGradPickerNotifyReload = 1;

// Null without an application; the box then neither reads nor saves its state.
DialogDataList* colorBoxDialogData() {
    CZudApp* app = zudApp();
    return app ? &app->dialogData() : nullptr;
}

bool printableWithTables(uint16_t r, uint16_t g, uint16_t b) {
    // Before the colour-matching tables are installed nothing can be judged: no warning.
    return !JQ::cmm::tablesInstalled() || JQ::cmm::isInCmykGamut(r, g, b);
}

// Returns a reference so that setGamutTest can replace the test in place; it is shared by all
// boxes.
CpColorBox::GamutTest& gamutTest() {
    static CpColorBox::GamutTest test = printableWithTables;
    return test;
}

// The out-of-gamut icon: a small warning sign over a grey bar.
QPixmap gamutIcon() {
    QImage image(11, 29, QImage::Format_RGB32);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&image);
    p.setBrush(QColor(255, 220, 0));
    p.setPen(Qt::black);
    p.drawPolygon(QPolygon({QPoint(5, 2), QPoint(10, 12), QPoint(0, 12)}));
    p.drawLine(5, 5, 5, 9);
    p.fillRect(2, 16, 7, 11, QColor(0, 0, 0));
    return QPixmap::fromImage(image);
}

// Components are clamped before they are narrowed to 16 bits: 65536 would otherwise wrap to 0 and
// be judged as a different colour.
bool outsideGamut(JQ::ColorSpec c) {
    const auto u = [](int32_t v) { return static_cast<uint16_t>(std::clamp(v, 0, 65535)); };
    return !gamutTest()(u(c.red()), u(c.green()), u(c.blue()));
}

}  // namespace

void CpColorBox::setGamutTest(GamutTest test) {
    // Null puts the table-based test back.
    gamutTest() = test ? test : printableWithTables;
}

CpColorBox::CpColorBox(JQ::CCommandPanel& model, QWidget* parent)
    : CpColorBox(model, colorBoxDialogData(), parent) {}

CpColorBox::CpColorBox(JQ::CCommandPanel& model, DialogDataList* store, QWidget* parent)
    : QWidget(parent), model_(model), store_(store) {
    platform::setControlId(*this, kBoxId);
    // Read before the controls are laid out, because layoutControls already raises the stored
    // active swatch.
    if (store_) state_ = readColorBoxState(store_->findDialogData(kBoxId));
    colourA_.setRGB(0, 0, 0);
    colourB_.setRGB(65535, 65535, 65535);
    buildControls();
    resize(kBoxWidth, kBoxHeight);
    layoutControls();
    openStoredPage();
}

CpColorBox::~CpColorBox() {
    if (store_) store_->setDialogData(kBoxId, writeColorBoxState(state_));
}

void CpColorBox::buildControls() {
    recordSwatch_ = new CcColorFrame(this, kRecordSwatch);
    gamutA_ = new QLabel(this);
    gamutB_ = new QLabel(this);
    for (auto [label, id] : {std::pair{gamutA_, kGamutA}, std::pair{gamutB_, kGamutB}}) {
        label->setPixmap(gamutIcon());
        platform::setControlId(*label, id);
        // Hidden until setCmykDisplay has a colour record to judge.
        label->hide();
    }
    swatchA_ = new CcColorFrame(this, kSwatchA);
    swatchB_ = new CcColorFrame(this, kSwatchB);
    registerColourButtonPictures();
    defaultButton_ = new CcCmdButton(this, kDefaultColours);
    colourButton_ = new CcCmdButton(this, kColourModeButton);
    toneButton_ = new CcCmdButton(this, kToneModeButton);
    defaultButton_->setBitmap(colour_bitmaps::kDefaultColours);
    defaultButton_->setLatching(false);
    colourButton_->setBitmap(colour_bitmaps::kColourMode);
    toneButton_->setBitmap(colour_bitmaps::kToneMode);
    connect(defaultButton_, &CcCmdButton::clicked, this, [this] { resetColours(); });
    connect(colourButton_, &CcCmdButton::clicked, this, [this] { chooseMode(kColorModeColor); });
    connect(toneButton_, &CcCmdButton::clicked, this, [this] { chooseMode(kColorModeTone); });
    toneFrame_ = new CcToneFrame(this);
    tabs_ = new ColorBoxTabs(this, *this);
    tabs_->setSelectionHandler([this] { tabChosen(tabs_->currentIndex()); });

    // The picker page is built and wired here; the others come complete from makeColorBoxPage. All
    // of them are children of the tab strip, so their geometry is in its coordinates.
    for (int i = 0; i < kColorBoxPageCount; ++i) {
        if (i == kPickerPage) {
            auto* picker = new CpColorPickerBox(tabs_);
            ColorBoxPage page;
            page.widget = picker;
            page.hooks.prepare = [picker](const ColorBoxPageContext& c) {
                JQ::ColorSpec first;
                if (c.colour && c.colour->color1(first)) picker->setColor(first, false);
            };
            page.hooks.apply = [picker](const ColorBoxPageContext& c) {
                picker->applyTo(c.colour);
            };
            page.hooks.refresh = [picker] { picker->refreshPlane(); };
            // The samples page's hook is looked up when a sample is added, not now. If that page
            // has no such hook, the record is destroyed with the unique_ptr.
            picker->setAddSample([this](std::unique_ptr<JQ::DataColorParaBase> record) {
                if (pages_[kSamplesPage].hooks.addRecord)
                    pages_[kSamplesPage].hooks.addRecord(std::move(record));
            });
            pages_[size_t(i)] = page;
        } else {
            pages_[size_t(i)] = makeColorBoxPage(i, model_, tabs_);
        }
        pages_[size_t(i)].widget->hide();
    }
}

// The two swatches overlap: A reaches x = 115 and y = 33 while B starts at (105, 17). The active
// one is therefore raised after every layout.
void CpColorBox::layoutControls() {
    const int cx = width(), cy = height();
    recordSwatch_->setGeometry(3, 4, 70, 42);
    gamutA_->setGeometry(75, 4, 11, 29);
    swatchA_->setGeometry(86, 4, 29, 29);
    swatchB_->setGeometry(105, 17, 29, 29);
    defaultButton_->setGeometry(116, 4, 12, 12);
    gamutB_->setGeometry(134, 17, 11, 29);
    colourButton_->setGeometry(150, 4, 42, 20);
    toneButton_->setGeometry(150, 26, 42, 20);
    toneFrame_->setGeometry(196, 4, 42, 42);
    // The native control's rectangle is (-2, 49, cx + 4, cy - 47); ours starts at its margin.
    constexpr int m = ColorBoxTabs::kTabMargin;
    tabs_->setGeometry(-2 + m, 49 + m, cx + 4 - m, cy - 47 - m);
    for (ColorBoxPage& page : pages_)
        page.widget->setGeometry(ColorBoxTabs::kPageLeft, ColorBoxTabs::kPageTop, cx, cy - 70);
    (state_.activeSwatch == kSwatchB ? swatchB_ : swatchA_)->raise();
    defaultButton_->raise();
}

void CpColorBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutControls();
}

// Brings the widgets to the stored state under busy_, so that selecting the swatch and the page
// does not rebuild the tool. An unknown stored swatch becomes A, and an unknown mode opens the
// picker page.
void CpColorBox::openStoredPage() {
    busy_ = true;
    recordSwatch_->setColor(colourA_);
    swatchA_->setColor(colourA_);
    swatchB_->setColor(colourB_);
    refreshToneFrame();
    const int32_t stored = state_.activeSwatch;
    state_.activeSwatch = -1;  // so the selection runs in full
    selectSwatch(stored == kSwatchB ? kSwatchB : kSwatchA);
    const int32_t mode = state_.mode;
    state_.mode = 0;  // so the tabs are built
    if (mode == kColorModeColor)
        showPage(kColorModeColor, state_.colorPage);
    else if (mode == kColorModeTone)
        showPage(kColorModeTone, state_.tonePage);
    else
        showPage(kColorModeColor, kPickerPage);
    busy_ = false;
}

// Searches all descendants, those inside the pages included, and returns the first with the id or
// null.
QWidget* CpColorBox::control(int id) const {
    for (QWidget* w : findChildren<QWidget*>())
        if (platform::controlIdOf(*w) == id) return w;
    return nullptr;
}

CpColorPickerBox* CpColorBox::picker() const {
    // The cast holds because buildControls puts a CpColorPickerBox into this slot.
    return static_cast<CpColorPickerBox*>(pages_[kPickerPage].widget);
}

// Either record pointer can be null, so hooks have to test it as the picker's prepare does.
ColorBoxPageContext CpColorBox::context() const {
    return ColorBoxPageContext{colour_, tone_, colourA_, colourB_};
}

void CpColorBox::prepare(int index) {
    if (pages_[size_t(index)].hooks.prepare) pages_[size_t(index)].hooks.prepare(context());
}

void CpColorBox::apply(int index) {
    if (pages_[size_t(index)].hooks.apply) pages_[size_t(index)].hooks.apply(context());
}

void CpColorBox::fillTabs(int32_t mode) {
    ++tabRebuilds_;
    if (mode == kColorModeTone)
        tabs_->fillTabs({5, 6, 7});
    else
        tabs_->fillTabs({0, 1, 2, 3, 4});
}

// The page number counts within its mode, and one out of range becomes 0. A change of mode refills
// the tabs and sets the mode buttons; the same mode with the same page returns at once without any
// refresh. The other mode's page number is left alone, so that mode reopens where it was.
void CpColorBox::showPage(int32_t mode, int32_t page) {
    const bool tone = mode == kColorModeTone;
    const int32_t pageCount = tone ? kTonePageCount : kColorPageCount;
    if (page < 0 || page >= pageCount) page = 0;
    if (state_.mode != (tone ? kColorModeTone : kColorModeColor)) {
        colourButton_->setPressed(!tone);
        toneButton_->setPressed(tone);
        fillTabs(tone ? kColorModeTone : kColorModeColor);
    } else if (page == (tone ? state_.tonePage : state_.colorPage)) {
        return;
    }
    // Prepared while still hidden, so that it has the current colours when it appears.
    if (!tone && page == kGradPickerPage) prepare(kGradPickerPage);
    for (int i = 0; i < kColorBoxPageCount; ++i) {
        const bool shown = tone ? i == kColorPageCount + page : i == page;
        pages_[size_t(i)].widget->setVisible(shown);
    }
    tabs_->selectTab(page);
    state_.mode = tone ? kColorModeTone : kColorModeColor;
    (tone ? state_.tonePage : state_.colorPage) = page;
    refreshSwatches();
    refreshRecordFrame();
    refreshToneFrame();
}

// Lets the current page take in the records and then write its settings to them. The order
// matters: applying first would write whatever the page held before.
void CpColorBox::applyPage() {
    if (state_.mode == kColorModeTone) {
        prepare(kColorPageCount + state_.tonePage);
        apply(kColorPageCount + state_.tonePage);
        return;
    }
    // This page is prepared by showPage and applied from tabChosen or onNotify instead.
    if (state_.colorPage == kGradPickerPage) return;
    prepare(state_.colorPage);
    apply(state_.colorPage);
}

// Handles a tab picked by the user. The new page's hooks run before showPage, because the
// refreshes there read the records those hooks may have changed. The tool is rebuilt once, at the
// end.
void CpColorBox::tabChosen(int tab) {
    if (busy_) return;
    busy_ = true;
    if (state_.mode == kColorModeTone) {
        if (tab == 1) prepare(kColorPageCount + 1);
    } else if (tab == kPickerPage || tab == kGradPickerPage || tab == kGradientPage) {
        prepare(tab);
        apply(tab);
    } else if (tab == kTexturePage) {
        apply(tab);
    }
    showPage(state_.mode == kColorModeTone ? kColorModeTone : kColorModeColor, tab);
    rebuildTool();
    busy_ = false;
}

// The page being left is applied first, then the other mode opens at its own remembered page.
void CpColorBox::chooseMode(int32_t mode) {
    applyPage();
    showPage(mode, mode == kColorModeTone ? state_.tonePage : state_.colorPage);
    // showPage returns early when the mode is already on and leaves the buttons alone, so their
    // pressed state is set again here.
    updateModeButtons();
    if (!busy_) rebuildTool();
}

void CpColorBox::updateModeButtons() {
    colourButton_->setPressed(state_.mode != kColorModeTone);
    toneButton_->setPressed(state_.mode == kColorModeTone);
}

// Black goes to the active swatch and white to the other: with B active, B turns black and A
// white, which matches black as the record's colour 1.
void CpColorBox::resetColours() {
    JQ::ColorSpec black, white;
    black.setRGB(0, 0, 0);
    white.setRGB(65535, 65535, 65535);
    const bool bActive = state_.activeSwatch == kSwatchB;
    colourA_ = bActive ? white : black;
    colourB_ = bActive ? black : white;
    if (colour_) {
        colour_->setColor1(black);
        colour_->setColor2(white);
    }
    applyPage();
    refreshSwatches();
    // refreshSwatches updates the swatches only when there is a colour record; this call covers
    // the case without one.
    showSwatches();
    refreshRecordFrame();
    if (!busy_) rebuildTool();
}

// The swatches keep their colours and the record's two change places: with A red and B blue,
// choosing B makes colour 1 blue and colour 2 red. Choosing the active swatch again does nothing,
// which is why openStoredPage first sets the state to -1.
void CpColorBox::selectSwatch(int32_t id) {
    if (id == state_.activeSwatch) return;
    if (id != kSwatchA && id != kSwatchB) return;
    (id == kSwatchA ? swatchA_ : swatchB_)->raise();
    defaultButton_->raise();
    state_.activeSwatch = id;
    if (colour_) {
        colour_->setColor1(id == kSwatchA ? colourA_ : colourB_);
        colour_->setColor2(id == kSwatchA ? colourB_ : colourA_);
        colour_->rebuildSource();
        refreshRecordFrame();
    }
    // When busy_ is already set, the rebuild is left to the caller; onNotify does it once at its
    // end.
    if (!busy_) {
        busy_ = true;
        rebuildTool();
        busy_ = false;
    }
}

// The reverse of the assignment in selectSwatch: colour 1 goes to the active swatch, colour 2 to
// the other.
void CpColorBox::loadSwatchColours() {
    if (!colour_) return;
    JQ::ColorSpec first, second;
    colour_->color1(first);
    colour_->color2(second);
    const bool bActive = state_.activeSwatch == kSwatchB;
    colourA_ = bActive ? second : first;
    colourB_ = bActive ? first : second;
}

void CpColorBox::showSwatches() {
    swatchA_->setColor(colourA_);
    swatchB_->setColor(colourB_);
}

// The pointers are kept and used by later calls, so the records must stay valid until the next
// setRecords. The former busy_ value is restored at the end, so a call from inside another update
// does not unlock the box early.
void CpColorBox::setRecords(JQ::DataColorParaBase* colour, JQ::DataToneParaBase* tone) {
    const bool wasBusy = busy_;
    busy_ = true;
    colour_ = colour;
    tone_ = tone;
    loadSwatchColours();
    refreshRecordFrame();
    showSwatches();
    refreshToneFrame();
    if (colour_) {
        // The page follows the kind of colour, but the samples page always stays. From the picker
        // (1), a gradient leads to page 3 and a texture to page 4; a solid colour leaves pages 3
        // and 4 for the picker. With another kind neither page nor mode changes.
        const int32_t kind = colour_->block().kind;
        int32_t p = state_.colorPage;
        bool change = true;
        if (kind == JQ::colorKindSolid)
            p = (p == kGradientPage || p == kTexturePage) ? kPickerPage : p;
        else if (kind == JQ::colorKindGradient)
            p = (p >= kPickerPage && p != kGradientPage) ? kGradientPage : p;
        else if (kind == JQ::colorKindTexture)
            p = (p >= kPickerPage && p <= kGradientPage) ? kTexturePage : p;
        else
            change = false;
        if (change) {
            // Switches to colour mode even if a tone page was open.
            showPage(kColorModeColor, p);
            applyPage();
        }
    }
    busy_ = wasBusy;
}

bool CpColorBox::setColor(const JQ::ColorSpec& colour) {
    colourA_ = colour;
    // Written before applyPage, since the picker's prepare reads colour 1 from the record.
    if (colour_) colour_->setColor1(colour);
    applyPage();
    refreshSwatches();
    refreshRecordFrame();
    // The eyedropper's colour must paint the next stroke, as every other change does.
    if (!busy_) {
        busy_ = true;
        rebuildTool();
        busy_ = false;
    }
    return true;
}

void CpColorBox::refreshSwatches() {
    ++swatchReloads_;
    if (colour_) {
        loadSwatchColours();
        showSwatches();
    }
    // With an unchanged value this skips the record frame and only judges the gamut signs again.
    setCmykDisplay(cmykDisplay_);
}

void CpColorBox::refreshRecordFrame() {
    if (colour_) recordSwatch_->setFromRecord(colour_, cmykDisplay_);
}

void CpColorBox::refreshToneFrame() {
    if (tone_) toneFrame_->setFromRecord(tone_);
}

void CpColorBox::setCmykDisplay(bool cmyk) {
    if (cmyk != cmykDisplay_) {
        cmykDisplay_ = cmyk;
        refreshRecordFrame();
    }
    if (!colour_) return;
    JQ::ColorSpec first, second;
    colour_->color1(first);
    colour_->color2(second);
    const bool bActive = state_.activeSwatch == kSwatchB;
    // The signs belong to the swatches, not to the record's order, so the colours are crossed over
    // when B is active. They are judged whether or not the CMYK display is on.
    gamutA_->setVisible(outsideGamut(bActive ? second : first));
    gamutB_->setVisible(outsideGamut(bActive ? first : second));
}

void CpColorBox::refreshColorBox() {
    refreshSwatches();
    // The picker's numbers again, in the value format the preferences may have changed.
    if (CpColorPickerBox* numbers = picker()) numbers->setBitDepth(numbers->display16() ? 16 : 8);
    for (ColorBoxPage& page : pages_)
        if (page.hooks.refresh) page.hooks.refresh();
    // A page that changed the record tells only this: the record swatch and the tone frame show
    // the records again too.
    refreshRecordFrame();
    refreshToneFrame();
    // The pages' refresh hooks may have changed the colours since refreshSwatches judged them.
    setCmykDisplay(cmykDisplay_);
}

void CpColorBox::setBitDepth(int32_t bits) {
    picker()->setBitDepth(bits);
}

void CpColorBox::writeToneOnFlag() {
    if (tone_) tone_->toneBlock().toneOn = toneFrame_->toneOn() ? 1 : 0;
}

void CpColorBox::rebuildTool() {
    model_.rebuildTool();
}

// Sorts a notification by its id: first the page range, then the swatches, then the tone frame.
// The tool is rebuilt at the end for any id, even one that matched nothing.
void CpColorBox::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    if (busy_) return;
    busy_ = true;
    const int index = int(id) - kFirstColorPageId;
    if (index >= 0 && index < kColorPageCount) {
        // On a reload the page gets the record's colours in record order, so with B active colourA
        // holds B's colour.
        if (index == kGradPickerPage && hdr.code == kGradPickerNotifyReload) {
            ColorBoxPageContext c = context();
            if (colour_) {
                colour_->color1(c.colourA);
                colour_->color2(c.colourB);
            }
            if (pages_[kGradPickerPage].hooks.prepare) pages_[kGradPickerPage].hooks.prepare(c);
        } else {
            apply(index);
            // Only pages 0 to 2 have the swatches read again; after the gradient and texture pages
            // just the record frame is refreshed.
            if (index <= kGradPickerPage) {
                refreshSwatches();
                showSwatches();
            }
            refreshRecordFrame();
        }
    } else if (index >= kColorPageCount && index < kColorBoxPageCount) {
        apply(index);
        // The frame's on/off state is stored after the page's own write and before the frame is
        // set from the record again.
        writeToneOnFlag();
        refreshToneFrame();
        refreshRecordFrame();
    } else if (id == uint32_t(kSwatchA) || id == uint32_t(kSwatchB)) {
        // busy_ is set here, so selectSwatch does not rebuild the tool itself.
        selectSwatch(int32_t(id));
        applyPage();
    } else if (id == uint32_t(CcToneFrame::kControlId)) {
        writeToneOnFlag();
    }
    rebuildTool();
    busy_ = false;
}

uint32_t CpColorBox::helpHitTest(const QPoint& point) const {
    // A point over the page shown answers with the page's own topics, as the page is the window
    // under it; the tab strip and the pages' margins are the box's.
    for (const ColorBoxPage& page : pages_) {
        const QWidget* shown = page.widget;
        // Asks about visibility relative to the box, so the answer is the same while the box
        // itself is hidden.
        if (!shown || !shown->isVisibleTo(this)) continue;
        const QPoint inPage = shown->mapFrom(this, point);
        if (!shown->rect().contains(inPage)) continue;
        // A shown page without help topics of its own falls through to the search below, which
        // ends at the tab strip and so at the box's topic.
        if (const auto* help = dynamic_cast<const ColourHelpPage*>(shown))
            return help->helpHitTest(inPage);
    }
    // childAt returns the innermost widget; the loop climbs to the box's direct child, whose id
    // names the topic.
    QWidget* child = childAt(point);
    while (child && child->parentWidget() != this) child = child->parentWidget();
    const int id = child ? platform::controlIdOf(*child) : 0;
    if (id <= 0 || id == ColorBoxTabs::kControlId || id == kColourModeButton ||
        id == kToneModeButton)
        return kBoxHelpWindowBase + kBoxId;
    // A gamut sign has no topic of its own and answers with that of its swatch.
    if (id == kGamutA) return kBoxHelpControlBase + kSwatchA;
    if (id == kGamutB) return kBoxHelpControlBase + kSwatchB;
    return kBoxHelpControlBase + uint32_t(id);
}

void CpColorBox::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // A click on the box's bare ground gives the focus back to the main window.
    restoreMainFocus();
}
