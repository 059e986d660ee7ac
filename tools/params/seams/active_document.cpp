/*
 * Keeps one process-wide callable in a function-local static, so that installing, testing and
 * calling it all reach the same object, even when an install happens during static initialisation.
 */
#include "tools/params/seams/active_document.h"

namespace JQ {

namespace {

ActiveDocumentSource& installedDocumentSource() {
    static ActiveDocumentSource source;
    return source;
}

}  // namespace

void installActiveDocumentSource(ActiveDocumentSource source) {
    installedDocumentSource() = std::move(source);
}

bool activeDocumentSourceInstalled() {
    return static_cast<bool>(installedDocumentSource());
}

DocImageState* activeDocumentState() {
    const ActiveDocumentSource& source = installedDocumentSource();
    return source ? source() : nullptr;
}

}  // namespace JQ
