#pragma once
// "ｱｼﾞｬｽﾄﾒﾝﾄﾚｲﾔ設定" for one layer: the editor of its kind (the four-letter code plane 0 is named
// with) run over the layer's filter. Inversion and grey have no settings and say so.

class QWidget;
class ZudDocImageState;
namespace JQ {
class FBitmap;
}

// 1 after OK, 2 after Cancel; 0 when nothing ran (not an adjustment layer, a kind without an
// editor here, a filter that does not match its code).
int editAdjustmentLayer(JQ::FBitmap* layer, QWidget* owner);

// The layer book's command: the editor of the layer's kind; OK marks the document modified.
int editDocumentAdjustmentLayer(ZudDocImageState& document, JQ::FBitmap& layer, QWidget* owner);
