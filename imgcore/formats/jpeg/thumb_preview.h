// drawPsThumbnail: a Photoshop thumbnail resource (as scan8BIM finds it) drawn into a preview
// of exactly its size, for the handlers whose files carry one (JPEG, TIFF).
#pragma once

#include "imgcore/formats/common/byte_reader.h"

class DIBmp;
class JQstdio;

// Format 1: JFIF through ThumbJpeg; 0: raw rows of R,G,B (the rgb flag) or B,G,R; 2: indices
// into the 768-byte colour table ahead of the rows. The resource's sizes come from the file:
// data outside the file or beyond 4 MB, rows that do not hold their pixels, or a size other
// than the preview's draw nothing. Read failures of the stream raise as the stream does.
void drawPsThumbnail(JQstdio& io, const PsThumbInfo& t, DIBmp& preview);
