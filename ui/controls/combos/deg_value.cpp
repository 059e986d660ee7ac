/*
 * Stores or loads the two words as signed ints; both reads finish in locals before word changes,
 * so a throw cannot leave it half updated.
 */
#include "ui/controls/combos/deg_value.h"

#include "engine/bitmap/runtime/arc_base.h"

void CDEG::Serialize(JQ::ARCBase& archive, bool storing) {
    if (storing) {
        archive.writeInt(static_cast<int32_t>(word[0]));
        archive.writeInt(static_cast<int32_t>(word[1]));
        return;
    }
    int32_t first = 0;
    int32_t second = 0;
    archive.readInt(first);
    archive.readInt(second);
    word[0] = static_cast<uint32_t>(first);
    word[1] = static_cast<uint32_t>(second);
}
