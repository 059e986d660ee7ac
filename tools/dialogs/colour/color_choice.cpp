/*
 * Holds a 16-bit colour that the caller sets, offers it in Qt's modal colour dialog and hands it
 * back, changed only if the user accepted.
 */
#include "tools/dialogs/colour/color_choice.h"

#include <QColorDialog>

namespace {
// The platform dialog works in 8 bits: a 16-bit sample keeps its high byte, and 8 bits widen
// back by 257 so that 255 gives 65535.
int colourChoiceByte(uint16_t sample) {
    return sample >> 8;
}
// The low byte is not recovered: 0x1234 goes out as 0x12 and comes back as 0x1212. Equal high and
// low bytes survive the round trip.
uint16_t colourChoiceWide(int byte) {
    return static_cast<uint16_t>(byte * 257);
}
}  // namespace

CColorChoice::CColorChoice(QWidget* parent) : parent_(parent) {}

CColorChoice::~CColorChoice() = default;

void CColorChoice::setColor(uint32_t redGreen, uint32_t blue) {
    colour_.red = static_cast<uint16_t>(redGreen & 0xFFFF);
    colour_.green = static_cast<uint16_t>(redGreen >> 16);
    colour_.blue = static_cast<uint16_t>(blue & 0xFFFF);
    // The arguments carry no alpha, so it is set to full here and again after the dialog.
    colour_.alpha = 0xFFFF;
}

int CColorChoice::DoModal() {
    QColorDialog dialog(QColor(colourChoiceByte(colour_.red), colourChoiceByte(colour_.green),
                               colourChoiceByte(colour_.blue)),
                        parent_);
    dialog.setWindowTitle(QString::fromUtf8("ｶﾗｰ選択"));
    dialog.setObjectName(QString::number(kTemplateId));
    if (dialog.exec() != QDialog::Accepted) return 2;
    const QColor chosen = dialog.selectedColor();
    colour_ = {colourChoiceWide(chosen.red()), colourChoiceWide(chosen.green()),
               colourChoiceWide(chosen.blue()), 0xFFFF};
    return 1;
}
