// Fuzz target of the property-set reader and the summary information on top of it. A set that
// reads writes again, and what it writes reads back; a summary that refuses a stream keeps its
// defaults.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "app/summary/property_set.h"
#include "app/summary/summary_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    PropertyStream in(bytes);
    CPropertySet set;
    if (set.readFrom(in)) {
        PropertyStream out;
        if (!set.writeTo(out)) std::abort();
        PropertyStream again(out.bytes());
        CPropertySet reread;
        if (!reread.readFrom(again) || reread.sections().size() != set.sections().size())
            std::abort();
    }
    SummaryInfo summary;
    if (!summary.readStreamBytes(bytes) && summary.revision() != "1") std::abort();
    summary.title();
    summary.editTimeText();
    summary.createTimeText();
    return 0;
}
