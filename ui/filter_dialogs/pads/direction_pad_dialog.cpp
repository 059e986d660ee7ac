/*
 * Builds a pad image in layers, with the needle last, over the ticks.
 */
#include "ui/filter_dialogs/pads/direction_pad_dialog.h"

QImage drawTickedPad(int side, int ticks, double firstTick, double needle) {
    QImage pad = padBuffer(side);
    drawDialFace(pad);
    drawDialTicks(pad, ticks, firstTick);
    drawDialNeedle(pad, needle);
    return pad;
}
