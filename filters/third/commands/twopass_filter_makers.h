#pragma once
// Registers the makers of the two-pass effect commands (metallic, radial gradation,
// kaleidoscope 2, rotated copy, radial mosaic, crack) and the colour quantiser.

void registerThirdTwoPassFilterMakers();
