/*
 * Hands each row to its effect's kernel with the filter's own settings, the radius or the operator
 * and invert flag, and always returns true.
 */
#include "engine/filter/convolution/filter_effects.h"

#include "engine/filter/convolution/outline_rows.h"
#include "engine/filter/convolution/soft_rows.h"

namespace JQ::Pinsel {

bool FilterSoftWithData::processRows(Engine&, const BoundRect&, const FilterRows& rows) {
    softFocusRow(rows, radius);
    return true;
}

bool FilterOutlineSamplingWithData::processRows(Engine&, const BoundRect&, const FilterRows& rows) {
    outlineRow(rows, outlineOperator, invertOutline != 0);
    return true;
}

}  // namespace JQ::Pinsel
