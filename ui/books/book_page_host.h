#pragma once
// What the book pages reach of the windows around them: the main frame's focus, the active view's
// caption, the channel book, the command panel's reference layer, message boxes and the layer
// menu. The program fills these when it builds the book box; an unset hook does nothing (the
// message falls back to a plain box), so the pages work standalone and under tests.

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>

namespace JQ {
class FBitmap;
}
class QWidget;
class ZudDocImageState;

struct BookPageHost {
    std::function<void()> restoreMainFocus;
    std::function<void()> refreshCaption;
    // The channel book shows the layer at the index of the document's current folder (none: empty).
    std::function<void(ZudDocImageState*, int32_t)> showChannelLayer;
    // The command panel's tools take the reference layer (or none).
    std::function<void(JQ::FBitmap*)> setReferenceForAll;
    // The document's reference layer, or null.
    std::function<JQ::FBitmap*(ZudDocImageState&)> referenceLayerOf;
    // A message with an OK button only.
    std::function<void(const QString&)> showMessage;
    // The editor of an adjustment layer, chosen by the layer's kind code.
    std::function<void(ZudDocImageState&, JQ::FBitmap&)> editAdjustmentLayer;
    // Drops the layer book's menu at the global point with the page as receiver; the context
    // menu keeps the reference-layer item's text fixed. The program leaves it unset: the page
    // then drops its own menu, which is all the program does; tests set it to see the drop.
    std::function<void(QWidget& page, QPoint global, bool contextMenu)> popupLayerMenu;
};

BookPageHost& bookPageHost();

// The host's message, or a plain box with OK when none is set.
void showBookMessage(const QString& text);
