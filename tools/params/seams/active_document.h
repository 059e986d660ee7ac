#pragma once
// The active document's state, which the path record's actions run over; the shell installs
// where it comes from. Without a source (or without a document) there is none.

#include <functional>

class DocImageState;

namespace JQ {

using ActiveDocumentSource = std::function<DocImageState*()>;

void installActiveDocumentSource(ActiveDocumentSource source);
bool activeDocumentSourceInstalled();
DocImageState* activeDocumentState();

}  // namespace JQ
