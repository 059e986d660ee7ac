#pragma once
// engine_probe path, the text along paths and the path views:
//   script lines  text "UTF-8" [face=UTF-8] [size=S] [spacing=S] [align=0..3] [dir=0|3]
//                 measure | bounds
//   options       icon=W,H,DOCW,DOCH,OUT.pam   handles=OUT.txt
// The text line is what the probe, as host, answers when asked for text attributes.

#include <sstream>
#include <string>

#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/bitmap/runtime/jq_array.h"
#include "engine/stroke/text/text_request.h"

namespace engine_probe {

// Takes icon= and handles=; false for any other argument.
bool pathTextOption(const char* argument);

// Runs a text line of the script: 1 done, 0 a line that cannot be run, -1 not a text line.
int runPathTextLine(JQ::FStroke::Basis& path, const std::string& word, std::istringstream& in);

// The probe's askTextAttributes: answers with the last text line (see answerTextAttributes);
// false when the script gave none.
bool probeAskTextAttributes(JQ::Array<JQ::FStroke::Attr*>& list);

// Writes the icon= and handles= outputs; false with the reason.
bool writePathTextOutputs(JQ::FStroke::Basis& path, std::string& why);

}  // namespace engine_probe
