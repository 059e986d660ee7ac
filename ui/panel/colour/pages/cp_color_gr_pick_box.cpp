/*
 * Lets the user pick a colour from a ramp between two colours and writes it to the panel as a
 * solid colour. A new space or new end colours re-render the strip, and takePicked then copies the
 * strip's colour to the swatch and the three value fields. Picks and the reload button go through
 * notify, which either hands the event to the page hook or updates the panel itself. The add
 * button instead puts the colour in the sample box as a new record.
 */
#include "ui/panel/colour/pages/cp_color_gr_pick_box.h"

#include <QLabel>
#include <QPainter>

#include "app/prefs/zud_regist.h"
#include "platform/controls/control_id.h"
#include "ui/controls/bars/edit_ctrl.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/colour/box/colour_button_pictures.h"
#include "ui/panel/colour/pages/caption_trim.h"
#include "ui/panel/colour/pages/cp_color_sample_box.h"
#include "ui/panel/colour/pages/sample_draw.h"

namespace {

// The picked colour's swatch: a plain fill of the colour in a sunken frame.
class PickedSwatch : public QFrame {
  public:
    PickedSwatch(const JQ::ColorSpec& colour, QWidget* parent) : QFrame(parent), colour_(colour) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(contentsRect(), sampleColor(colour_));
        QFrame::paintEvent(event);
    }

  private:
    // A reference to the page's own picked_, so takePicked need only change that colour and ask
    // for a repaint.
    const JQ::ColorSpec& colour_;
};

}  // namespace

QString CpColorGrPickBox::valueText(int32_t value, int32_t format) {
    // The part after the point is the low byte as a number from 000 to 255, not a decimal
    // fraction: 32773 (0x8005) reads 128.005 in format 1, 128 in format 2 and 32773 otherwise.
    if (format == 1) return QString::asprintf("%d.%03d", value >> 8, value & 0xFF);
    if (format == 2) return QString::number(value >> 8);
    return QString::number(value);
}

CpColorGrPickBox::CpColorGrPickBox(JQ::CCommandPanel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    platform::setControlId(*this, kDialogId, QString());
    resize(240, 144);
    colorA_.setRGB(0, 0, 0);
    colorB_.setRGB(65535, 65535, 65535);
    picked_.setRGB(0, 0, 0);

    auto label = [this](int id, const char* text, QRect place) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setGeometry(place);
        platform::setControlId(*l, id);
    };
    label(2423, "ｶﾗｰﾓﾃﾞﾙ", {3, 6, 49, 12});
    space_ = new QComboBox(this);
    space_->setGeometry(55, 2, 63, 20);
    platform::setControlId(*space_, 2424, QString());
    static constexpr struct {
        const char* text;
        int code;
    } kSpaces[] = {{"RGB", 0}, {"HSV1", 3}, {"HSV2", 4}, {"HLS1", 1}, {"HLS2", 2}};
    // The code travels as item data because it differs from the position: HSV1 is second in the
    // list but has code 3.
    for (const auto& s : kSpaces) space_->addItem(s.text, s.code);
    // Connected only after the items are in, because adding the first one changes the current
    // index and would run rebuildStrip before the strip exists.
    connect(space_, &QComboBox::currentIndexChanged, this, [this] {
        rebuildStrip();
        if (!busy_) notify(codePicked);
    });
    // activated comes only from the user's choice, even of the same entry, whereas
    // currentIndexChanged also follows changes made by code.
    connect(space_, &QComboBox::activated, this, [] { restoreMainFocus(); });

    swatch_ = new PickedSwatch(picked_, this);
    swatch_->setGeometry(125, 2, 88, 22);
    platform::setControlId(*swatch_, 2425, QString());
    strip_ = new CcGrPickerView(this);
    strip_->setGeometry(3, 28, 234, 48);
    platform::setControlId(*strip_, 2426, QString());
    strip_->onPick = [this] {
        takePicked();
        if (!busy_) notify(codePicked);
    };

    static constexpr struct {
        int labelId;
        const char* text;
        int labelX;
        int editId;
        int editX;
    } kValues[] = {
        {2427, "R：", 4, 2428, 21}, {2429, "G：", 68, 2011, 83}, {2430, "B：", 128, 2431, 145}};
    for (size_t i = 0; i < 3; ++i) {
        label(kValues[i].labelId, kValues[i].text, {kValues[i].labelX, 85, 16, 12});
        auto* edit = new CcEditCtrl(this);
        edit->setReadOnly(true);
        edit->setGeometry(kValues[i].editX, 81, 44, 20);
        platform::setControlId(*edit, kValues[i].editId, QString());
        edits_[i] = edit;
    }
    registerColourButtonPictures();
    reload_ = new CcCmdButton(this, 2432);
    reload_->setGeometry(197, 81, 40, 21);
    reload_->setBitmap(colour_bitmaps::kReload);
    reload_->setLatching(false);
    connect(reload_, &CcCmdButton::clicked, this, [this] { notify(codeReload); });
    add_ = new CcCmdButton(this, 2960);
    add_->setGeometry(216, 3, 22, 21);
    add_->setBitmap(colour_bitmaps::kAddSample);
    add_->setLatching(false);
    // Stays disabled until setSampleBox supplies a box to add to.
    add_->setEnabled(false);
    connect(add_, &CcCmdButton::clicked, this, [this] {
        if (!samples_) return;
        // The record is filled with the picked colour and its ownership moves to the sample box;
        // the panel's own record is not touched.
        auto record = std::make_unique<JQ::DataColorParaBase>();
        applyTo(record.get());
        samples_->addRecord(std::move(record));
    });
    // Comes last because it uses the strip, the swatch and all three value fields, and the strip
    // renders at the size it has been given.
    rebuildStrip();
    trimCaptionsBeforeControls(*this);
}

void CpColorGrPickBox::rebuildStrip() {
    strip_->setGradient(colorA_, colorB_, space_->currentData().toInt());
    // setGradient picks the left end without calling onPick, so the swatch and values are
    // refreshed here.
    takePicked();
}

void CpColorGrPickBox::takePicked() {
    const JQ::FColor16& c = strip_->picked();
    picked_.setRGB(c.red, c.green, c.blue);
    swatch_->update();
    // Read at each refresh, so a changed format shows from the next pick on.
    const int32_t format = getRegist().valueFormat;
    const int32_t values[3] = {c.red, c.green, c.blue};
    for (size_t i = 0; i < 3; ++i) edits_[i]->setText(valueText(values[i], format));
}

void CpColorGrPickBox::setColors(const JQ::ColorSpec& a, const JQ::ColorSpec& b) {
    // While this is set, the space list and the strip refresh the display but do not notify, so
    // loading colours is not taken for a user's pick.
    busy_ = true;
    colorA_ = a;
    colorB_ = b;
    rebuildStrip();
    busy_ = false;
}

bool CpColorGrPickBox::applyTo(JQ::DataColorParaBase* record) {
    if (!record) return false;
    record->colorBlock().kind = JQ::colorKindSolid;
    record->setColor1(picked_);
    // Follows the kind and the colour, so that the source is rebuilt from the new values.
    record->rebuildSource();
    return true;
}

void CpColorGrPickBox::setSampleBox(CpColorSampleBox* samples) {
    samples_ = samples;
    add_->setEnabled(samples != nullptr);
}

void CpColorGrPickBox::notify(int code) {
    // A set hook takes over completely: neither the reload nor the write to the panel below
    // happens.
    if (onPageNotify) {
        onPageNotify(kDialogId, code);
        return;
    }
    if (code == codeReload) {
        // Reloading only reads the record's two colours into the strip; the left end it then picks
        // is not written back.
        JQ::ColorSpec a;
        JQ::ColorSpec b;
        model_.colour().color1(a);
        model_.colour().color2(b);
        setColors(a, b);
    } else {
        // The record must hold the colour before the tool is rebuilt from it. This replaces the
        // record's first colour, while colorA_ and colorB_, the strip's own ends, are left alone
        // by applyTo.
        applyTo(&model_.colour());
        model_.rebuildTool();
        model_.refreshColorBox();  // the swatches show what the tool now paints
    }
}

void CpColorGrPickBox::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    restoreMainFocus();
}

QWidget* makeColorGrPickPage(JQ::CCommandPanel& model, QWidget* parent) {
    return new CpColorGrPickBox(model, parent);
}

uint32_t CpColorGrPickBox::helpHitTest(const QPoint& point) const {
    // The green field's id, 2011, lies outside 2428 to 2431, so it needs an entry of its own
    // beside the other two fields.
    static constexpr colour_help::Alias kAliases[] = {
        {2011, 2011, 2427}, {2428, 2431, 2427}, {2424, 2424, 2423}};
    return colourHelpHitTest(*this, point, kDialogId, kAliases);
}
