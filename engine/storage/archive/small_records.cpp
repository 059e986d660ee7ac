#include "engine/storage/archive/small_records.h"

#include <vector>

#include "engine/bitmap/runtime/jq_err.h"

namespace JQ {

void writeString(ARCBase& arc, const String& s) {
    arc.writeInt(s.length);
    if (s.length > 0) arc.write(s.text, s.length);
}

String readString(ARCBase& arc) {
    int32_t n = 0;
    arc.readInt(n);
    if (n < 1) return {};
    if (n > kMaxStoredString) throwError(errMalformed);
    arc.require(n);
    std::vector<char> bytes(static_cast<size_t>(n) + 1, '\0');
    arc.read(bytes.data(), n);
    return String(bytes[0] ? bytes.data() : nullptr);
}

}  // namespace JQ
