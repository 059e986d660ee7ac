#pragma once
// The 48 x 48 pictures of the brush and selection cursors the tool page previews: 665 standard
// with size, 667 fine with size, 666 standard without size, 2962 fine (brush without size and
// selection alike), 2963 standard selection. Our own drawings; an unknown id gives a null image.

#include <QImage>

QImage setupCursorPicture(int id);
