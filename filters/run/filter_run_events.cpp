/*
 * Builds the one shared set on the first call, which C++ makes thread-safe.
 */
#include "filters/run/filter_run_events.h"

FilterRunEvents& filterRunEvents() {
    static FilterRunEvents events;
    return events;
}
