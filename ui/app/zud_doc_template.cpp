#include "ui/app/zud_doc_template.h"

#include "platform/docview/document.h"
#include "platform/docview/view.h"
#include "ui/frame/zud_child_frame.h"

ZudDocTemplate::ZudDocTemplate() : ZudDocTemplate(zudDocFactories()) {}

ZudDocTemplate::ZudDocTemplate(Factories factories)
    : CMultiDocTemplate(kZudDocResource, kZudDocStrings, std::move(factories)) {}

CDocTemplate::Factories zudDocFactories() {
    return {
        .document = [] { return std::make_unique<CDocument>(); },
        .frame = []() -> CMDIChildWnd* { return new CZudChildFrame(); },
        .view = []() -> CView* { return new CView(); },
    };
}
