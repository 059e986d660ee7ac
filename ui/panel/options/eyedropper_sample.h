#pragma once
// The eyedropper's sample size as its options set it: the range list's items 0 to 4 ("1x1" to
// "5x5") are squares, item 5 ("任意") the record's own width and height.

#include <cstdint>

namespace JQ {
class DataCmdParaBase;
}

// The sample width and height of the eyedropper's record, each 1 to 5 pixels; false (both left
// as they were) when the record is not the eyedropper's. Values from a stored or recorded block
// outside the lists are held to their nearest ends.
bool eyedropperSampleSize(const JQ::DataCmdParaBase* record, int32_t& width, int32_t& height);
