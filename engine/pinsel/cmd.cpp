/*
 * Answers questions about a command's compositor by asking it or testing its type.
 */
#include "engine/pinsel/cmd.h"

#include "engine/pinsel/compose.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/compose_erase.h"
#include "engine/pinsel/compose_filter.h"

namespace JQ::Pinsel {

bool Cmd::allowsMoveShortcut(Engine& engine) {
    return compose ? compose->allowsMoveShortcut(engine) : false;
}

// dynamic_cast of a null compose yields null, so no separate check is needed.
bool Cmd::paintsPixels() {
    return dynamic_cast<ComposeBitmap*>(compose) || dynamic_cast<ComposeErase*>(compose) ||
           dynamic_cast<ComposeFilter*>(compose);
}

}  // namespace JQ::Pinsel
