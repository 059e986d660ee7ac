/*
 * Lends the source a temporary offset for one composition and restores the old one on both ways
 * out, because the same sheet is composed repeatedly.
 */
#include "ui/controls/bars/compose_at.h"

#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/ops/transfer.h"

void composeAt(JQ::FBitmap& target, JQ::FBitmap& source, IntPoint position, bool withOpeque) {
    const IntPoint kept = source.offset;
    source.setOffset(position, false);
    try {
        JQ::composeFrom(target, JQ::kBlendNormal, source, withOpeque);
    } catch (...) {
        source.setOffset(kept, false);
        throw;
    }
    source.setOffset(kept, false);
}
