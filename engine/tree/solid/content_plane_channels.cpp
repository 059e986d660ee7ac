#include "engine/tree/solid/content_plane_channels.h"

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

void takeChannelsFromContent(FBitmap& node, FBitmap* content) {
    node.channelColors.clear();
    if (!content) return;
    // A node drawing into itself has just emptied its own list: rebuilding it here would only
    // come back to this call.
    if (content != &node && content->channelsStale) {
        content->updateChannelList();
        content->channelsStale = 0;
    }
    if (content != &node) node.channelColors = content->channelColors;
    node.channelColors.flag = content->channelColors.flag;
}

}  // namespace JQ
