/*
 * Holds the one FrameLinks table, created on first use.
 */
#include "ui/frame/frame_links.h"

FrameLinks& frameLinks() {
    static FrameLinks links;
    return links;
}
