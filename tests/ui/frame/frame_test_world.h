#pragma once
// A main frame with a document template of plain documents and views, and fake frame links that
// record what the frame asks of the views and documents.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QApplication>
#include <QMdiArea>

#include "app/prefs/zud_regist.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/view.h"
#include "platform/docview/win_app.h"
#include "ui/frame/frame_links.h"
#include "ui/frame/frame_menus.h"
#include "ui/frame/zud_child_frame.h"
#include "ui/frame/zud_main_frame.h"

namespace frame_test {

// What the fakes answer and what they saw (one world at a time).
struct FakeState {
    std::map<const CView*, int32_t> tilesToDraw;  // answer of drawProgressive, 0 when absent
    std::vector<std::pair<const CView*, int32_t>> draws;  // (view, budget)
    std::vector<const CDocument*> busy;
    std::vector<const CDocument*> animated;
    bool animateAgain = false;    // the answer of animateDocument
    std::vector<bool> packCalls;  // restart flags
    bool packAnswer = false;
    std::map<const CView*, double> zoom;
    std::vector<const CView*> zoomApplied;
};

inline FakeState& fakes() {
    static FakeState state;
    return state;
}

inline FrameLinks fakeLinks() {
    FrameLinks links;
    links.isImageView = [](CView&) { return true; };
    links.drawProgressive = [](CView& view, int32_t budget) {
        fakes().draws.emplace_back(&view, budget);
        auto found = fakes().tilesToDraw.find(&view);
        return found == fakes().tilesToDraw.end() ? 0 : found->second;
    };
    links.documentBusy = [](CDocument& document) {
        for (const CDocument* busy : fakes().busy)
            if (busy == &document) return true;
        return false;
    };
    links.animateDocument = [](CDocument& document) {
        fakes().animated.push_back(&document);
        return fakes().animateAgain;
    };
    links.packIdleTiles = [](bool restart) {
        fakes().packCalls.push_back(restart);
        return fakes().packAnswer;
    };
    links.viewZoom = [](CView& view) { return fakes().zoom[&view]; };
    links.applyZoomBoxText = [](CView& view) { fakes().zoomApplied.push_back(&view); };
    return links;
}

struct FrameWorld {
    FrameLinks savedLinks = frameLinks();
    CWinApp app;
    CZudMainFrame frame;
    CDocTemplate* docTemplate = nullptr;

    FrameWorld() {
        fakes() = {};
        frameLinks() = fakeLinks();
        app.m_pMainWnd = &frame;
        frame.OnCreate();
        auto owned = std::make_unique<CMultiDocTemplate>(
            kMenuDocument, "\nImage\nImage\n",
            CDocTemplate::Factories{
                .document = [] { return std::make_unique<CDocument>(); },
                .frame = [] { return new CZudChildFrame; },
                .view = [] { return new CView; },
            });
        docTemplate = owned.get();
        app.AddDocTemplate(std::move(owned));
        frame.resize(800, 600);
        frame.show();
    }
    ~FrameWorld() {
        frame.KillTimer(kRedrawTimer);
        frame.KillTimer(kAnimationTimer);
        app.CloseAllDocuments(false);
        QApplication::processEvents();
        frameLinks() = savedLinks;
    }
    // A new document with one view; it becomes active.
    CDocument* open() { return docTemplate->OpenDocumentFile(nullptr); }
    // A second view of the document in a frame of its own (not activated).
    CView* addView(CDocument& document) {
        CMDIChildWnd* child = docTemplate->CreateNewFrame(document);
        docTemplate->InitialUpdateFrame(*child, document, false);
        return child->GetActiveView();
    }
    void activate(CDocument& document) {
        frame.mdiArea()->setActiveSubWindow(document.views().front()->GetParentFrame());
    }
};

}  // namespace frame_test
