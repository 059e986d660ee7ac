/*
 * Lays out and runs the modal dialog of the curved-surface filter, from static tables of controls,
 * groups and fields. The seven records and the current mode live in CFilterCurve::records(),
 * outside the dialog, and the controls write into them directly. Typed text passes through
 * onEditChanged into the record; slider and spin notifications enter at onNotify, store the value
 * and write it to the edit, whose echo must not preview. previewMode then redraws the line
 * schematic and, with preview on, hands the record to the command if it differs from the copy last
 * previewed. The first setVisible completes the setup, so colours have to be given before it.
 */
#include "ui/filter_dialogs/dialogs/curve_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cstdlib>

#include "filters/run/cfilter_dialog.h"
#include "platform/controls/control_id.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/controls/spin_custom.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/dialogs/dialog_placement.h"
#include "ui/dialogs/first_field_focus.h"
#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/filter_dialogs/base/filter_dialog_layout.h"
#include "ui/filter_dialogs/base/filter_ok_cancel.h"
#include "ui/filter_dialogs/base/filter_param_dialog.h"
#include "ui/filter_dialogs/base/filter_preview_square.h"
#include "ui/filter_dialogs/dialogs/curve_schematic.h"

namespace {

using CurveK = FilterControlKind;
using CurveField = FilterCurveDlg::Field;
using CurveFK = FilterCurveDlg::FieldKind;

// A control of a group, placed relative to its design-time frame at (gx, gy).
constexpr FilterControl curveIn(int gx, int gy, CurveK kind, int id, int x, int y, int cx, int cy,
                                const char* text = nullptr) {
    // Adds the group's design corner to a position inside the group: the sphere's slider at (5,
    // 76) in the group at (7, 120) lands at (12, 196).
    return {kind,
            id,
            static_cast<int16_t>(gx + x),
            static_cast<int16_t>(gy + y),
            static_cast<int16_t>(cx),
            static_cast<int16_t>(cy),
            text};
}

// Spins are laid out as placeholders (labels with the spin's id) and replaced at construction.
constexpr CurveK kSpinSlot = CurveK::Label;

// The groups lie apart on the template, one frame each, for design only: at opening each moves
// onto the one place beside the schematic.
constexpr int kSphereX = 7, kSphereY = 120, kPipeX = 119, kPipeY = 120, kEddyX = 231, kEddyY = 120,
              kZigzagX = 343, kZigzagY = 120, kRippleX = 7, kRippleY = 225, kQuarterX = 119,
              kQuarterY = 225, kRasterX = 231, kRasterY = 225;

// Ids carry meaning here. The mode radios 3000 to 3006 serve as mode tags, the choices of one
// radio field have consecutive ids, and a group's controls fill one unbroken id range, because
// later code walks these runs by number. The order of a list's entries is the value stored: "繰り返し"
// is 1 in the raster's background list.
constexpr auto kCurveControls = std::to_array<FilterControl>({
    {CurveK::Radio, 3000, 7, 7, 50, 10, "球状"},
    {CurveK::Radio, 3001, 7, 19, 50, 10, "波紋状"},
    {CurveK::Radio, 3002, 7, 31, 50, 10, "1/4波紋状"},
    {CurveK::Radio, 3003, 7, 43, 50, 10, "ｼﾞｸﾞｻﾞｸﾞ"},
    {CurveK::Radio, 3004, 7, 55, 50, 10, "渦巻き"},
    {CurveK::Radio, 3005, 7, 67, 50, 10, "筒状"},
    {CurveK::Radio, 3006, 7, 79, 50, 10, "ﾗｽﾀ"},
    {CurveK::Label, 3007, 60, 7, 100, 100, nullptr},
    {CurveK::DefaultButton, 1, 280, 7, 50, 14, kFilterOkText},
    {CurveK::Button, 2, 280, 24, 50, 14, kFilterCancelText},
    {CurveK::Check, 3009, 280, 47, 50, 11, kFilterPreviewText},
    {CurveK::Button, 3010, 280, 93, 50, 14, kFilterResetText},
    // Sphere.
    curveIn(kSphereX, kSphereY, CurveK::Group, 3018, 0, 0, 108, 100),
    curveIn(kSphereX, kSphereY, CurveK::Label, 3011, 6, 10, 30, 8, "ﾀｲﾌﾟ"),
    curveIn(kSphereX, kSphereY, CurveK::Radio, 3012, 6, 22, 60, 10, "普通"),
    curveIn(kSphereX, kSphereY, CurveK::Radio, 3013, 6, 34, 60, 10, "ﾌﾗｯﾄ"),
    curveIn(kSphereX, kSphereY, CurveK::Radio, 3014, 6, 46, 60, 10, "魚眼"),
    curveIn(kSphereX, kSphereY, CurveK::Label, 3015, 6, 62, 30, 8, "強度"),
    curveIn(kSphereX, kSphereY, CurveK::Edit, 3017, 70, 60, 30, 13),
    curveIn(kSphereX, kSphereY, CurveK::Slider, 3016, 5, 76, 100, 10),
    // Cylinder.
    curveIn(kPipeX, kPipeY, CurveK::Group, 3030, 0, 0, 108, 100),
    curveIn(kPipeX, kPipeY, CurveK::Label, 3019, 6, 10, 30, 8, "方向"),
    curveIn(kPipeX, kPipeY, CurveK::Radio, 3020, 40, 10, 28, 10, "横"),
    curveIn(kPipeX, kPipeY, CurveK::Radio, 3021, 70, 10, 28, 10, "縦"),
    curveIn(kPipeX, kPipeY, CurveK::Label, 3022, 6, 26, 30, 8, "背景"),
    curveIn(kPipeX, kPipeY, CurveK::List, 3023, 40, 24, 60, 40, "壁なし\n壁あり"),
    curveIn(kPipeX, kPipeY, CurveK::Label, 3024, 6, 44, 30, 8, "曲率"),
    curveIn(kPipeX, kPipeY, CurveK::Edit, 3025, 60, 42, 30, 13),
    curveIn(kPipeX, kPipeY, kSpinSlot, 3026, 90, 42, 10, 13),
    curveIn(kPipeX, kPipeY, CurveK::Label, 3027, 6, 60, 30, 8, "視点"),
    curveIn(kPipeX, kPipeY, CurveK::Edit, 3029, 70, 58, 30, 13),
    curveIn(kPipeX, kPipeY, CurveK::Slider, 3028, 5, 74, 100, 10),
    // Swirl.
    curveIn(kEddyX, kEddyY, CurveK::Group, 3034, 0, 0, 108, 100),
    curveIn(kEddyX, kEddyY, CurveK::Label, 3031, 6, 10, 30, 8, "角度"),
    curveIn(kEddyX, kEddyY, CurveK::Edit, 3033, 70, 8, 30, 13),
    curveIn(kEddyX, kEddyY, CurveK::Slider, 3032, 5, 24, 100, 10),
    // Zigzag.
    curveIn(kZigzagX, kZigzagY, CurveK::Group, 3041, 0, 0, 108, 100),
    curveIn(kZigzagX, kZigzagY, CurveK::Label, 3035, 6, 10, 30, 8, "波数"),
    curveIn(kZigzagX, kZigzagY, CurveK::Edit, 3036, 60, 8, 30, 13),
    curveIn(kZigzagX, kZigzagY, kSpinSlot, 3037, 90, 8, 10, 13),
    curveIn(kZigzagX, kZigzagY, CurveK::Label, 3038, 6, 28, 30, 8, "角度"),
    curveIn(kZigzagX, kZigzagY, CurveK::Edit, 3040, 70, 26, 30, 13),
    curveIn(kZigzagX, kZigzagY, CurveK::Slider, 3039, 5, 42, 100, 10),
    // Ripple.
    curveIn(kRippleX, kRippleY, CurveK::Group, 3048, 0, 0, 108, 100),
    curveIn(kRippleX, kRippleY, CurveK::Label, 3042, 6, 10, 30, 8, "波数"),
    curveIn(kRippleX, kRippleY, CurveK::Edit, 3043, 60, 8, 30, 13),
    curveIn(kRippleX, kRippleY, kSpinSlot, 3044, 90, 8, 10, 13),
    curveIn(kRippleX, kRippleY, CurveK::Label, 3045, 6, 28, 30, 8, "強度"),
    curveIn(kRippleX, kRippleY, CurveK::Edit, 3047, 70, 26, 30, 13),
    curveIn(kRippleX, kRippleY, CurveK::Slider, 3046, 5, 42, 100, 10),
    // Quarter ripple.
    curveIn(kQuarterX, kQuarterY, CurveK::Group, 3060, 0, 0, 108, 100),
    curveIn(kQuarterX, kQuarterY, CurveK::Label, 3049, 6, 10, 30, 8, "波数"),
    curveIn(kQuarterX, kQuarterY, CurveK::Edit, 3050, 60, 8, 30, 13),
    curveIn(kQuarterX, kQuarterY, kSpinSlot, 3051, 90, 8, 10, 13),
    curveIn(kQuarterX, kQuarterY, CurveK::Label, 3052, 6, 26, 30, 8, "方向"),
    curveIn(kQuarterX, kQuarterY, CurveK::Radio, 3053, 6, 38, 40, 10, "左上"),
    curveIn(kQuarterX, kQuarterY, CurveK::Radio, 3054, 50, 38, 40, 10, "左下"),
    curveIn(kQuarterX, kQuarterY, CurveK::Radio, 3055, 6, 50, 40, 10, "右上"),
    curveIn(kQuarterX, kQuarterY, CurveK::Radio, 3056, 50, 50, 40, 10, "右下"),
    curveIn(kQuarterX, kQuarterY, CurveK::Label, 3057, 6, 64, 30, 8, "強度"),
    curveIn(kQuarterX, kQuarterY, CurveK::Edit, 3059, 70, 62, 30, 13),
    curveIn(kQuarterX, kQuarterY, CurveK::Slider, 3058, 5, 78, 100, 10),
    // Raster.
    curveIn(kRasterX, kRasterY, CurveK::Group, 3077, 0, 0, 108, 100),
    curveIn(kRasterX, kRasterY, CurveK::Label, 3061, 6, 10, 28, 8, "背景"),
    curveIn(kRasterX, kRasterY, CurveK::List, 3062, 36, 8, 66, 80,
            "なし\n繰り返し\n端色で塗る\n色1で塗る\n色2で塗る\n背景色で塗る"),
    curveIn(kRasterX, kRasterY, CurveK::Check, 3063, 6, 26, 50, 10, "縦波"),
    curveIn(kRasterX, kRasterY, CurveK::Label, 3064, 6, 40, 12, 8, "数"),
    curveIn(kRasterX, kRasterY, CurveK::Edit, 3065, 20, 38, 20, 13),
    curveIn(kRasterX, kRasterY, kSpinSlot, 3066, 40, 38, 10, 13),
    curveIn(kRasterX, kRasterY, CurveK::Label, 3067, 54, 40, 12, 8, "幅"),
    curveIn(kRasterX, kRasterY, CurveK::Edit, 3068, 66, 38, 24, 13),
    curveIn(kRasterX, kRasterY, kSpinSlot, 3069, 90, 38, 10, 13),
    curveIn(kRasterX, kRasterY, CurveK::Check, 3070, 6, 56, 50, 10, "横波"),
    curveIn(kRasterX, kRasterY, CurveK::Label, 3071, 6, 70, 12, 8, "数"),
    curveIn(kRasterX, kRasterY, CurveK::Edit, 3072, 20, 68, 20, 13),
    curveIn(kRasterX, kRasterY, kSpinSlot, 3073, 40, 68, 10, 13),
    curveIn(kRasterX, kRasterY, CurveK::Label, 3074, 54, 70, 12, 8, "幅"),
    curveIn(kRasterX, kRasterY, CurveK::Edit, 3075, 66, 68, 24, 13),
    curveIn(kRasterX, kRasterY, kSpinSlot, 3076, 90, 68, 10, 13),
});

// The 460 by 330 area only has to hold the groups at their separate design places; onInitDialog
// cuts the window down after moving them.
constexpr FilterDialogLayout kCurveLayout{FilterCurveDlg::kTemplate, 460, 330, kCurveControls};

// Has to agree with the kSpinSlot rows above and the spin column of kCurveFields: onInitDialog
// casts these ids to FCustomSpin and uses the result without a null test.
constexpr std::array<int, 8> kCurveSpinIds{3026, 3037, 3044, 3051, 3066, 3069, 3073, 3076};

// Each mode's group: its frame and its controls' id range, in mode order.
struct CurveGroup {
    // Both ends of the range are included. The frame's id is last + 1, so loops over the range
    // leave the frame alone.
    int frame, first, last;
};
// Indexed by mode, so the rows follow the mode radios and not the ids: zigzag is row 3 although
// its ids come before those of ripple.
constexpr std::array<CurveGroup, 7> kCurveGroups{{
    {3018, 3011, 3017},  // sphere
    {3048, 3042, 3047},  // ripple
    {3060, 3049, 3059},  // quarter ripple
    {3041, 3035, 3040},  // zigzag
    {3034, 3031, 3033},  // swirl
    {3030, 3019, 3029},  // cylinder
    {3077, 3061, 3076},  // raster
}};

// A number has either a slider or a spin, and 0 marks the one it lacks. For a radio field the
// value is the distance from the first button, so 3014 means 2 in the sphere's type. The edit
// length leaves room for the longest value with its sign: five characters for -1080. The signal
// handlers keep references to these rows, which stay valid because the table is static.
constexpr auto kCurveFields = std::to_array<CurveField>({
    {kCurveSphere, 1, CurveFK::Radio, 3012, 0, 0, 0, 2, 0},
    {kCurveSphere, 2, CurveFK::Number, 3017, 3016, 0, -100, 100, 4},
    {kCurveRipple, 1, CurveFK::Number, 3043, 0, 3044, 1, 30, 2},
    {kCurveRipple, 2, CurveFK::Number, 3047, 3046, 0, 1, 100, 3},
    {kCurveRippleQuarter, 1, CurveFK::Number, 3050, 0, 3051, 1, 30, 2},
    {kCurveRippleQuarter, 2, CurveFK::Radio, 3053, 0, 0, 0, 3, 0},
    {kCurveRippleQuarter, 3, CurveFK::Number, 3059, 3058, 0, 1, 100, 3},
    {kCurveZigzag, 1, CurveFK::Number, 3036, 0, 3037, 1, 30, 2},
    {kCurveZigzag, 2, CurveFK::Number, 3040, 3039, 0, -360, 360, 4},
    {kCurveEddy, 1, CurveFK::Number, 3033, 3032, 0, -1080, 1080, 5},
    {kCurvePipe, 1, CurveFK::Radio, 3020, 0, 0, 0, 1, 0},
    {kCurvePipe, 2, CurveFK::List, 3023, 0, 0, 0, 1, 0},
    {kCurvePipe, 3, CurveFK::Number, 3025, 0, 3026, -100, 100, 4},
    {kCurvePipe, 4, CurveFK::Number, 3029, 3028, 0, -100, 100, 4},
    {kCurveRaster, 1, CurveFK::List, 3062, 0, 0, 0, 5, 0},
    {kCurveRaster, 2, CurveFK::Check, 3063, 0, 0, 0, 1, 0},
    {kCurveRaster, 3, CurveFK::Number, 3065, 0, 3066, 1, 10, 2},
    {kCurveRaster, 4, CurveFK::Number, 3068, 0, 3069, 1, 100, 3},
    {kCurveRaster, 5, CurveFK::Check, 3070, 0, 0, 0, 1, 0},
    {kCurveRaster, 6, CurveFK::Number, 3072, 0, 3073, 1, 10, 2},
    {kCurveRaster, 7, CurveFK::Number, 3075, 0, 3076, 1, 100, 3},
});

// The raster's fields that decide its picture: the colours follow the drawing colours.
constexpr size_t kCurveRasterCompared = 8;

// Does no range check; selectModeFrom rejects a result outside the seven modes.
int32_t curveModeOfTag(int32_t tag) {
    return tag - CurveRecord::kFirstTag;
}

// Fields 2 and 5 are the check boxes 3063 and 3070. With both off the raster has nothing to apply,
// which disables OK and preview.
bool curveRasterWaves(const CurveRecord& r) {
    return r.fields[2] != 0 || r.fields[5] != 0;
}

// The leading integer of an edit's text (0 when there is none), clamped into the field.
int32_t curveParseEdit(const QString& text, const CurveField& field) {
    // Parsing stops at the first character that is not part of a number, so "12ab" gives 12. An
    // empty edit gives 0, which a field of 1 to 30 turns into 1.
    const QByteArray bytes = text.trimmed().toLatin1();
    const long value = std::strtol(bytes.constData(), nullptr, 10);
    // The clamp works on the long value before narrowing, so a number too large for int32_t ends
    // at the field's limit instead of wrapping.
    return static_cast<int32_t>(std::clamp<long>(value, field.minimum, field.maximum));
}

}  // namespace

FilterCurveDlg::FilterCurveDlg(CFilterDialog& command, QWidget* parent)
    : QDialog(parent), command_(command) {
    // The controls must exist before anything below looks them up by id, and the spins must have
    // replaced their placeholders before the window is first shown. The command is held by
    // reference and has to outlive the dialog.
    buildFilterDialog(*this, kCurveLayout);
    setWindowTitle(QStringLiteral("曲面変形"));
    for (int id : kCurveSpinIds) {
        QWidget* slot = dialogItem(*this, id);
        auto* spin = new FCustomSpin(this, static_cast<uint32_t>(id));
        // The geometry is read before the placeholder is deleted, and setControlId follows the
        // delete so that the id then names one child.
        spin->setGeometry(slot->geometry());
        delete slot;
        platform::setControlId(*spin, id);
    }
    if (QLabel* frame = framePreviewSquare(*this, kSchematicId)) {
        frame->setContentsMargins(1, 1, 0, 0);
    }
    for (int32_t mode = 0; mode < 7; ++mode) {
        CurveRecord& last = lastPreviewed_[static_cast<size_t>(mode)];
        last = CurveRecord::defaults(mode);
        // A real record carries its nonzero tag in field 0, so a zero there makes the next
        // comparison in previewMode fail and forces a preview. Other methods clear the field for
        // the same effect.
        last.fields[0] = 0;
    }
    wireControls();
}

int32_t FilterCurveDlg::curveMode() {
    return CurveRecord::kFirstTag + CFilterCurve::records().current;
}

CurveRecord& FilterCurveDlg::current() {
    // The reference is to the shared record of the mode that is current at the call. Edits land
    // there at once, and reject does not put the old values back.
    return CFilterCurve::records().byMode[static_cast<size_t>(CFilterCurve::records().current)];
}

void FilterCurveDlg::setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                               const JQ::FColor16& third) {
    // Must be called before the first show: onInitDialog copies the colours into the raster record
    // once, and a later call changes just this copy.
    colours_ = {first, second, third};
}

int FilterCurveDlg::runDialog() {
    return exec() == QDialog::Accepted ? 1 : 2;
}

void FilterCurveDlg::setVisible(bool visible) {
    // The setup runs at the first show only. The flag is set before the work, so a nested call
    // cannot start it again, and the window appears with its position, groups and values already
    // in place.
    if (visible && !placed_) {
        placed_ = true;
        create();
        restoreDialogPos(*this, filterDialogStore(), kTemplate);
        onInitDialog();
        openOnFirstField(*this);
    }
    QDialog::setVisible(visible);
}

void FilterCurveDlg::wireControls() {
    // The handlers use clicked, and activated for lists, which Qt does not emit for changes made
    // by code, so loadControls can set these controls without starting previews. The edits use
    // textChanged, which setText does emit; notifyIdle_ exists for that echo.
    for (int32_t tag = 3000; tag <= 3006; ++tag)
        connect(qobject_cast<QAbstractButton*>(dialogItem(*this, tag)), &QAbstractButton::clicked,
                this, [this, tag] { selectMode(tag); });
    connect(qobject_cast<QAbstractButton*>(dialogItem(*this, kPreviewId)),
            &QAbstractButton::clicked, this, [this](bool on) { onPreviewToggled(on); });
    connect(qobject_cast<QAbstractButton*>(dialogItem(*this, kResetId)), &QAbstractButton::clicked,
            this, [this] { onReset(); });
    wireFilterOkCancel(*this);
    for (const Field& field : kCurveFields) {
        switch (field.kind) {
            case FieldKind::Number:
                connect(qobject_cast<QLineEdit*>(dialogItem(*this, field.control)),
                        &QLineEdit::textChanged, this, [this, &field] { onEditChanged(field); });
                break;
            case FieldKind::Radio:
                // One handler per button, each with its own value: for the quarter ripple's
                // direction, 3053 sends 0 and 3056 sends 3.
                for (int32_t v = field.minimum; v <= field.maximum; ++v)
                    connect(qobject_cast<QAbstractButton*>(
                                dialogItem(*this, field.control + v - field.minimum)),
                            &QAbstractButton::clicked, this,
                            [this, &field, v] { onValueFromControl(field, v); });
                break;
            case FieldKind::List:
                connect(qobject_cast<QComboBox*>(dialogItem(*this, field.control)),
                        &QComboBox::activated, this,
                        [this, &field](int index) { onValueFromControl(field, index); });
                break;
            case FieldKind::Check:
                connect(qobject_cast<QAbstractButton*>(dialogItem(*this, field.control)),
                        &QAbstractButton::clicked, this, [this, &field] { onRasterWave(field); });
                break;
        }
    }
}

void FilterCurveDlg::onInitDialog() {
    // The schematic is square, its side the smaller one plus one.
    QWidget* frame = dialogItem(*this, kSchematicId);
    const int side = std::min(frame->width(), frame->height()) + 1;
    frame->resize(side, side);
    // Comes after the resize, since the groups are centred from the schematic's right edge.
    placeGroups();
    for (const Field& field : kCurveFields) {
        if (field.kind != FieldKind::Number) continue;
        qobject_cast<QLineEdit*>(dialogItem(*this, field.control))->setMaxLength(field.maxLength);
        // The limits go in before selectModeFrom below loads the values into the sliders and
        // spins.
        if (field.slider != 0) {
            auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, field.slider));
            slider->minimum = field.minimum;
            slider->maximum = field.maximum;
        }
        if (field.spin != 0) {
            auto* spin = dynamic_cast<FCustomSpin*>(dialogItem(*this, field.spin));
            spin->minimum = field.minimum;
            spin->maximum = field.maximum;
        }
    }
    // The tag is by definition the current one, so the choice is forced; otherwise it could be
    // taken for a click on the mode already chosen.
    selectModeFrom(curveMode(), true);
    // The window ends 16 pixels past the reset button, right and below.
    const QRect reset = dialogItem(*this, kResetId)->geometry();
    setFixedSize(reset.x() + reset.width() + 16, reset.y() + reset.height() + 16);
    // Sized from the frame after its resize. Until the image and the points exist drawSchematic
    // returns at once, so the mode selection above drew nothing and the call at the end makes the
    // first drawing.
    schematic_ = QImage(frame->size(), QImage::Format_RGB32);
    points_.assign(curveSchematicPoints(frame->width(), frame->height()), QPoint());
    initialising_ = false;
    // The raster takes the drawing colours of this opening, whatever record was restored.
    CurveRecord& raster = CFilterCurve::records().byMode[kCurveRaster];
    for (size_t slot = 0; slot < 3; ++slot) {
        const JQ::FColor16& c = colours_[slot];
        // Two 16-bit channels share a field, the first in the low half: red 0x1234 and green
        // 0xABCD become 0xABCD1234. The three colours fill fields 8 to 13, just past the eight
        // that previewMode compares.
        raster.fields[8 + 2 * slot] =
            static_cast<int32_t>(uint32_t{c.red} | uint32_t{c.green} << 16);
        raster.fields[9 + 2 * slot] =
            static_cast<int32_t>(uint32_t{c.blue} | uint32_t{c.alpha} << 16);
    }
    drawSchematic();
}

void FilterCurveDlg::placeGroups() {
    // The groups' shared place: level with the schematic's top, centred in the room between the
    // schematic and the button column so that no group reaches the buttons.
    const QRect schematic = dialogItem(*this, kSchematicId)->geometry();
    // QRect::right() is the last column inside the rectangle, hence the 1. With room from 160 to
    // 280 and a group 108 wide, the group starts at 160 + (120 - 108) / 2 = 166; if the room is
    // too narrow it starts at the schematic's edge.
    const int roomLeft = schematic.right() + 1;
    const int roomRight = dialogItem(*this, 1)->x();
    // Measuring one frame is enough because the seven have the same design width.
    const int groupWidth = dialogItem(*this, kCurveGroups.front().frame)->width();
    const QPoint place(roomLeft + std::max(0, (roomRight - roomLeft - groupWidth) / 2),
                       schematic.y());
    for (const CurveGroup& group : kCurveGroups) {
        QWidget* frame = dialogItem(*this, group.frame);
        // One offset for the whole group keeps its inner arrangement. The frame itself is hidden
        // but not moved, so a second run would shift the controls again; placed_ in setVisible
        // keeps it to one.
        const QPoint offset = place - frame->pos();
        frame->hide();
        for (int id = group.first; id <= group.last; ++id)
            if (QWidget* control = dialogItem(*this, id)) {
                control->move(control->pos() + offset);
                control->hide();
            }
    }
}

void FilterCurveDlg::selectMode(int32_t tag) {
    selectModeFrom(tag, false);
}

void FilterCurveDlg::selectModeFrom(int32_t tag, bool force) {
    // Switches the shared current mode, shows its group, loads its values and previews it. `force`
    // repeats all this for the mode already in use, as opening and reset need.
    const int32_t mode = curveModeOfTag(tag);
    if (mode < 0 || mode > kCurveRaster) return;
    if (tag == curveMode() && !initialising_ && !force) {
        // The radio button unchecked itself: it stays the chosen one.
        qobject_cast<QAbstractButton*>(dialogItem(*this, tag))->setChecked(true);
        return;
    }
    // A raster without waves disables both controls, so they are enabled here for the other modes;
    // enableRaster decides again below if the raster is chosen.
    dialogItem(*this, 1)->setEnabled(true);
    dialogItem(*this, kPreviewId)->setEnabled(true);
    // Holds back filter runs while the controls are being filled; both ways out below set it
    // again.
    modeReady_ = false;
    // Set before loading and previewing, because current() and curveMode() read it.
    CFilterCurve::records().current = mode;
    for (int id = 3011; id <= 3076; ++id)
        if (QWidget* control = dialogItem(*this, id)) control->hide();
    // Ids of the other groups were hidden just above, so showing this range leaves one group in
    // the shared place.
    const CurveGroup& group = kCurveGroups[static_cast<size_t>(mode)];
    for (int id = group.first; id <= group.last; ++id)
        if (QWidget* control = dialogItem(*this, id); control && id != group.frame) control->show();
    for (int32_t other = 3000; other <= 3006; ++other)
        qobject_cast<QAbstractButton*>(dialogItem(*this, other))->setChecked(other == tag);
    loadControls(mode);
    // The picture may still show another mode's preview, so the old copy no longer tells what is
    // on screen, even if this mode's values are unchanged.
    lastPreviewed_[static_cast<size_t>(mode)].fields[0] = 0;
    if (mode == kCurveRaster) {
        enableRaster();
        if (!curveRasterWaves(current())) {
            // Nothing to preview: the picture goes back, the next wave switched on previews.
            applyRecord(false);
            modeReady_ = true;
            drawSchematic();
            return;
        }
    }
    // Has to come before the call, since previewMode stops after the schematic while the flag is
    // false.
    modeReady_ = true;
    previewMode();
}

void FilterCurveDlg::loadControls(int32_t mode) {
    const CurveRecord& record = CFilterCurve::records().byMode[static_cast<size_t>(mode)];
    for (const Field& field : kCurveFields) {
        if (field.mode != mode) continue;
        const int32_t value = record.fields[static_cast<size_t>(field.index)];
        switch (field.kind) {
            case FieldKind::Number:
                // The edit's echo stores the clamped number in the record and moves the slider,
                // but it skips the spin, which is therefore set separately.
                setEditValue(field, value);
                setSpinValue(field, value);
                break;
            case FieldKind::Radio:
                // Each button of the run is set, so the one matching the value is left checked and
                // the rest are cleared.
                for (int32_t v = field.minimum; v <= field.maximum; ++v)
                    qobject_cast<QAbstractButton*>(
                        dialogItem(*this, field.control + v - field.minimum))
                        ->setChecked(v == value);
                break;
            case FieldKind::List:
                qobject_cast<QComboBox*>(dialogItem(*this, field.control))->setCurrentIndex(value);
                break;
            case FieldKind::Check:
                qobject_cast<QAbstractButton*>(dialogItem(*this, field.control))
                    ->setChecked(value != 0);
                break;
        }
    }
}

void FilterCurveDlg::enableRaster() {
    const CurveRecord& r = CFilterCurve::records().byMode[kCurveRaster];
    // Each wave's check box governs its own count and width. The boxes 3063 and 3070 and the
    // background list are outside both ranges and stay usable, so a wave can be switched on again.
    for (int id = 3064; id <= 3069; ++id) dialogItem(*this, id)->setEnabled(r.fields[2] != 0);
    for (int id = 3071; id <= 3076; ++id) dialogItem(*this, id)->setEnabled(r.fields[5] != 0);
    // With no wave there is nothing to accept or preview; accept tests this same enabled state.
    dialogItem(*this, 1)->setEnabled(curveRasterWaves(r));
    dialogItem(*this, kPreviewId)->setEnabled(curveRasterWaves(r));
}

void FilterCurveDlg::drawSchematic() {
    // Lets callers draw at any time: the image is null before the setup and again after accept or
    // reject.
    if (schematic_.isNull() || points_.empty()) return;
    drawCurveSchematic(schematic_, current(), points_);
    // The label gets a cut-out without the first row and column and the last five: an image 201
    // wide gives 195 columns, 1 to 195.
    if (auto* frame = qobject_cast<QLabel*>(dialogItem(*this, kSchematicId)))
        frame->setPixmap(QPixmap::fromImage(
            schematic_.copy(1, 1, schematic_.width() - 6, schematic_.height() - 6)));
}

void FilterCurveDlg::previewMode() {
    // The drawing follows each call, even with preview off; only the filter run depends on the
    // tests below.
    drawSchematic();
    if (!previewOn_ || !modeReady_) return;
    const int32_t mode = CFilterCurve::records().current;
    const CurveRecord& record = current();
    // Returns before the copy is updated, so the last record with a wave stays remembered;
    // onRasterWave clears it when a wave returns.
    if (mode == kCurveRaster && !curveRasterWaves(record)) return;
    CurveRecord& last = lastPreviewed_[static_cast<size_t>(mode)];
    // The record's size is in bytes and its fields are four bytes each, so the division gives the
    // number of fields. The raster stops at 8 to leave out the colours.
    const size_t compared = mode == kCurveRaster
                                ? kCurveRasterCompared
                                : static_cast<size_t>(CurveRecord::sizeOfTag(record.tag())) / 4;
    const bool differs =
        !std::equal(record.fields.begin(), record.fields.begin() + compared, last.fields.begin());
    // The comparison has to be finished before this overwrites the old copy. Copying ahead of the
    // run means a call arriving during apply with the same values finds no difference.
    last = record;
    if (differs) applyRecord(true);
}

void FilterCurveDlg::applyRecord(bool withRecord) {
    // The command receives a pointer into the shared record, tag first, and not a copy.
    command_.apply(withRecord ? current().fields.data() : nullptr);
}

void FilterCurveDlg::setEditValue(const Field& field, int32_t value) {
    // The old state is saved and put back, not simply set to true, so a nested call does not end
    // an outer one's silence early.
    const bool idle = notifyIdle_;
    notifyIdle_ = false;
    auto* edit = qobject_cast<QLineEdit*>(dialogItem(*this, field.control));
    const QString text = QString::number(value);
    // setText emits no textChanged when the text stays the same, so the handler is called
    // directly; otherwise the record and slider could miss the value.
    if (edit->text() == text)
        onEditChanged(field);
    else
        edit->setText(text);
    notifyIdle_ = idle;
}

void FilterCurveDlg::setSliderValue(const Field& field, int32_t value) {
    if (field.slider == 0) return;
    auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, field.slider));
    slider->value[0] = value;
    // Writing the member directly sends no repaint request, so one is made here.
    slider->update();
}

void FilterCurveDlg::setSpinValue(const Field& field, int32_t value) {
    if (field.spin == 0) return;
    auto* spin = dynamic_cast<FCustomSpin*>(dialogItem(*this, field.spin));
    spin->value = value;
}

void FilterCurveDlg::onEditChanged(const CurveField& field) {
    // The edit's text is left as typed while the record takes the clamped number, so someone who
    // clears a field to retype it is not interrupted.
    const int32_t value =
        curveParseEdit(qobject_cast<QLineEdit*>(dialogItem(*this, field.control))->text(), field);
    // Addressed through the field's own mode and not current(), so the value reaches the record
    // the edit belongs to.
    CFilterCurve::records()
        .byMode[static_cast<size_t>(field.mode)]
        .fields[static_cast<size_t>(field.index)] = value;
    setSliderValue(field, value);
    // Past this point only typing counts. For a value written by setEditValue, the caller decides
    // about the spin and the preview.
    if (!notifyIdle_) return;
    setSpinValue(field, value);
    previewMode();
}

void FilterCurveDlg::onValueFromControl(const Field& field, int32_t value) {
    if (field.kind == FieldKind::Radio)
        for (int32_t v = field.minimum; v <= field.maximum; ++v)
            qobject_cast<QAbstractButton*>(dialogItem(*this, field.control + v - field.minimum))
                ->setChecked(v == value);
    // Radios and lists need no clamp, as their values come from the table's own range or the
    // list's index. Clicking 3055 stores 3055 - 3053 = 2 as the quarter ripple's direction.
    current().fields[static_cast<size_t>(field.index)] = value;
    previewMode();
}

void FilterCurveDlg::onRasterWave(const CurveField& field) {
    CurveRecord& r = current();
    // Taken before the field changes, because the steps below depend on whether this click
    // switched on the first wave or switched off the last one.
    const bool before = curveRasterWaves(r);
    r.fields[static_cast<size_t>(field.index)] =
        qobject_cast<QAbstractButton*>(dialogItem(*this, field.control))->isChecked() ? 1 : 0;
    enableRaster();
    const bool after = curveRasterWaves(r);
    // Switching the last wave off took the preview back but left the old copy, so the same wave
    // switched on again would look unchanged and not be applied.
    if (!before && after) lastPreviewed_[kCurveRaster].fields[0] = 0;
    // previewMode below does not run the filter for a raster without waves, so the preview is
    // taken back here.
    if (before && !after) applyRecord(false);
    previewMode();
}

void FilterCurveDlg::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    // Spins and sliders are matched against different columns. An id of 0 would match the first
    // row lacking that control, which the test after the search rules out.
    const auto it = std::find_if(kCurveFields.begin(), kCurveFields.end(), [&](const Field& f) {
        return static_cast<uint32_t>(hdr.kind == platform::NotifyKind::Spin ? f.spin : f.slider) ==
               id;
    });
    if (it == kCurveFields.end() || id == 0) return;
    const Field& field = *it;
    CurveRecord& record = CFilterCurve::records().byMode[static_cast<size_t>(field.mode)];
    int32_t& stored = record.fields[static_cast<size_t>(field.index)];
    if (hdr.kind == platform::NotifyKind::Spin) {
        const auto& note = platform::notifyRecord<platform::SpinNotify>(hdr);
        switch (hdr.code) {
            case FCustomSpin::kSteppedUp:
            case FCustomSpin::kDragged:
            case FCustomSpin::kSteppedDown:
            case FCustomSpin::kReleased:
                stored = std::clamp(note.value, field.minimum, field.maximum);
                setEditValue(field, stored);
                // Steps and drags redraw just the line schematic; the filter runs once the spin is
                // released.
                if (hdr.code == FCustomSpin::kReleased)
                    previewMode();
                else
                    drawSchematic();
                break;
            default:
                break;
        }
        return;
    }
    if (hdr.kind != platform::NotifyKind::Slider) return;
    const auto& note = platform::notifyRecord<platform::SliderNotify>(hdr);
    const FilterSliderGesture::Mirror mirror = sliderGesture_.mirrorOf(hdr.code);
    // Any other result updates the record, the edit and the thumb, but the schematic and the
    // filter wait for kWhole.
    if (mirror == FilterSliderGesture::kNone) return;
    stored = std::clamp(note.value[0], field.minimum, field.maximum);
    setEditValue(field, stored);
    if (mirror == FilterSliderGesture::kWhole) previewMode();
}

void FilterCurveDlg::onPreviewToggled(bool on) {
    previewOn_ = on;
    if (on) {
        // Switching preview off took the picture back, so the record must be applied again even if
        // nothing has changed since.
        lastPreviewed_[static_cast<size_t>(CFilterCurve::records().current)].fields[0] = 0;
        previewMode();
    } else {
        applyRecord(false);
    }
}

void FilterCurveDlg::onReset() {
    const int32_t mode = CFilterCurve::records().current;
    // Only the current mode's record is replaced, and this comes first because the forced
    // selection loads the controls from it.
    current() = CurveRecord::defaults(mode);
    selectModeFrom(CurveRecord::kFirstTag + mode, true);
}

void FilterCurveDlg::accept() {
    // Tests the button itself, so a call that did not come from a click cannot accept a raster
    // without waves.
    if (!dialogItem(*this, 1)->isEnabled()) return;
    // With preview on, previewMode has already been applying the changes, so the filter is not run
    // a second time.
    if (!previewOn_) applyRecord(true);
    schematic_ = QImage();
    // Set before done, which goes on to call the command's storeOnClose.
    command_.ok = 1;
    done(QDialog::Accepted);
}

void FilterCurveDlg::reject() {
    // Sent whether or not preview is on; the null record asks the command to take its preview
    // back.
    applyRecord(false);
    schematic_ = QImage();
    command_.ok = 0;
    done(QDialog::Rejected);
}

void FilterCurveDlg::done(int result) {
    // A dialog that is not on screen has no position worth keeping, so just the base class runs.
    if (!isVisible()) {
        QDialog::done(result);
        return;
    }
    // Read before QDialog::done hides the window. It is stored afterwards, and only if there is a
    // store.
    const QPoint corner = frameGeometry().topLeft();
    QDialog::done(result);
    if (DialogDataList* store = filterDialogStore())
        command_.storeOnClose(*store, corner.x(), corner.y());
}
