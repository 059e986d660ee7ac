#pragma once
// A one-line text box in which every character carries its own style (face, size, colour,
// opacity, italic, spacing). It keeps its own text model and paints everything itself: a
// selection with a caret, one level of undo, a limit of 200 typed or pasted characters, a
// horizontal scroll bar, and the clipboard as CP932 text plus a private format that tells the
// text came from a box of this run, so the styles come back from the shared buffer.
// Characters and arrows are the box's; Tab and Enter stay with the dialog.

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/stroke/text/glyph_line.h"
#include "platform/controls/control_clock.h"

class QScrollBar;

namespace JQ::FStroke {
class AttrStringBody;
}

class CEditTextChip : public QWidget {
  public:
    using TextChar = JQ::FStroke::CharStyle;
    using StyledText = JQ::FStroke::StyledText;

    static constexpr int kMaxChars = 200;
    static constexpr int kLineStep = 16;
    static constexpr int kScrollMargin = 50;
    static constexpr const char* kLimitMessage = "文字数が多すぎます。";

    explicit CEditTextChip(QWidget* parent = nullptr, int controlId = 1026);
    ~CEditTextChip() override;

    // Empties the text, fills it from the source when there is one, and takes the undo
    // snapshot; the selection pair is the caller's to set. No character limit here.
    void setText(const JQ::FStroke::AttrStringBody* source);
    void resetUndo();
    // A negative index stands for the length. An unchanged pair does nothing; else the pair is
    // stored, the hook hears of it when notify is set, the typing style follows the range and
    // the scroll position follows the caret. The caller repaints.
    void setSelection(int start, int end, bool notify);
    virtual void selectionChanged(int /*start*/, int /*end*/) {}

    // The style of a range (code 0): before the position for an empty range, else the first
    // character's with the bits of the attributes that differ later cleared.
    void getStyle(int start, int end, TextChar& out) const;
    void getSelectionStyle(TextChar& out) const;
    // Sets the attributes the style's mask selects on the range, with an undo snapshot, when
    // the range does not have that style already.
    void applyStyle(int start, int end, const TextChar& style);
    // applyStyle over the selection; the typing style becomes the given style.
    void setSelectionStyle(const TextChar& style);
    void setLayoutFlags(int flags);
    // A colour as 0x00BBGGRR.
    void setBackground(uint32_t colorref);

    void deleteSelection();
    void copy();
    void cut();
    void paste();
    // True below the limit; at the limit false, with the message the first time in the run.
    bool canInsert();
    // One byte of the character handler: control codes 1, 3, 22, 24, 26 and CP932 bytes, lead
    // byte first.
    void handleChar(uint8_t byte);
    // Swaps the text and the undo snapshot, selections included.
    void undo();
    void updateScroll();
    // Feeds CP932 plain text at the selection as paste does: control bytes skipped, a lead
    // byte without its trail (NUL or the end) ends the walk.
    void insertPlainText(std::span<const uint8_t> cp932);

    const StyledText& text() const { return text_; }
    int selectionStart() const { return selStart_; }
    int selectionEnd() const { return selEnd_; }
    const TextChar& typingStyle() const { return typing_; }
    int layoutFlags() const { return layoutFlags_; }
    uint32_t background() const { return background_; }
    int scrollPosition() const;
    QScrollBar* scrollBar() const { return bar_; }
    // The caret in widget pixels (1 wide); empty when hidden for lying outside.
    QRect caretRect() const;
    bool caretShown() const { return caretOn_; }
    // The measured display line of the last repaint or layout.
    const JQ::FStroke::GlyphLine& displayLine() const;
    // The text area: the widget without the scroll bar while it shows.
    QRect clientRect() const;

    // The shared clipboard buffer of every box and the private MIME type (empty until the
    // first copy).
    static StyledText& clipBuffer();
    static const QString& clipFormat();
    // Whether the limit message will still be shown in this run; tests set it again.
    static void setLimitMessagePending(bool pending);
    // Character widths are kept per font and code for the environment that measured them;
    // an environment whose fonts change (a test's) starts afresh.
    static void forgetMeasures();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void repaintNow();
    void drawText(QImage& target);
    void updateCaret();
    void relayout() const;
    void textChanged();
    void takeSnapshot();
    void feedUnicode(const QString& text);
    void insertAt(int index, const TextChar& c);
    void moveTo(int position);
    void onScroll(int action);
    int indexAtWidgetX(int x) const;

    StyledText text_;
    int selStart_ = 0, selEnd_ = 0;
    StyledText snapshot_;
    int snapStart_ = 0, snapEnd_ = 0;
    TextChar typing_;
    int layoutFlags_ = -1;
    uint32_t background_ = 0xFFFFFF;
    bool dragging_ = false;
    int pendingLead_ = 0;

    mutable JQ::FStroke::GlyphLine line_;
    mutable bool lineDirty_ = true;
    QScrollBar* bar_ = nullptr;
    bool caretOn_ = false;    // focused and inside the window
    bool caretPhase_ = true;  // the blink's visible half
    platform::ControlTimer blink_;
};
