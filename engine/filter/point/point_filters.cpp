#include "engine/filter/point/point_filters.h"

#include "engine/filter/filter_factory.h"

namespace JQ::Pinsel {

void registerPointFilters() {}

}  // namespace JQ::Pinsel
