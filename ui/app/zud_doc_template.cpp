/*
 * Ties the document template to the program's own classes: the default constructor hands the
 * makers below to the other one, which passes them on to CMultiDocTemplate.
 */
#include "ui/app/zud_doc_template.h"

#include "document/zud_doc.h"
#include "ui/frame/zud_child_frame.h"
#include "ui/view/zud_view.h"

ZudDocTemplate::ZudDocTemplate() : ZudDocTemplate(zudDocFactories()) {}

ZudDocTemplate::ZudDocTemplate(Factories factories)
    : CMultiDocTemplate(kZudDocResource, kZudDocStrings, std::move(factories)) {}

CDocTemplate::Factories zudDocFactories() {
    // Only the document comes back owned; frame and view are plain pointers.
    return {
        .document = []() -> std::unique_ptr<CDocument> { return std::make_unique<CZudDoc>(); },
        // Frames and views belong to their window parents once placed.
        .frame = []() -> CMDIChildWnd* { return new CZudChildFrame(); },
        .view = []() -> CView* { return new CZudView(); },
    };
}
