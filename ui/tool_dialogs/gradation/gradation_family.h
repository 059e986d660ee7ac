#pragma once
// What each gradation dialog family keeps for the whole run of the program: its palette with
// the current record, what was last previewed and the document-size check box.

#include "tools/params/gradation/gradation_palette.h"

struct GradationFamilyState {
    explicit GradationFamilyState(JQ::GradationPalette::Family family);
    JQ::GradationPalette palette;
    // Starts with type -1 so that the first preview always renders.
    JQ::GradationParam lastPreviewed;
    bool showDocumentSize = false;
};

GradationFamilyState& gradationFamily(JQ::GradationPalette::Family family);
// Forgets every family's state (tests start from a fresh program).
void resetGradationFamilies();

// Whether two records give the same preview: the leading words and every stop's colour, spare
// word and position.
bool samePreview(const JQ::GradationParam& a, const JQ::GradationParam& b);
