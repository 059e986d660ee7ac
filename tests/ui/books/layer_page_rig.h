/*
 * Gives layer page tests a fresh document and page for each test. SetUp replaces the global
 * document and page hosts with ones that answer the new-document dialog and record messages and
 * focus returns. A test then adds layers and folders through data(), and calls showPage before it
 * uses rows(), because page is null until then. The painting engine is one static object shared by
 * all tests, so TearDown has to clear what it points at.
 */
#pragma once
// A document of 16 x 16 pixels whose "Data" holds named layers, shown in a layer page of a
// chosen size, with the painting engine and the page's hooks recorded.

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/undo/undo_ring.h"
#include "document/doc_host.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "engine/tree/root/fbitmap_root.h"
#include "ui/books/book_page_host.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/uzud_ele_layer.h"

class LayerPageRig : public ::testing::Test {
  protected:
    static constexpr int32_t kSide = 16;

    void SetUp() override {
        ensureDocumentServices();
        // Saved before the override so TearDown can put the process-wide limit back for later
        // tests.
        savedLimit_ = undoLimit();
        setUndoLimit(int64_t{1} << 30);
        docHost() = DocHost{};
        newDocumentRequest() = NewDocumentRequest{};
        docHost().engine = [] { return static_cast<JQ::Pinsel::Engine*>(&adapter()); };
        docHost().runNewDocDialog = [](NewDocSettings& s) {
            s.width = kSide;
            s.height = kSide;
            return true;
        };
        bookPageHost() = BookPageHost{};
        messages.clear();
        focusBacks = 0;
        bookPageHost().showMessage = [this](const QString& text) { messages.push_back(text); };
        bookPageHost().restoreMainFocus = [this] { ++focusBacks; };
        doc = std::make_unique<CZudDoc>();
        // A failure here ends SetUp and skips the test body, but TearDown still runs, with page
        // still null.
        ASSERT_TRUE(doc->OnNewDocument());
        data()->child(0)->setName(JQ::String("A"));
    }
    void TearDown() override {
        // The page goes first because showPage gave it a pointer to the document's state.
        page.reset();
        doc.reset();
        adapter().target = nullptr;
        adapter().displayRoot = nullptr;
        docHost() = DocHost{};
        // The hooks set in SetUp capture this fixture, so they must not outlive it.
        bookPageHost() = BookPageHost{};
        setUndoLimit(savedLimit_);
    }
    static UZudPinsel& adapter() {
        static UZudPinsel engine;
        return engine;
    }

    JQ::FBitmap* data() { return doc->state.image; }
    // A transparent 8-bit RGB layer on top of the folder.
    JQ::FBitmap* addLayer(JQ::FBitmap* folder, const char* name) {
        auto layer = createRgbLayer(kSide, kSide, true, false, 8);
        layer->setName(JQ::String(name));
        // The smart pointer gives up ownership here, so callers get a plain pointer they must not
        // delete.
        JQ::FBitmap* raw = layer.release();
        folder->appendChild(raw, true);
        return raw;
    }
    JQ::FBitmap* addFolder(JQ::FBitmap* folder, const char* name) {
        auto group = createGroup(kSide, kSide);
        group->setName(JQ::String(name));
        JQ::FBitmap* raw = group.release();
        folder->appendChild(raw, true);
        return raw;
    }
    // The page at the size, showing the document on its top layer.
    void showPage(int width, int height) {
        // The last index is the top: with three children, index 2 is selected.
        doc->state.selectLayer(data()->childCount() - 1, 0);
        page = std::make_unique<UZudEleLayer>();
        page->resize(width, height);
        page->show();
        page->setDocument(&doc->state);
    }
    CEleLayerView& rows() { return page->rows(); }
    // Lists direct children from index 0 upwards; layers inside a folder do not appear.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < data()->childCount(); ++i)
            out.emplace_back(data()->child(i)->name.c_str());
        return out;
    }

    std::unique_ptr<CZudDoc> doc;
    std::unique_ptr<UZudEleLayer> page;
    std::vector<QString> messages;
    int focusBacks = 0;

  private:
    int64_t savedLimit_ = 0;
};
