#pragma once
// The page makers of this folder, for the colour box's registry: each makes its page as a child
// of the parent over the panel's records. Pages report through their onPageNotify hook; left
// unset, a page writes the panel's record and rebuilds the tool itself.

#include <QWidget>

#include "tools/params/panel/command_panel.h"

using ColourPageMaker = QWidget* (*)(JQ::CCommandPanel& model, QWidget* parent);

QWidget* makeColorSamplePage(JQ::CCommandPanel& model, QWidget* parent);     // 835
QWidget* makeColorGrPickPage(JQ::CCommandPanel& model, QWidget* parent);     // 837
QWidget* makeColorGradationPage(JQ::CCommandPanel& model, QWidget* parent);  // 838
QWidget* makeColorTexturePage(JQ::CCommandPanel& model, QWidget* parent);    // 839
QWidget* makeToneSamplePage(JQ::CCommandPanel& model, QWidget* parent);      // 840
QWidget* makeToneGradationPage(JQ::CCommandPanel& model, QWidget* parent);   // 841
QWidget* makeToneTexturePage(JQ::CCommandPanel& model, QWidget* parent);     // 842

// The maker of a page by the colour box's page order (0 samples, 1 picker, 2 gradation picker,
// 3 gradient, 4 texture, 5 tone samples, 6 tone gradation, 7 tone texture); null for the picker,
// which lives elsewhere, and for an index outside 0..7.
ColourPageMaker colourPageMaker(int page);
