/*
 * Stores text as a byte count followed by the converted bytes and their NUL, and reads it back by
 * checking the count before taking the bytes.
 */
#include "engine/storage/archive/small_records.h"

#include <string>
#include <vector>

#include "base/text/cp932_convert.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/storage/archive/declared_bytes.h"

namespace JQ {

void writeString(ARCBase& arc, const String& s) {
    // A text of no characters is the empty string, whatever its buffer holds.
    const std::string stored = cp932FromUtf8Marked(s.c_str());
    const auto n = static_cast<int32_t>(stored.size());
    if (n == 0) {
        arc.writeInt(0);
        return;
    }
    // The count includes the NUL: "abc" is stored as 4 and then four bytes.
    arc.writeInt(n + 1);
    arc.write(stored.c_str(), n + 1);
}

String readString(ARCBase& arc) {
    int32_t n = 0;
    arc.readInt(n);
    if (n < 1) return {};
    if (n > kMaxStoredString) throwError(errMalformed);
    std::vector<uint8_t> bytes = readDeclaredBytes(arc, n);
    // The stored bytes need not end in a NUL, so one is added to stop the conversion inside the
    // buffer.
    bytes.push_back(0);
    const std::string text = utf8FromCp932Shown(reinterpret_cast<const char*>(bytes.data()));
    return String(text.empty() ? nullptr : text.c_str());
}

}  // namespace JQ
