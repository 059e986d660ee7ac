#pragma once
// The swirl and band painter commands (carpet, winding, ripples, slash, blind, mesh, cellophane,
// pen drawing, neon light) in the filter factory.

void registerThirdPainterFilterMakers();
