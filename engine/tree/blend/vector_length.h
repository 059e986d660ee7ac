#pragma once
// Length of a colour-difference vector on the 0..65535 scale, coarse by design: the blend modes
// that move chroma between colours measure it with this table so their results stay exact.

#include <cstdint>

namespace JQ::blend {

// sqrt(a^2 + b^2): each |x| (as 16 bits) squared as t = (x * x) >> 16, t + (t >> 15); a sum
// above 65535 gives 65535, else entry sum >> 3 of an 8192-entry square-root table. Lengths
// whose components are both below 256 give 0.
int hypot16(int a, int b);

}  // namespace JQ::blend
