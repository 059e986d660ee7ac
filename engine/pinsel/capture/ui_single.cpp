/*
 * Runs a whole gesture inside one press: the form renders coverage at the snapped point and the
 * compositor applies it. The form's bracket encloses the compositor's, so the compositor opens
 * only once there is coverage to write.
 */
#include "engine/pinsel/capture/ui_single.h"

#include <memory>

#include "engine/pinsel/compose.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_base.h"

namespace JQ::Pinsel {

bool UISingle::acceptsForm(FormBase* form) {
    return formCast<FormBaseSingle>(form) != nullptr;
}

void UISingle::buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t, int32_t,
                          int32_t) {
    const TmpPoint q = snappedPoint(engine, p);
    FormBase* form = engine.currentForm;
    auto* single = formCast<FormBaseSingle>(form);
    if (!single) return;
    Compose* compose = engine.currentCompose;
    engine.gestureStarted(doc, engine, compose);
    form->beginCommit(engine, 0);
    // If begin refuses, end is not called, but gestureDone below still pairs with gestureStarted.
    if (form->begin(doc, engine)) {
        std::unique_ptr<FBitmap> cover;
        single->coverageAt(doc, engine, q, cover);
        if (cover && compose) {
            // Comes before compose->begin, which depends on the preview state set here.
            compose->beginPreview(engine);
            if (compose->begin(doc, engine)) {
                compose->apply(doc, engine, cover.get(), nullptr, 0, 0);
                compose->end(doc, engine);
            }
        }
        form->end(doc, engine);
    }
    engine.gestureDone(doc, engine, compose);
}

}  // namespace JQ::Pinsel
