/*
 * Draws the text alignment icons in code, going from an alignment number to an icon id and from
 * that id to a picture or icon.
 */
#include "ui/dialogs/text/align_icons.h"

#include <QPainter>
#include <QPixmap>
#include <array>

namespace {

// The position in this table is the alignment: 0 to 2 draw rows, 3 to 5 draw columns.
constexpr std::array<int32_t, 6> kTextAlignIconIds = {469, 470, 413, 468, 414, 415};

}  // namespace

int32_t textAlignIconId(int32_t alignment) {
    // The 0 returned here is not in the table, so textAlignPicture answers it with a null image
    // and textAlignIcon with an empty icon.
    if (alignment < 0 || alignment >= static_cast<int32_t>(kTextAlignIconIds.size())) return 0;
    return kTextAlignIconIds[static_cast<size_t>(alignment)];
}

QImage textAlignPicture(int32_t id) {
    int32_t alignment = -1;
    for (size_t i = 0; i < kTextAlignIconIds.size(); ++i)
        if (kTextAlignIconIds[i] == id) alignment = static_cast<int32_t>(i);
    if (alignment < 0) return {};
    QImage image(kTextAlignIconSize, kTextAlignIconSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Lines of three lengths, the first the longest, two pixels thick with two between.
    constexpr std::array<int, 3> kLengths = {12, 7, 10};
    // Rows and columns share the three placings: alignment 4 gives 4 % 3 = 1, centred columns.
    const int placing = alignment % 3;  // 0 at the start, 1 centred, 2 at the end
    for (size_t i = 0; i < kLengths.size(); ++i) {
        const int length = kLengths[i];
        const int along = placing == 0   ? 2
                          : placing == 1 ? (kTextAlignIconSize - length) / 2
                                         : kTextAlignIconSize - 2 - length;
        // The three lines start at 3, 7 and 11.
        const int across = 3 + 4 * static_cast<int>(i);
        if (alignment < 3)
            p.fillRect(along, across, length, 2, Qt::black);
        else  // columns run from the right edge leftwards
            p.fillRect(kTextAlignIconSize - 2 - across, along, 2, length, Qt::black);
    }
    return image;
}

QIcon textAlignIcon(int32_t id) {
    const QImage image = textAlignPicture(id);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}
