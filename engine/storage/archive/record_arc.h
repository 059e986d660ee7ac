#pragma once
// A read view of a record whose byte length is known: reads go to the underlying archive but
// never past the record's end (JQ::Err 100005), so a stored length bounds every count inside.

#include <algorithm>
#include <cstdint>

#include "engine/bitmap/runtime/arc_base.h"

namespace JQ {

class RecordArc : public ARCBase {
  public:
    RecordArc(ARCBase& outer, int32_t length);

    int32_t read(void* destination, int32_t n) override;
    int32_t write(const void* source, int32_t n) override;
    int64_t remaining() const override;

    // Skips whatever of the record is still unread.
    void skipRest();

  private:
    ARCBase& outer_;
    int64_t left_;
};

}  // namespace JQ
