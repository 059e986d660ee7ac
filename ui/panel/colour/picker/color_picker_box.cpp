/*
 * Keeps one colour and lets the user change it through a colour plane, a component slider, number
 * edits, a black slider and a row of recent colours, in RGB, HSV or CMYK. Each input writes one or
 * two components into colour_, brings the other controls into line, and tells the parent through
 * notifyChanged. setModel is the full refresh: it fits ranges, labels and texts to the model and
 * its chosen component. Controls answer programmatic changes with the same signals as user input,
 * so busy_ is raised around such changes and the handlers return while it is set.
 */
#include "ui/panel/colour/picker/color_picker_box.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

#include "app/prefs/zud_regist.h"
#include "platform/controls/control_id.h"
#include "platform/controls/mul_div.h"
#include "tools/params/data_color_para_base.h"
#include "ui/controls/bars/edit_ctrl.h"
#include "ui/controls/slider_custom_color.h"
#include "ui/panel/buttons/cc_cmd_button.h"
#include "ui/panel/colour/box/colour_button_pictures.h"
#include "ui/panel/colour/frames/color_frame.h"
#include "ui/panel/colour/picker/color_picker_frame.h"

namespace {

// The eight history ids must stay consecutive: buildControls forms them as first id plus slot, and
// onNotify subtracts the first id to get the slot back.
constexpr int kComboId = 2001, kSliderId = 2002, kBlackSliderId = 2003, kSwatchId = 2434;
constexpr int kFirstHistoryId = 2435, kLastHistoryId = 2442, kAddButtonId = 2957;
constexpr int kRadioIds[3] = {2443, 2445, 2446};
constexpr int kBlackLabelId = 2447;
// Indexed by row: 0 to 2 are the model's components from top to bottom, 3 is black, which is shown
// in CMYK only.
constexpr int kEditIds[4] = {2444, 2004, 2005, 2006};
constexpr int kUnitIds[4] = {2682, 2684, 2685, 2686};
// The component radios' left edge (clear of the hue slider) and narrowest width, the gap to the
// edits, the edits' right edge.
constexpr int kRadioLeft = 143, kRadioMinWidth = 26, kRadioEditGap = 2, kEditRight = 226;
constexpr int kBlackLabelWidth = 12;
// Minus 12 wraps to 4294967284 as an unsigned value, the form in which it is compared with a
// notification's code.
constexpr uint32_t kCustomDrawCode = static_cast<uint32_t>(-12);

// Row is the model (0 RGB, 1 HSV, 2 CMYK), column the component. Black has no entry because it has
// its own label, edit and slider instead of a radio.
const char* const kComponentNames[3][3] = {{"R", "G", "B"}, {"H", "S", "V"}, {"C", "M", "Y"}};

}  // namespace

// The colours are set before buildControls, which hands them to the swatches, and setModel comes
// last because it writes to nearly every control.
CpColorPickerBox::CpColorPickerBox(QWidget* parent, bool hideHistory)
    : QWidget(parent), hideHistory_(hideHistory) {
    platform::setControlId(*this, kDialogId);
    colour_.setRGB(0, 0, 0);
    for (JQ::ColorSpec& c : history_) c.setRGB(0, 0, 0);
    buildControls();
    setModel(0);
}

CpColorPickerBox::~CpColorPickerBox() = default;

// Creates the controls at fixed positions. busy_ stays up throughout, so a handler that tests it
// does nothing while some control pointers are still unset.
void CpColorPickerBox::buildControls() {
    busy_ = true;
    plane_ = new CcColorPickerFrame(this);
    plane_->setGeometry(3, 2, 121, 121);
    slider_ = new FCustomColorSlider(this, kSliderId, true);
    platform::setControlId(*slider_, kSliderId);
    slider_->setGeometry(125, 2, 16, 121);
    blackSlider_ = new FCustomColorSlider(this, kBlackSliderId, false);
    platform::setControlId(*blackSlider_, kBlackSliderId);
    blackSlider_->setGeometry(-1, 124, 129, 16);
    swatch_ = new CcColorFrame(this, kSwatchId);
    swatch_->setGeometry(153, 2, 27, 27);
    for (int i = 0; i < kHistorySize; ++i) {
        auto* s = new CcColorFrame(this, kFirstHistoryId + i);
        // Two rows of four, 14 pixels apart: slot 5 lands at x = 182 + 14 * 1 = 196, y = 16.
        s->setGeometry(182 + 14 * (i % 4), i < 4 ? 2 : 16, 13, 13);
        // Hidden swatches are created all the same, so pushHistory can colour them without a test.
        s->setVisible(!hideHistory_);
        historySwatches_[size_t(i)] = s;
    }
    combo_ = new QComboBox(this);
    combo_->setGeometry(153, 34, 60, 20);
    combo_->addItem(QStringLiteral("RGB"), 0);
    combo_->addItem(QStringLiteral("HSV"), 1);
    combo_->addItem(QStringLiteral("CMYK"), 2);
    platform::setControlId(*combo_, kComboId, QStringLiteral("RGB"));
    // The item index is the model number. setModel also sets the combo's index, and the busy_ test
    // keeps that from coming back here.
    connect(combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (busy_ || index < 0) return;
        setModel(index);
        update();
    });
    registerColourButtonPictures();
    addButton_ = new CcCmdButton(this, kAddButtonId);
    addButton_->setGeometry(216, 34, 22, 21);
    addButton_->setBitmap(colour_bitmaps::kAddSample);
    addButton_->setLatching(false);
    // Each click builds a new record holding the current colour and gives its ownership to
    // addSample_; without a callback the click does nothing.
    connect(addButton_, &CcCmdButton::clicked, this, [this] {
        if (!addSample_) return;
        auto record = std::make_unique<JQ::DataColorParaBase>();
        applyTo(record.get());
        addSample_(std::move(record));
    });
    // The radios are as wide as their indicator and the widest component letter need in this
    // style, so no letter is cut; the edits start right of them and keep their right edge.
    int radioWidth = kRadioMinWidth;
    {
        QRadioButton measure(this);  // takes the box's font; gone at the end of the block
        for (const auto& names : kComponentNames)
            for (const char* name : names) {
                measure.setText(QString::fromLatin1(name));
                radioWidth = std::max(radioWidth, measure.sizeHint().width());
            }
    }
    // With the narrowest radio, 143 + 26 + 2 puts the edits at x = 171 with a width of 226 - 171 =
    // 55; a wider radio takes its extra pixels from the edits.
    const int editLeft = kRadioLeft + radioWidth + kRadioEditGap;
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(this);
        r->setGeometry(kRadioLeft, 61 + 21 * i, radioWidth, 15);
        // setModel checks and unchecks the radios one by one, and an auto-exclusive group would
        // refuse to uncheck its checked member. The price is that clicking a checked radio
        // unchecks it; the setModel call in the click handler checks it again.
        r->setAutoExclusive(false);
        platform::setControlId(*r, kRadioIds[i]);
        connect(r, &QRadioButton::clicked, this, [this, i] {
            // The choice is kept per model, so going from RGB to HSV and back finds the same RGB
            // component selected.
            component_[size_t(model_)] = i;
            setModel(model_);
        });
        radios_[size_t(i)] = r;
    }
    blackLabel_ = new QLabel(this);
    // "K" ends before the black edit, as the radios' letters end before theirs.
    blackLabel_->setGeometry(editLeft - kRadioEditGap - kBlackLabelWidth, 125, kBlackLabelWidth,
                             12);
    platform::setControlId(*blackLabel_, kBlackLabelId);
    for (int i = 0; i < 4; ++i) {
        auto* e = new CcEditCtrl(this);
        e->setGeometry(editLeft, 59 + 21 * i, kEditRight - editLeft, 18);
        platform::setControlId(*e, kEditIds[i]);
        connect(e, &CcEditCtrl::textChanged, this, [this, i] { editChanged(i); });
        edits_[size_t(i)] = e;
        auto* u = new QLabel(this);
        u->setGeometry(229, 62 + 21 * i, 12, 12);
        platform::setControlId(*u, kUnitIds[i]);
        units_[size_t(i)] = u;
    }
    swatch_->setColor(colour_);
    for (int i = 0; i < kHistorySize; ++i)
        historySwatches_[size_t(i)]->setColor(history_[size_t(i)]);
    busy_ = false;
}

int32_t CpColorPickerBox::valueFormat() const {
    return getRegist().valueFormat;
}

// The value the main slider stands for: the chosen component of the current model. HSV components
// are floats and lose their fraction here, so a hue of 210.7 gives 210.
int32_t CpColorPickerBox::componentValue() {
    const int32_t k = component_[size_t(model_)];
    switch (model_) {
        case 0:
            return k == 0 ? colour_.red() : k == 1 ? colour_.green() : colour_.blue();
        case 1:
            return static_cast<int32_t>(k == 0   ? colour_.hue()
                                        : k == 1 ? colour_.saturation()
                                                 : colour_.brightness());
        default:
            return k == 0 ? colour_.cyan() : k == 1 ? colour_.magenta() : colour_.yellow();
    }
}

// Shows colour_ in the given model; a number outside 0 to 2 is ignored. It calls no setter on
// colour_ and sends no notification, so it also serves as a plain refresh after the colour or the
// chosen component changed.
void CpColorPickerBox::setModel(int32_t model) {
    if (model < 0 || model > 2) return;
    // The earlier state is restored at the end instead of cleared, so a caller that had already
    // raised busy_ stays guarded.
    const bool wasBusy = busy_;
    busy_ = true;
    model_ = model;
    const int32_t k = component_[size_t(model)];
    // Hue runs 0 to 359, saturation and brightness 0 to 100, and RGB and CMY components use the
    // full 16-bit range.
    const int32_t maximum = model == 1 ? (k == 0 ? 359 : 100) : 65535;
    if (slider_->maximum != maximum || slider_->minimum != 0) {
        // Zero fits whichever range follows, so a value such as 40000 from RGB never stands
        // against a maximum of 100; the real value is set below.
        slider_->value[0] = 0;
        slider_->minimum = 0;
        slider_->maximum = maximum;
    }
    slider_->value[0] = componentValue();
    combo_->setCurrentIndex(model);
    blackSlider_->setVisible(model == 2);
    blackSlider_->minimum = 0;
    blackSlider_->maximum = 65535;
    blackSlider_->value[0] = colour_.black();
    blackSlider_->update();
    for (int i = 0; i < 3; ++i) {
        radios_[size_t(i)]->setText(QString::fromLatin1(kComponentNames[model][i]));
        radios_[size_t(i)]->setChecked(i == k);
        platform::setControlId(*radios_[size_t(i)], kRadioIds[i]);
    }
    blackLabel_->setText(model == 2 ? QStringLiteral("K") : QString());
    blackLabel_->setVisible(model == 2);
    edits_[3]->setVisible(model == 2);
    for (int i = 0; i < 4; ++i) {
        QString unit;
        // HSV shows a degree sign for hue and percent for the next two rows; the fourth is blank
        // because its edit is hidden. RGB has no units at all.
        if (model == 1)
            unit = i == 0 ? QStringLiteral("゜") : i < 3 ? QStringLiteral("%") : QString();
        if (model == 2) unit = QStringLiteral("%");
        units_[size_t(i)]->setText(unit);
    }
    showValues();
    plane_->setColor(colour_, model_, k);
    slider_->update();
    busy_ = wasBusy;
}

// Asks the callback for the depth before values are shown or read. No callback or an answer of 0
// keeps the last setting; 8 selects the 8-bit form and other answers the 16-bit one.
void CpColorPickerBox::updateActiveDepth() {
    if (!activeDepth_) return;
    const int32_t bits = activeDepth_();
    if (bits != 0) display16_ = bits != 8;
}

// Writes the edits from colour_. setText raises textChanged, and without busy_ editChanged would
// read the shortened text back: a hue of 210.7 is shown as 210 and would replace the exact value.
// The black edit is written in CMYK only.
void CpColorPickerBox::showValues() {
    const bool wasBusy = busy_;
    busy_ = true;
    updateActiveDepth();
    QString texts[3];
    if (model_ == 0) {
        const int32_t v[3] = {colour_.red(), colour_.green(), colour_.blue()};
        for (int i = 0; i < 3; ++i) texts[i] = rgbEditText(v[i], display16_, valueFormat());
    } else if (model_ == 1) {
        const float v[3] = {colour_.hue(), colour_.saturation(), colour_.brightness()};
        for (int i = 0; i < 3; ++i) texts[i] = QString::number(static_cast<int32_t>(v[i]));
    } else {
        const int32_t v[3] = {colour_.cyan(), colour_.magenta(), colour_.yellow()};
        for (int i = 0; i < 3; ++i) texts[i] = QString::number(cmykPercent(v[i]));
        edits_[3]->setText(QString::number(cmykPercent(colour_.black())));
    }
    for (int i = 0; i < 3; ++i) edits_[size_t(i)]->setText(texts[i]);
    busy_ = wasBusy;
}

// Takes over what was typed in one edit. The edits are not rewritten from here, so the text is not
// reformatted while the user is still typing.
void CpColorPickerBox::editChanged(int index) {
    if (busy_) return;
    if (index == 3 && model_ != 2) return;
    changed_ = true;
    const QString text = edits_[size_t(index)]->text();
    int32_t value = 0, current = 0;
    if (model_ == 0) {
        updateActiveDepth();
        value = readRgbText(text, display16_, valueFormat());
        current = index == 0 ? colour_.red() : index == 1 ? colour_.green() : colour_.blue();
    } else if (model_ == 1) {
        value = readHsvText(text, index);
        current = static_cast<int32_t>(index == 0   ? colour_.hue()
                                       : index == 1 ? colour_.saturation()
                                                    : colour_.brightness());
    } else {
        value = readCmykText(text);
        current = index == 0   ? colour_.cyan()
                  : index == 1 ? colour_.magenta()
                  : index == 2 ? colour_.yellow()
                               : colour_.black();
    }
    // Compares with the value as the edit shows it, so typing 210 over a hue of 210.7 leaves the
    // fraction alone. An equal number is still written when colour_ is held in another model than
    // the one shown.
    if (colour_.model == model_ && current == value) return;
    // Four slots per model: saturation is 1 * 4 + 1 = 5. Slots 3 and 7 cannot occur, since row 3
    // was turned away outside CMYK, which leaves 11, black, for the default.
    switch (model_ * 4 + index) {
        case 0:
            colour_.setRed(value);
            break;
        case 1:
            colour_.setGreen(value);
            break;
        case 2:
            colour_.setBlue(value);
            break;
        case 4:
            colour_.setHue(float(value));
            break;
        case 5:
            colour_.setSaturation(float(value));
            break;
        case 6:
            colour_.setBrightness(float(value));
            break;
        case 8:
            colour_.setCyan(value);
            break;
        case 9:
            colour_.setMagenta(value);
            break;
        case 10:
            colour_.setYellow(value);
            break;
        default:
            colour_.setBlack(value);
            break;
    }
    const bool wasBusy = busy_;
    busy_ = true;
    // The main slider follows only when the edited component is the one it stands for; otherwise
    // its position is unchanged.
    if (index == component_[size_t(model_)]) {
        slider_->value[0] = value;
        slider_->update();
    }
    if (index == 3) {
        blackSlider_->value[0] = value;
        blackSlider_->update();
    }
    plane_->setColor(colour_, model_, component_[size_t(model_)]);
    busy_ = wasBusy;
    notifyChanged();
}

// The swatch is coloured after the parent was told, so if the parent calls setColor in response,
// the swatch ends on that newer colour.
void CpColorPickerBox::notifyChanged() {
    platform::NotifyHeader header;
    header.window = this;
    header.controlId = kDialogId;
    platform::sendNotifyToParent(this, header);
    swatch_->setColor(colour_);
}

// Replaces the colour and refreshes the controls without telling the parent; a caller that wants
// the notification sends it itself, as the history click does. It also marks the colour as
// changed, so the next pushHistory records it.
void CpColorPickerBox::setColor(const JQ::ColorSpec& colour, bool adoptModel) {
    changed_ = true;
    colour_ = colour;
    // The colour's own model is adopted only on request and when it is 0 to 2; otherwise the box
    // keeps showing the current one.
    const int32_t model =
        adoptModel && colour.model >= 0 && colour.model <= 2 ? colour.model : model_;
    setModel(model);
    swatch_->setColor(colour_);
}

// Makes the record a solid fill of the current colour; false means there was no record.
// rebuildSource runs last, when kind and colour are both in place.
bool CpColorPickerBox::applyTo(JQ::DataColorParaBase* record) {
    if (!record) return false;
    record->block().kind = JQ::colorKindSolid;
    record->setColor1(colour_);
    record->rebuildSource();
    return true;
}

// Moves the current colour to the front, once per change. With A, B, C, D stored and C current, k
// is 2 and the result is C, A, B, D; slots behind the match are untouched.
void CpColorPickerBox::pushHistory() {
    if (!changed_) return;
    int k = 0;
    while (k < kHistorySize && !history_[size_t(k)].equals(colour_)) ++k;
    const int last = k == kHistorySize ? kHistorySize - 1 : k;  // not found: slot 7 is dropped
    // Runs from the back so that each slot is copied onward before it is overwritten.
    for (int i = last; i > 0; --i) history_[size_t(i)] = history_[size_t(i - 1)];
    history_[0] = colour_;
    for (int i = 0; i <= last; ++i) historySwatches_[size_t(i)]->setColor(history_[size_t(i)]);
    changed_ = false;
}

void CpColorPickerBox::setBitDepth(int32_t bits) {
    // This choice lasts only while activeDepth_ is unset or answers 0, because showValues asks it
    // again before writing the texts.
    display16_ = bits == 16;
    showValues();
}

void CpColorPickerBox::refreshPlane() {
    plane_->refresh();
}

void CpColorPickerBox::paintComponentRamp(void* painter, const QRect& rect) {
    // Works on a copy, so the plane's own components stay as they are whatever makeComponentRamp
    // does with its argument.
    PickerComponents c = plane_->components();
    const QImage ramp = makeComponentRamp(model_, component_[size_t(model_)], c);
    // The painter arrives untyped from the slider's notification and the cast is unchecked: it
    // must point to a QPainter.
    static_cast<QPainter*>(painter)->drawImage(rect, ramp);
}

// Fills the bar from right to left with greys 1 to 255, so the right end is nearly black and the
// left end white. At a width of 255 each grey gets one pixel; on a narrower bar some strips have
// no width.
void CpColorPickerBox::paintBlackRamp(void* painter, const QRect& rect) {
    auto& p = *static_cast<QPainter*>(painter);
    const int right = rect.x() + rect.width();
    int previousLeft = right;
    for (int n = 1; n <= 255; ++n) {
        const int left = right - platform::MulDiv(rect.width(), n, 255);
        // Each strip ends where the one before began, so rounding leaves neither gaps nor
        // overlaps.
        p.fillRect(QRect(left, rect.y(), previousLeft - left, rect.height()), QColor(n, n, n));
        previousLeft = left;
    }
}

// Handles the sliders, the plane and the history swatches. The busy_ test drops ramp painting
// requests as well as value changes, so an immediate repaint of a slider must wait until busy_ is
// down.
void CpColorPickerBox::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    if (busy_) return;
    if (id == kSliderId || id == kBlackSliderId) {
        // The kind is checked before the header is read as a slider record, since the fields used
        // below exist only there.
        if (hdr.code == kCustomDrawCode || hdr.kind != platform::NotifyKind::Slider) return;
        const auto& s = platform::notifyRecord<platform::SliderNotify>(hdr);
        if (hdr.code == FCustomSimpleSlider::kPaintRamp && s.extra) {
            if (id == kSliderId)
                paintComponentRamp(s.extra, s.extraRect);
            else
                paintBlackRamp(s.extra, s.extraRect);
            return;
        }
        if (hdr.code != FCustomSimpleSlider::kValueChanged) return;
        const int32_t v = s.value[0];
        changed_ = true;
        if (id == kSliderId) {
            const int32_t k = component_[size_t(model_)];
            // Three slots per model here, as black is handled apart: magenta is 2 * 3 + 1 = 7.
            switch (model_ * 3 + k) {
                case 0:
                    colour_.setRed(v);
                    break;
                case 1:
                    colour_.setGreen(v);
                    break;
                case 2:
                    colour_.setBlue(v);
                    break;
                case 3:
                    colour_.setHue(float(v));
                    break;
                case 4:
                    colour_.setSaturation(float(v));
                    break;
                case 5:
                    colour_.setBrightness(float(v));
                    break;
                case 6:
                    colour_.setCyan(v);
                    break;
                case 7:
                    colour_.setMagenta(v);
                    break;
                default:
                    colour_.setYellow(v);
                    break;
            }
        } else {
            if (model_ != 2) return;
            colour_.setBlack(v);
        }
        busy_ = true;
        showValues();
        plane_->setColor(colour_, model_, component_[size_t(model_)]);
        // Cleared before the repaint below, which paints at once; a ramp request sent from it
        // would otherwise be ignored. Plain false is enough, as the function returns early when
        // busy_ was already set.
        busy_ = false;
        if (id == kSliderId)
            slider_->repaint();
        else
            blackSlider_->update();
        notifyChanged();
        return;
    }
    if (id == static_cast<uint32_t>(CcColorPickerFrame::kControlId)) {
        changed_ = true;
        const PickerComponents& c = plane_->components();
        const int32_t k = component_[size_t(model_)];
        // The two components other than the slider's, in the model's order.
        for (int i = 0; i < 3; ++i) {
            // The slider's component keeps its value in colour_: with red on the slider, a move in
            // the plane takes over green and blue only.
            if (i == k) continue;
            switch (model_ * 3 + i) {
                case 0:
                    colour_.setRed(c.red);
                    break;
                case 1:
                    colour_.setGreen(c.green);
                    break;
                case 2:
                    colour_.setBlue(c.blue);
                    break;
                case 3:
                    colour_.setHue(float(c.hue));
                    break;
                case 4:
                    colour_.setSaturation(float(c.saturation));
                    break;
                case 5:
                    colour_.setBrightness(float(c.brightness));
                    break;
                case 6:
                    colour_.setCyan(c.cyan);
                    break;
                case 7:
                    colour_.setMagenta(c.magenta);
                    break;
                default:
                    colour_.setYellow(c.yellow);
                    break;
            }
        }
        // The slider's value did not move, but its ramp is built from the plane's components and
        // has to be drawn again.
        slider_->update();
        showValues();
        notifyChanged();
        return;
    }
    if (id >= kFirstHistoryId && id <= kLastHistoryId) {
        // Id 2438 is slot 3. The colour is shown in the current model, whatever model it was
        // stored in.
        setColor(history_[id - kFirstHistoryId], false);
        notifyChanged();
    }
}

uint32_t CpColorPickerBox::helpHitTest(const QPoint& point) const {
    // Each row is a first id, a last id and the id whose help they share. Edits, radios, black
    // label and unit labels answer as the first radio, the history swatches as the large swatch.
    // 2683 is left out because no control of this box has it.
    static constexpr colour_help::Alias kAliases[] = {{2004, 2006, 2443},
                                                      {2444, 2447, 2443},
                                                      {2682, 2682, 2443},
                                                      {2684, 2686, 2443},
                                                      {kFirstHistoryId, kLastHistoryId, kSwatchId}};
    return colourHelpHitTest(*this, point, kDialogId, kAliases);
}
