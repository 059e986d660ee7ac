#pragma once
// What every record's build does the same way: engine objects made once and kept (lazy
// objects), the brush kind check, the colour setup of a bitmap compositor, and the assembly of
// a CmdStd over compositor, gesture and form (owning none of them).

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/pinsel/cmd.h"
#include "engine/pinsel/compose_bitmap.h"
#include "tools/params/brush/data_brush_para_base.h"

namespace JQ {

class DataColorParaBase;
class DataToneParaBase;

// The object in the slot, made with args the first time.
template <class T, class... Args>
T& makeOnce(std::unique_ptr<T>& slot, Args&&... args) {
    if (!slot) slot = std::make_unique<T>(std::forward<Args>(args)...);
    return *slot;
}

// The brush when it is of the kind the tool needs; null otherwise (the build then makes nothing).
DataBrushParaBase* brushOfKind(DataBrushParaBase* brush, BrushKind kind);

// The compositor takes the colour record's source (no provider), the tone record's source when
// a tone is given, the opacity (a uniform opacity plane below 65535, none at 65535; the old
// plane dropped) and the blend list index's code.
void setupComposeColor(Pinsel::ComposeBitmap& compose, DataColorParaBase* colour,
                       DataToneParaBase* tone, int32_t opacity, int32_t blendIndex);

// The command in the slot, made over the three parts when missing; the parts stay the record's.
Pinsel::CmdStd& assembleCommand(std::unique_ptr<Pinsel::CmdStd>& slot, Pinsel::Compose* compose,
                                Pinsel::UI* gesture, Pinsel::FormBase* form);

}  // namespace JQ
