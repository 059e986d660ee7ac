#pragma once
// A press with a tool that works on a part the current layer lacks: the text-path tool wants a
// text layer, the auto mask a display mask. The user is offered the part; the press ends there.

#include <cstdint>

class ZudDocImageState;

inline constexpr int32_t kOfferTextPathTool = 2740, kOfferAutoMaskTool = 2659;

// True when the tool lacks its part on the document's current layer: the question was asked
// (and, on OK, the part added) and the press goes no further.
bool offerMissingLayerPart(int32_t toolId, ZudDocImageState* state);
