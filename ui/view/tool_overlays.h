#pragma once
// The path overlays of the views follow the current tool: the path tools and the text-path tools
// show every view's paths, any other tool hides them. The layer and path books both answer tool
// changes; this one rule keeps them from undoing each other's answer.

#include <cstdint>

// The path tool (2616) and its sub-tools (2628-2636), the text-path tools (2741-2744).
bool toolShowsPaths(int32_t toolId);
// The overlays of every view for the tool: the path tools show the paths with their insides
// filled (the path overlay); the text-path tools show the current layer's text path and its
// handles without a fill (the stroke overlay, which turns the path overlay off); any other tool
// neither.
void showToolOverlaysForAllViews(int32_t toolId);
// The same for one view, as it first shows its document.
class CZudView;
void showToolOverlays(CZudView& view, int32_t toolId);
