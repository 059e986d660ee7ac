// The path tool's nine sub-tools each have a picture of their own on their buttons: the glyph
// itself tells them apart, not only a mark beside it.
#include <gtest/gtest.h>

#include <QImage>

#include "ui/panel/toolbox/tool_box_items.h"
#include "ui/panel/toolbox/tool_pictures.h"

namespace {

// The raised half's glyph area: the picture without its bottom rows and its right half.
QImage toolPictureGlyph(int32_t toolId) {
    return drawToolPicture(toolId).copy(0, 0, kToolPictureSize, kToolPictureSize - 6);
}

TEST(ToolPictures, EachPathSubToolHasItsOwnGlyph) {
    for (int32_t a = kFirstPathSubTool; a <= kLastPathSubTool; ++a) {
        const QImage first = toolPictureGlyph(a);
        for (int32_t b = a + 1; b <= kLastPathSubTool; ++b)
            EXPECT_NE(first, toolPictureGlyph(b)) << a << " and " << b;
    }
}

}  // namespace
