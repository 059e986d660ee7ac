/*
 * Throws codes by value, keeping even those without an enumerator.
 */
#include "engine/bitmap/runtime/jq_err.h"

namespace JQ {

void throwError(int32_t code) {
    throw static_cast<Err>(code);
}

}  // namespace JQ
