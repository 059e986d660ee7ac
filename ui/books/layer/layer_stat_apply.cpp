/*
 * Writes the chosen attributes of a properties record to a layer, calling a setter only where the
 * value differs. The result tells editProperties whether there is anything to undo. The record's
 * kind is not handled here; editProperties replaces the layer first and passes the new one in.
 */
#include "ui/books/layer/layer_stat_apply.h"

#include "engine/bitmap/node/fbitmap.h"
#include "ui/books/layer/layer_stat_record.h"

bool applyLayerStat(const LayerStatRecord& record, JQ::FBitmap& layer) {
    const bool pixel = layer.kind() == JQ::kindRGB || layer.kind() == JQ::kindCMYK;
    // Text layers carry a path; their compose mode and opacity plane belong to the text.
    const bool plainPixel = pixel && !layer.path;
    bool changed = false;
    // The cast keeps only the low 16 bits, so the record must have passed valid() beforehand.
    if (record.applyOpacity && layer.opacity != uint16_t(record.opacity)) {
        layer.setOpacity(uint16_t(record.opacity));
        changed = true;
    }
    if (record.applyBlend && plainPixel && layer.composeMode != record.composeMode) {
        layer.setComposeMode(record.composeMode);
        changed = true;
    }
    if (record.applyTransparencyProtection && plainPixel && layer.opequePlane) {
        // The record stores protection and the layer stores editability, so the flag is inverted
        // here and for edit protection below.
        const bool editable = record.transparencyProtection == 0;
        if ((layer.opequePlane->editable != 0) != editable) {
            layer.opequePlane->setEditable(editable);
            changed = true;
        }
    }
    if (record.applyEditProtection && (pixel || layer.kind() == JQ::kindFilter)) {
        const bool editable = record.editProtection == 0;
        if ((layer.editable != 0) != editable) {
            layer.setEditable(editable);
            changed = true;
        }
    }
    if (record.applyVisibility) {
        const bool visible = record.visibility != 0;
        if ((layer.visible != 0) != visible) {
            layer.setVisible(visible);
            changed = true;
        }
    }
    return changed;
}
