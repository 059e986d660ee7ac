#pragma once
// A light of the 3D effect engines: twelve floats, in this order, with the defaults every
// engine starts from (a white light from the upper left front and a grey ambient).

#include "filters/solid/base/vector3.h"

struct Light3D {
    // A colour or intensity per channel, 1.0 = full.
    struct Rgb {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
    };

    Vector3 position{-100.0f, 100.0f, 100.0f};
    // The light vector; engines normalise it before shading with it.
    Vector3 direction{-1.0f, 1.0f, 1.0f};
    Rgb color{1.0f, 1.0f, 1.0f};
    Rgb ambient{0.3f, 0.3f, 0.3f};
};
