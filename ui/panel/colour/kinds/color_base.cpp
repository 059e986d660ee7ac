/*
 * Stores a source as its kind number followed by its fields, and reads it back either into an
 * existing source of the same kind or as a new object chosen by that number. The base class
 * handles the number and turns archive errors into false or null, while the virtual field methods
 * do the rest.
 */
#include "ui/panel/colour/kinds/color_base.h"

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "ui/panel/colour/kinds/color_grad.h"
#include "ui/panel/colour/kinds/color_simple.h"
#include "ui/panel/colour/kinds/color_texture.h"

bool CColorBase::save(JQ::ARCBase& arc) const {
    try {
        arc.writeInt(kind_);
        saveFields(arc);
        return true;
    } catch (JQ::Err) {
        return false;
    }
}

bool CColorBase::load(JQ::ARCBase& arc) {
    // Read into a fresh source so a malformed record leaves this one as it was.
    std::unique_ptr<CColorBase> fresh = makeOfKind(kind_);
    try {
        int32_t stored = 0;
        arc.readInt(stored);
        // The throw lands in the catch below, so a gradient (2) given a record marked 3 returns
        // false before any field is read.
        if (stored != kind_) JQ::throwError(JQ::errMalformed);
        fresh->loadFields(arc);
    } catch (JQ::Err) {
        return false;
    }
    adoptFrom(*fresh);
    return true;
}

std::unique_ptr<CColorBase> CColorBase::makeOfKind(int32_t kind) {
    switch (kind) {
        case kindSolid:
            return std::make_unique<CColorSimple>();
        case kindGradient:
            return std::make_unique<CColorGrad>();
        case kindTexture:
            return std::make_unique<CColorTexture>();
        case kindToneGradient:
            return std::make_unique<CColorToneGrad>();
        default:
            return nullptr;
    }
}

std::unique_ptr<CColorBase> CColorBase::readTagged(JQ::ARCBase& arc) {
    try {
        int32_t kind = 0;
        arc.readInt(kind);
        std::unique_ptr<CColorBase> source = makeOfKind(kind);
        // The kind has already been consumed here; the archive is not moved back for an unknown
        // one.
        if (!source) return nullptr;
        source->loadFields(arc);
        return source;
    } catch (JQ::Err) {
        return nullptr;
    }
}
