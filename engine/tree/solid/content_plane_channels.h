#pragma once
// Channel list of a node that shows another node's pixels (gradient, texture): it takes the
// channel colours and flag word of its content plane.

namespace JQ {

class FBitmap;

// Empties node's channel list; with a content plane, brings the plane's own list up to date
// and copies it (entries and flag word). The node's channelsStale is left to the caller.
void takeChannelsFromContent(FBitmap& node, FBitmap* content);

}  // namespace JQ
