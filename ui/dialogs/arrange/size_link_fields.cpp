/*
 * Keeps the value and percentage fields of two axes in step. The state is the old size, the new
 * size in pixels and in millimetres, the unit and the resolution; a handler parses one field,
 * updates that state and rewrites the fields that depend on it. Those writes run under guard_, so
 * they do not come back as user input. init has to run before the user edits, because it supplies
 * the real old size, and changed_ is called last, once state and texts agree.
 */
#include "ui/dialogs/arrange/size_link_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cstdlib>

#include "ui/dialogs/arrange/size_link_rules.h"

// Each connection has its widget as context, so it ends with the widget and not with this object.
// The object must live as long as the fields can still signal.
SizeLinkFields::SizeLinkFields(const Controls& controls, double addToPercent,
                               std::function<void()> changed)
    : c_(controls), addToPercent_(addToPercent), changed_(std::move(changed)) {
    for (int axis = 0; axis < 2; ++axis) {
        QObject::connect(c_.value[axis], &QLineEdit::textChanged, c_.value[axis],
                         [this, axis] { onValue(axis); });
        QObject::connect(c_.percent[axis], &QLineEdit::textChanged, c_.percent[axis],
                         [this, axis] { onPercent(axis); });
        // Six characters hold 100.00; a longer percentage written by the code is cut, 1234.56
        // showing as 1234.5.
        c_.percent[axis]->setMaxLength(6);
    }
    // activated and clicked report user actions only, so the writes in init do not trigger onUnit
    // or onKeepAspect.
    QObject::connect(c_.unit, &QComboBox::activated, c_.unit, [this](int row) { onUnit(row); });
    if (c_.keepAspect)
        QObject::connect(c_.keepAspect, &QCheckBox::clicked, c_.keepAspect,
                         [this](bool on) { onKeepAspect(on); });
}

// Does not nest: guard_ is false on return, even if the caller had set it.
void SizeLinkFields::setText(QLineEdit* edit, const QString& text) {
    guard_ = true;
    edit->setText(text);
    guard_ = false;
}

void SizeLinkFields::writeValue(int axis) {
    QLineEdit* edit = c_.value[axis];
    // A shorter limit cuts the old text, which must not be taken as typed.
    guard_ = true;
    // Five digits are enough for 15000. A longer text is cut on screen only, since px_ and mm_
    // keep the full value.
    edit->setMaxLength(unit_ == 1 ? 6 : 5);
    guard_ = false;
    setText(edit,
            unit_ == 1 ? QString::asprintf("%.2f", double(mm_[axis])) : QString::number(px_[axis]));
}

void SizeLinkFields::writePercentOf(int axis) {
    // An old size of 0 shows 0.00 instead of dividing by zero; 320 of 640 shows 50.00.
    const double percent = old_[axis] > 0 ? double(px_[axis]) / old_[axis] * 100.0 : 0.0;
    setText(c_.percent[axis], QString::asprintf("%.2f", percent));
}

// The old pixels are fixed but their millimetres follow dpi_: 640 pixels show 225.78 at 72 dpi and
// 112.89 at 144.
void SizeLinkFields::writeCurrent() {
    for (int axis = 0; axis < 2; ++axis)
        if (c_.current[axis])
            c_.current[axis]->setText(
                unit_ == 1 ? QString::asprintf("%.2f", double(sizeLinkMm(old_[axis], dpi_)))
                           : QString::number(old_[axis]));
}

void SizeLinkFields::init(int32_t oldWidth, int32_t oldHeight, int32_t unit, int32_t dpi,
                          bool keepAspect) {
    old_ = {oldWidth, oldHeight};
    px_ = old_;
    dpi_ = dpi;
    // Every unit number other than 1 counts as pixels.
    unit_ = unit == 1 ? 1 : 0;
    keep_ = keepAspect;
    for (int axis = 0; axis < 2; ++axis) mm_[axis] = sizeLinkMm(px_[axis], dpi_);
    // Chooses the row by the unit's name, whatever the case of the list's items.
    const int row = c_.unit->findText(unit_ == 1 ? QStringLiteral("mm") : QStringLiteral("pixels"),
                                      Qt::MatchStartsWith);
    c_.unit->setCurrentIndex(row >= 0 ? row : 0);
    if (c_.keepAspect) c_.keepAspect->setChecked(keep_);
    for (int axis = 0; axis < 2; ++axis) {
        writeValue(axis);
        setText(c_.percent[axis], QStringLiteral("100.00"));
    }
    writeCurrent();
    if (changed_) changed_();
}

// Takes a typed width or height. The typed field is not rewritten, even when its number is held to
// the range: 20000 counts as 15000 but stays visible, and empty text counts as 1 pixel. In pixels
// mm_ of the typed axis is left alone, as onUnit recomputes it before use.
void SizeLinkFields::onValue(int axis) {
    if (guard_) return;
    const QByteArray text = c_.value[axis]->text().toLatin1();
    if (unit_ == 1) {
        // The length of 15000 pixels at this resolution, about 5291.67 mm at 72 dpi.
        const float most = 25.4f / float(dpi_) * float(kSizeLinkMaxPixels);
        mm_[axis] = std::clamp(float(std::atof(text.constData())), 0.1f, most);
        px_[axis] = sizeLinkPixelsTyped(mm_[axis], dpi_);
    } else {
        px_[axis] = std::clamp(std::atoi(text.constData()), 1, kSizeLinkMaxPixels);
    }
    writePercentOf(axis);
    if (keep_ && old_[axis] > 0) {
        const int other = 1 - axis;
        // With 640 x 480 and a typed width of 320 the height becomes 320 * 480 / 640 = 240. The
        // product is taken in 64 bits because it can pass INT32_MAX. The result is not clamped
        // here: an old size of 100 x 1000 and a width of 15000 give 150000.
        px_[other] = int32_t(int64_t(px_[axis]) * old_[other] / old_[axis]);
        mm_[other] = sizeLinkMm(px_[other], dpi_);
        writeValue(other);
        writePercentOf(other);
    }
    if (changed_) changed_();
}

// Takes a typed percentage. Only the typed axis is clamped; the linked one uses the same
// percentage unheld, so empty text gives 1 pixel on the typed axis and can give 0 on the other
// until confirmedPixels.
void SizeLinkFields::onPercent(int axis) {
    if (guard_) return;
    const double percent =
        std::atof(c_.percent[axis]->text().toLatin1().constData()) + addToPercent_;
    px_[axis] = std::clamp(sizeLinkPercentPixels(old_[axis], percent), 1, kSizeLinkMaxPixels);
    mm_[axis] = sizeLinkMm(px_[axis], dpi_);
    writeValue(axis);
    if (keep_) {
        const int other = 1 - axis;
        setText(c_.percent[other], QString::asprintf("%.2f", percent));
        px_[other] = sizeLinkPercentPixels(old_[other], percent);
        mm_[other] = sizeLinkMm(px_[other], dpi_);
        writeValue(other);
    }
    if (changed_) changed_();
}

// Switching the link on drops the sizes entered so far and returns to the old size, so both axes
// start from 100 %. Switching it off changes no size.
void SizeLinkFields::onKeepAspect(bool on) {
    keep_ = on;
    if (!on) return;
    px_ = old_;
    for (int axis = 0; axis < 2; ++axis) {
        mm_[axis] = sizeLinkMm(px_[axis], dpi_);
        writeValue(axis);
        setText(c_.percent[axis], QStringLiteral("100.00"));
    }
    if (changed_) changed_();
}

void SizeLinkFields::onUnit(int row) {
    const int32_t unit = row == 1 ? 1 : 0;
    // activated also fires when the current row is picked again; nothing needs converting then.
    if (unit == unit_) return;
    unit_ = unit;
    for (int axis = 0; axis < 2; ++axis) {
        // Converts from the unit being left, whose numbers are the current ones. 640 pixels at 72
        // dpi become 225.78 mm and come back as 640, because the added halves outweigh the
        // truncation.
        if (unit_ == 1)
            mm_[axis] = sizeLinkMm(px_[axis], dpi_);
        else
            px_[axis] = sizeLinkPixelsFinal(mm_[axis], dpi_);
        writeValue(axis);
    }
    writeCurrent();
    if (changed_) changed_();
}

void SizeLinkFields::setResolution(int32_t dpi, bool fixedFileSize) {
    dpi_ = std::clamp(dpi, 1, kSizeLinkMaxResolution);
    // At a change from 72 to 144 dpi, 100 mm grow from 283 to 566 pixels, or with a fixed file
    // size 640 pixels shrink from 225.78 to 112.89 mm. In pixels neither number changes.
    if (unit_ == 1) {
        for (int axis = 0; axis < 2; ++axis) {
            if (fixedFileSize)
                mm_[axis] = sizeLinkMm(px_[axis], dpi_);
            else
                px_[axis] = sizeLinkPixelsFinal(mm_[axis], dpi_);
        }
    }
    for (int axis = 0; axis < 2; ++axis) {
        writeValue(axis);
        writePercentOf(axis);
    }
    writeCurrent();
    if (changed_) changed_();
}

std::array<int32_t, 2> SizeLinkFields::confirmedPixels() const {
    std::array<int32_t, 2> out{};
    for (int axis = 0; axis < 2; ++axis) {
        // Converted again from mm_, because px_ may still hold the rounding used while typing,
        // which can be one pixel lower.
        const int32_t px = unit_ == 1 ? sizeLinkPixelsFinal(mm_[axis], dpi_) : px_[axis];
        out[axis] = std::clamp(px, 1, kSizeLinkMaxPixels);
    }
    return out;
}
