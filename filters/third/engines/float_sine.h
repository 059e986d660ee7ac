#pragma once
// The sine of a double argument rounded to float, the value static_cast<float>(std::sin(x))
// gives, several times faster: a short polynomial whose error is far below a float step decides
// the float, and the library sine settles the rare argument whose sine lies too near the
// boundary between two floats for the polynomial to decide it.

float floatSine(double radians);

#if defined(__SSE2__)
#include <emmintrin.h>

// floatSine of the four arguments first[0], first[1], second[0], second[1], as lanes 0..3.
__m128 floatSine4(__m128d first, __m128d second);
#endif
