#pragma once
// A view over a one-layer document made from a PNG's pixels, shown offscreen, with a document
// state whose view is the view under test.

#include <QApplication>
#include <QImage>
#include <memory>

#include "books/shell/doc_image_state.h"
#include "engine/display/display_settings.h"
#include "tests/engine/display/view_cache_fixture.h"
#include "ui/view/zud_view.h"

namespace viewtest {

inline void app() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
}

class ViewDocState : public DocImageState {
  public:
    BookView* view() override { return shown; }
    bool hasDocument() const override { return true; }
    void setModifiedFlag() override { modified = true; }
    BookView* shown = nullptr;
    bool modified = false;
};

// A document of one colour, opaque.
inline JQ::testing::ViewDocument uniformDocument(int32_t w, int32_t h, uint16_t red, uint16_t green,
                                                 uint16_t blue) {
    return JQ::testing::ViewDocument(w, h, [=](int32_t, int32_t) {
        return JQ::testing::ViewRgba{red, green, blue, 0xFFFF};
    });
}

// The document's 8-bit pixels widened to 16 bits as a file's 8-bit samples are.
inline JQ::testing::ViewDocument documentOf(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    return JQ::testing::ViewDocument(rgb.width(), rgb.height(), [&](int32_t x, int32_t y) {
        const QRgb p = rgb.pixel(x, y);
        return JQ::testing::ViewRgba{uint16_t(qRed(p) * 257), uint16_t(qGreen(p) * 257),
                                     uint16_t(qBlue(p) * 257), 0xFFFF};
    });
}

// A view of the document, sized, shown, active and attached.
struct ShownView {
    // mdiClient: the area the view opens in (empty: no opening divisor).
    ShownView(JQ::testing::ViewDocument& doc, int width, int height, QSize mdiClient = {})
        : ShownView(doc.root, doc.layer, width, height, mdiClient) {}
    ShownView(JQ::FBitmap& root, JQ::FBitmap* layer, int width, int height, QSize mdiClient = {}) {
        app();
        // Without the display's colour correction the screen shows the file's own samples.
        JQ::setDisplayColorMode(JQ::displayModeNone);
        view = std::make_unique<CZudView>();
        state.shown = view.get();
        ViewDocumentLink link;
        link.state = &state;
        link.image = &root;
        link.targetLayer = layer;
        link.busy = &busy;
        view->setDocumentLink(link);
        view->resize(width, height);
        view->show();
        view->initialUpdate(mdiClient.width(), mdiClient.height());
        CZudView::lastActivatedView = view.get();
        view->setActive(true);
    }
    // Paints (which marks what the buffer lacks), then draws every dirty tile.
    QImage settle() {
        view->grab();
        for (int i = 0; i < 1000 && view->drawProgressive(1000, false) > 0; ++i) {
        }
        return view->grab().toImage().convertToFormat(QImage::Format_RGB888);
    }
    ViewDocState state;
    int32_t busy = 0;
    std::unique_ptr<CZudView> view;
};

}  // namespace viewtest
