#include "engine/storage/archive/small_records.h"

#include <cstring>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/storage/archive/declared_bytes.h"

namespace JQ {

void writeString(ARCBase& arc, const String& s) {
    // A text of no characters is the empty string, whatever its buffer holds.
    const auto n = static_cast<int32_t>(std::strlen(s.c_str()));
    if (n == 0) {
        arc.writeInt(0);
        return;
    }
    arc.writeInt(n + 1);
    arc.write(s.text, n + 1);
}

String readString(ARCBase& arc) {
    int32_t n = 0;
    arc.readInt(n);
    if (n < 1) return {};
    if (n > kMaxStoredString) throwError(errMalformed);
    std::vector<uint8_t> bytes = readDeclaredBytes(arc, n);
    bytes.push_back(0);
    const auto* text = reinterpret_cast<const char*>(bytes.data());
    return String(text[0] ? text : nullptr);
}

}  // namespace JQ
