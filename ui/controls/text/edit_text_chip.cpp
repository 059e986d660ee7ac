/*
 * Edits, measures and paints one line of individually styled CP932 characters. Keys, input methods
 * and plain-text pastes end in edits of text_, which mark the display line dirty; relayout
 * rebuilds it when a caret, scroll, hit-test or paint step next needs it. selStart_ is the fixed
 * end of the selection and selEnd_ the caret, in either order, so edits take their minimum and
 * maximum first. An edit takes its snapshot before touching the text, since there is one undo
 * level. The clipboard buffer, its format name, the measure cache and the limit-message flag are
 * shared by all boxes.
 */
#include "ui/controls/text/edit_text_chip.h"

#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/text/cp932_convert.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "platform/controls/control_id.h"
#include "platform/controls/system_colors.h"
#include "platform/host/glyph_outline.h"
#include "ui/controls/text/cp932_field.h"
#include "ui/controls/text/edit_text_chip_model.h"

namespace {

using JQ::FStroke::CharStyle;
using JQ::FStroke::StyledText;

// One flag for all boxes: once one of them has shown the message, the others refuse silently too.
bool gLimitMessagePending = true;

QString& chipClipFormat() {
    static QString format;
    return format;
}

// A character's text for Qt; empty when its bytes are not CP932.
QString chipCodeText(uint16_t code) {
    const auto utf8 = utf8FromCp932Text(edit_text_chip::codeBytes(code));
    return utf8 ? QString::fromStdString(*utf8) : QString();
}

QString chipFaceFamily(const JQ::String& face) {
    const auto utf8 = utf8FromCp932Text(face.c_str());
    if (!utf8) return {};
    return QString::fromUtf8(JQ::substituteFaceName(utf8->c_str()));
}

// Measured records by font, code and spacing, for the environment that measured them: typing
// in a long styled text then measures only characters not seen before. Bounded: a full cache
// starts again.
struct ChipMeasureCache {
    const JQ::JQGlobal::Env* env = nullptr;
    std::unordered_map<std::string, std::pair<int32_t, int32_t>> records;  // height, advance
};

// The key is the face, a NUL and the raw bytes of four integers. The NUL keeps the end of the face
// name apart from the numbers, and c_str() guarantees the name itself holds none. Colour and
// opacity are left out, so recolouring a character reuses its record.
std::string chipMeasureKey(const CharStyle& r) {
    std::string key = r.face.c_str();
    const int32_t numbers[] = {static_cast<int32_t>(r.size), r.italic, r.code,
                               static_cast<int32_t>(r.spacing)};
    key.push_back('\0');
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    return key;
}

ChipMeasureCache& chipMeasureCache() {
    static ChipMeasureCache cache;
    return cache;
}

// Fills in height and advance for the whole line in three passes: build keys and collect unknown
// characters, measure those in one call, then copy the records back. A character that is new and
// occurs twice is measured twice but stored once.
void chipMeasure(JQ::FStroke::GlyphLine& line) {
    ChipMeasureCache& cache = chipMeasureCache();
    constexpr size_t kMaxRecords = 8192;
    // Checked once per call, before anything is added, so one line can take the cache past the
    // bound; the next call then clears it. Clearing in the middle would lose records the last loop
    // needs.
    if (cache.env != JQ::JQGlobal::environment() || cache.records.size() > kMaxRecords) {
        cache.records.clear();
        cache.env = JQ::JQGlobal::environment();
    }
    JQ::FStroke::GlyphLine missing;
    std::vector<std::string> keys(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        keys[i] = chipMeasureKey(line[i]);
        if (!cache.records.contains(keys[i])) missing.push_back(line[i]);
    }
    if (!missing.empty()) {
        missing.measure();
        // The key is built again from the measured entry, so this depends on measure() leaving
        // face, size, italic, code and spacing as they were.
        for (const CharStyle& r : missing) cache.records[chipMeasureKey(r)] = {r.height, r.advance};
    }
    for (size_t i = 0; i < line.size(); ++i) {
        const auto& [height, advance] = cache.records[keys[i]];
        line[i].height = height;
        line[i].advance = advance;
    }
}

}  // namespace

CEditTextChip::CEditTextChip(QWidget* parent, int controlId)
    : QWidget(parent), blink_([this] {
          caretPhase_ = !caretPhase_;
          update();
      }) {
    platform::setControlId(*this, controlId, QString());
    // Not click focus: a press on an unfocused box only gives it the focus (mousePressEvent).
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // paintEvent covers the whole widget from a filled image, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    bar_ = new QScrollBar(Qt::Horizontal, this);
    bar_->setSingleStep(kLineStep);
    bar_->setRange(0, 0);
    bar_->hide();
    // Scrolling moves the caret in widget pixels and can take it out of view, so its visibility is
    // worked out again as well as the picture.
    connect(bar_, &QScrollBar::valueChanged, this, [this] {
        updateCaret();
        update();
    });
}

CEditTextChip::~CEditTextChip() = default;

StyledText& CEditTextChip::clipBuffer() {
    static StyledText buffer;
    return buffer;
}

const QString& CEditTextChip::clipFormat() {
    return chipClipFormat();
}

void CEditTextChip::setLimitMessagePending(bool pending) {
    gLimitMessagePending = pending;
}

void CEditTextChip::forgetMeasures() {
    chipMeasureCache().records.clear();
}

// The snapshot is taken after the new text is in place, so an undo straight afterwards cannot
// bring back the previous source's text.
void CEditTextChip::setText(const JQ::FStroke::AttrStringBody* source) {
    text_.clear();
    if (source != nullptr) edit_text_chip::exportText(*source, text_);
    textChanged();
    resetUndo();
}

void CEditTextChip::resetUndo() {
    snapshot_ = text_;
    snapStart_ = selStart_;
    snapEnd_ = selEnd_;
}

void CEditTextChip::takeSnapshot() {
    resetUndo();
}

// Only marks the line stale; several edits in a row then cost one layout and one measuring pass.
// Each direct change to text_ or the layout flags needs this call, or the caret and painting would
// use old positions.
void CEditTextChip::textChanged() {
    lineDirty_ = true;
}

// With 5 characters, (0, -1) becomes (0, 5) and (2, 9) becomes (2, 5). The early return also keeps
// a typing style set through setSelectionStyle alive until the pair really changes, because
// getStyle would overwrite it.
void CEditTextChip::setSelection(int start, int end, bool notify) {
    const int n = static_cast<int>(text_.size());
    // Indexes past the text would point outside it: they stand for its end.
    start = start < 0 ? n : std::min(start, n);
    end = end < 0 ? n : std::min(end, n);
    if (start == selStart_ && end == selEnd_) return;
    selStart_ = start;
    selEnd_ = end;
    if (notify) selectionChanged(start, end);
    getStyle(start, end, typing_);
    updateScroll();
}

void CEditTextChip::getStyle(int start, int end, TextChar& out) const {
    text_.styleOf(start, end, out);
}

void CEditTextChip::getSelectionStyle(TextChar& out) const {
    getStyle(selStart_, selEnd_, out);
}

void CEditTextChip::applyStyle(int start, int end, const TextChar& style) {
    TextChar current;
    getStyle(start, end, current);
    // Compared before the snapshot, so applying a style the range already has does not use up the
    // single undo level.
    if (edit_text_chip::sameStyle(current, style)) return;
    takeSnapshot();
    text_.applyStyle(start, end, style);
    textChanged();
    repaintNow();
}

void CEditTextChip::setSelectionStyle(const TextChar& style) {
    applyStyle(selStart_, selEnd_, style);
    // Set last and even for an empty selection, which is how a style picked at the caret reaches
    // the next typed character.
    typing_ = style;
}

void CEditTextChip::setLayoutFlags(int flags) {
    if (flags == layoutFlags_) return;
    layoutFlags_ = flags;
    textChanged();
    repaintNow();
}

void CEditTextChip::setBackground(uint32_t colorref) {
    if (colorref == background_) return;
    background_ = colorref;
    repaintNow();
}

void CEditTextChip::repaintNow() {
    update();
}

void CEditTextChip::relayout() const {
    // Const because getters such as caretRect call it; the line and its dirty flag are mutable for
    // that reason.
    if (!lineDirty_) return;
    line_.layout(text_, layoutFlags_);
    chipMeasure(line_);
    lineDirty_ = false;
}

const JQ::FStroke::GlyphLine& CEditTextChip::displayLine() const {
    relayout();
    return line_;
}

int CEditTextChip::scrollPosition() const {
    return bar_->value();
}

QRect CEditTextChip::clientRect() const {
    // isHidden() tells whether the bar itself was hidden, so the answer is right even before the
    // parent window is shown.
    const int barHeight = bar_->isHidden() ? 0 : bar_->sizeHint().height();
    return {0, 0, width(), std::max(0, height() - barHeight)};
}

// The caller keeps index within 0 to the text's size and asks canInsert first; no limit is checked
// here.
void CEditTextChip::insertAt(int index, const TextChar& c) {
    text_.insert(text_.begin() + index, c);
    textChanged();
}

// setSelection skips its scroll update when the pair is unchanged, yet the text's width may differ
// after an edit, so updateScroll is called here as well.
void CEditTextChip::moveTo(int position) {
    setSelection(position, position, true);
    repaintNow();
    updateScroll();
}

void CEditTextChip::deleteSelection() {
    if (selStart_ == selEnd_) return;
    takeSnapshot();
    const int m = std::min(selStart_, selEnd_);
    text_.erase(text_.begin() + m, text_.begin() + std::max(selStart_, selEnd_));
    textChanged();
    moveTo(m);
}

bool CEditTextChip::canInsert() {
    if (static_cast<int>(text_.size()) < kMaxChars) return true;
    if (gLimitMessagePending) {
        // Cleared before the message is shown, so input handled meanwhile does not raise it a
        // second time.
        gLimitMessagePending = false;
        JQ::JQGlobal::showInfo(kLimitMessage);
    }
    return false;
}

// Takes a two-byte character over two calls: 0x82 is kept in pendingLead_, and a following 0xA0
// makes 0x82 * 256 + 0xA0 = 0x82A0. Control codes are handled first, which cannot swallow a valid
// second byte because CP932 trail bytes start at 0x40.
void CEditTextChip::handleChar(uint8_t byte) {
    switch (byte) {
        case 1:
            setSelection(0, static_cast<int>(text_.size()), true);
            repaintNow();
            return;
        case 3:
            copy();
            return;
        case 22:
            paste();
            return;
        case 24:
            cut();
            return;
        case 26:
            undo();
            return;
        default:
            break;
    }
    if (byte < 32) return;
    uint16_t code = byte;
    if (pendingLead_ != 0) {
        code = static_cast<uint16_t>(pendingLead_ * 256 + byte);
        // Cleared before the limit check, so a character refused there does not leave its lead
        // byte to pair with the next one.
        pendingLead_ = 0;
    } else if (edit_text_chip::isCp932Lead(byte)) {
        pendingLead_ = byte;
        return;
    }
    // The limit comes first: a full text refuses even a character that would replace a range.
    if (!canInsert()) return;
    takeSnapshot();
    const int m = std::min(selStart_, selEnd_);
    text_.erase(text_.begin() + m, text_.begin() + std::max(selStart_, selEnd_));
    // With a selection, typing_ holds the style of the range being replaced, so the new character
    // continues it. moveTo then reads the typing style again from the character just inserted.
    TextChar c = typing_;
    c.code = code;
    insertAt(m, c);
    moveTo(m + 1);
}

// Swapping rather than copying makes a second undo restore what the first took back.
void CEditTextChip::undo() {
    std::swap(text_, snapshot_);
    std::swap(selStart_, snapStart_);
    std::swap(selEnd_, snapEnd_);
    textChanged();
    repaintNow();
    updateScroll();
}

void CEditTextChip::copy() {
    if (selStart_ == selEnd_) return;
    if (chipClipFormat().isEmpty()) {
        // Named after this run, so a later run never trusts a buffer it does not hold.
        chipClipFormat() = QStringLiteral("application/x-jqcedittextchip%1-%2")
                               .arg(platform::controlClock().nowMs())
                               .arg(static_cast<qint64>(getpid()));
    }
    const int a = std::min(selStart_, selEnd_);
    const int b = std::max(selStart_, selEnd_);
    StyledText& buffer = clipBuffer();
    // Copies the characters with their styles; the clipboard itself carries just their plain text
    // and the marker format.
    buffer.assign(text_.begin() + a, text_.begin() + b);
    QString plain;
    for (const CharStyle& c : buffer) plain += chipCodeText(c.code);
    auto mime = std::make_unique<QMimeData>();
    mime->setText(plain);
    // paste asks only whether the format is present; the single byte is there to give it data.
    mime->setData(chipClipFormat(), QByteArray(1, '\0'));
    // The clipboard takes ownership of the data, hence release().
    QApplication::clipboard()->setMimeData(mime.release());
}

void CEditTextChip::cut() {
    copy();
    deleteSelection();
}

void CEditTextChip::paste() {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (mime == nullptr) return;
    const int a = std::min(selStart_, selEnd_);
    const int b = std::max(selStart_, selEnd_);
    // When something else replaces the clipboard, the marker goes with it and the plain-text path
    // below is used, even though the buffer still holds the old copy.
    if (!chipClipFormat().isEmpty() && mime->hasFormat(chipClipFormat())) {
        const StyledText& buffer = clipBuffer();
        if (buffer.empty()) return;
        // The buffer may be this box's own text: insert from a copy.
        const StyledText chars = buffer;
        takeSnapshot();
        // Erased before the limit is asked, unlike typing: a full text of 200 with 3 selected
        // takes 3 of 5 pasted characters. One snapshot covers the whole paste, so a single undo
        // reverts it.
        text_.erase(text_.begin() + a, text_.begin() + b);
        int position = a;
        for (const CharStyle& c : chars) {
            if (!canInsert()) break;
            insertAt(position++, c);
        }
        textChanged();
        moveTo(position);
        return;
    }
    if (!mime->hasText()) return;
    const QString plain = mime->text();
    // The box holds CP932 codes: a text with a character CP932 cannot hold is refused, and said.
    if (const QString refused = cp932Refused(plain); !refused.isEmpty()) {
        tellCp932Refused(*this, refused);
        return;
    }
    const std::string bytes = cp932FromUtf8(plain.toStdString()).value_or(std::string());
    if (bytes.empty()) return;
    insertPlainText(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Inserts in the typing style and pairs lead and trail bytes itself, without touching
// pendingLead_. A line break is dropped rather than ending the text: 41 0D 0A 42 puts two
// characters side by side. When the limit stops the walk, what was inserted so far stays and the
// caret follows it.
void CEditTextChip::insertPlainText(std::span<const uint8_t> cp932) {
    if (cp932.empty()) return;
    takeSnapshot();
    const int a = std::min(selStart_, selEnd_);
    const int b = std::max(selStart_, selEnd_);
    text_.erase(text_.begin() + a, text_.begin() + b);
    textChanged();
    int position = a;
    for (size_t k = 0; k < cp932.size() && cp932[k] != 0; ++k) {
        const uint8_t byte = cp932[k];
        if (byte < 0x20) continue;
        uint16_t code = byte;
        if (edit_text_chip::isCp932Lead(byte)) {
            // A lead byte without its trail ends the text rather than pairing with the NUL.
            if (k + 1 >= cp932.size() || cp932[k + 1] == 0) break;
            code = static_cast<uint16_t>(byte * 256 + cp932[++k]);
        }
        if (!canInsert()) break;
        TextChar c = typing_;
        c.code = code;
        insertAt(position++, c);
    }
    moveTo(position);
}

// Shows the bar only when the text is wider than the box, then scrolls just enough to bring the
// caret back with a margin. With width 100, total 300 and position 0, a caret at 150 gives 150 +
// 50 - 100 = 100, leaving it 50 from the right edge. From position 100, a caret at 80 gives 30,
// leaving it 50 from the left.
void CEditTextChip::updateScroll() {
    relayout();
    const int total = line_.totalAdvance();
    const int w = width();
    if (w >= total) {
        // Reset before hiding, since painting and hit tests subtract the bar's value even while it
        // is hidden.
        if (bar_->value() != 0) bar_->setValue(0);
        if (!bar_->isHidden()) {
            bar_->hide();
            update();
        }
        return;
    }
    if (bar_->isHidden()) {
        bar_->show();
        update();
    }
    bar_->setRange(0, total - w);
    bar_->setPageStep(std::max(1, w / 2));
    // Read after setRange, which may already have pulled the value in when the text became
    // shorter.
    const int position = bar_->value();
    const int caretX = line_.advanceTo(selEnd_).x;
    int next = position;
    if (caretX < position) {
        next = std::max(caretX - kScrollMargin, 0);
    } else if (caretX > position + w) {
        next = caretX + kScrollMargin - w;
    } else {
        return;
    }
    bar_->setValue(std::clamp(next, 0, total - w));
}

QRect CEditTextChip::caretRect() const {
    relayout();
    // An empty line has no height of its own, so the caret takes the size of the style about to be
    // typed.
    const int h = line_.empty() ? static_cast<int>(typing_.size) : line_.maxHeight();
    const int x = line_.advanceTo(selEnd_).x - bar_->value();
    if (x < 0 || x > width()) return {};
    return {x, 0, 1, h};
}

void CEditTextChip::updateCaret() {
    const bool show = hasFocus() && !caretRect().isEmpty();
    // The timer starts only on the change from hidden to shown, so calls while the caret is
    // already up do not disturb its blinking.
    if (show && !caretOn_) {
        caretPhase_ = true;
        const int flash = QGuiApplication::styleHints()->cursorFlashTime();
        // The style hint is the length of a full on-and-off cycle, and each tick flips one half.
        // Zero means no blinking: the timer stays off and the caret stays in its visible phase.
        if (flash > 0) blink_.start(flash / 2);
    } else if (!show) {
        blink_.stop();
    }
    caretOn_ = show;
    // Makes the input method ask for the cursor rectangle again, so its window keeps up with the
    // caret.
    updateMicroFocus();
}

int CEditTextChip::indexAtWidgetX(int x) const {
    relayout();
    return line_.indexAtX(x + bar_->value());
}

void CEditTextChip::drawText(QImage& target) {
    const QRect client = clientRect();
    if (!isEnabled()) {
        target.fill(platform::sysColor(platform::COLOR_BTNFACE));
        return;
    }
    // Multiplying by 257 widens a byte to 16 bits exactly: 0x12 becomes 0x1212 and 0xFF becomes
    // 0xFFFF. The shift by 8 gives the byte back.
    const auto bgRed = static_cast<uint16_t>((background_ & 0xFF) * 257);
    const auto bgGreen = static_cast<uint16_t>(((background_ >> 8) & 0xFF) * 257);
    const auto bgBlue = static_cast<uint16_t>(((background_ >> 16) & 0xFF) * 257);
    target.fill(QColor(bgRed >> 8, bgGreen >> 8, bgBlue >> 8));
    relayout();
    QPainter p(&target);
    p.setClipRect(client);
    const int scroll = bar_->value();
    // From here on, coordinates are those of the text line, not the widget, so the selection and
    // characters use advances as they are.
    p.translate(-scroll, 0);
    const int h = line_.maxHeight();
    const int a = std::min(selStart_, selEnd_);
    const int b = std::max(selStart_, selEnd_);
    // The highlight goes down before the characters, which are then drawn over it.
    if (a != b) {
        const int x0 = line_.advanceTo(a).x;
        const int x1 = line_.advanceTo(b).x;
        p.fillRect(QRect(x0, 0, x1 - x0, h), platform::sysColor(platform::COLOR_HIGHLIGHT));
    }
    int x = 0;
    // x grows in the loop header, so the `continue` for characters left of the view still counts
    // their width. It is stepped before i, as it needs the advance of the character just passed.
    for (size_t i = 0; i < line_.size(); x += line_[i].advance, ++i) {
        const CharStyle& c = line_[i];
        const int adv = c.advance;
        // Both tests leave a margin of one advance for strokes that reach outside their cell: with
        // scroll 100 and advance 10, a character is skipped only when x is below 80.
        if (x - adv > client.width() + scroll) break;
        if (x + 2 * adv < scroll) continue;
        QFont font(chipFaceFamily(c.face));
        // Qt rejects a pixel size of zero or less.
        font.setPixelSize(std::max(1, static_cast<int>(c.size)));
        font.setItalic(c.italic != 0);
        font.setWeight(QFont::Normal);
        // Opacity is mixed into the colour here, against the box's background, so the pen itself
        // stays opaque.
        uint16_t ch[3] = {edit_text_chip::blendOverBackground(c.colour.red, bgRed, c.opacity),
                          edit_text_chip::blendOverBackground(c.colour.green, bgGreen, c.opacity),
                          edit_text_chip::blendOverBackground(c.colour.blue, bgBlue, c.opacity)};
        const int index = static_cast<int>(i);
        if (index >= a && index < b)
            for (uint16_t& v : ch) v = edit_text_chip::lightenSelected(v);
        p.setFont(font);
        p.setPen(QColor(ch[0] >> 8, ch[1] >> 8, ch[2] >> 8));
        // All characters share one baseline derived from the tallest, so mixed sizes line up at
        // the bottom.
        p.drawText(QPoint(x, h + 1), chipCodeText(c.code));
    }
}

void CEditTextChip::paintEvent(QPaintEvent*) {
    QImage back(size(), QImage::Format_RGB32);
    drawText(back);
    if (caretOn_ && caretPhase_ && isEnabled()) {
        QPainter p(&back);
        // Inverts the pixels beneath, so the caret shows on light and dark colours alike; the
        // black passed to fillRect has no effect. It has to come after the text for that.
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.fillRect(caretRect(), Qt::black);
    }
    QPainter(this).drawImage(0, 0, back);
}

// Editing keys and arrows return with the event still accepted, even at the ends of the text, so
// they do not travel on to the dialog. Shift moves only the caret end of the selection; a plain
// arrow with a selection collapses it to the edge on that side without a further step.
void CEditTextChip::keyPressEvent(QKeyEvent* event) {
    const int n = static_cast<int>(text_.size());
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    const int caret = selEnd_;
    switch (event->key()) {
        case Qt::Key_Backspace:
            if (selStart_ != selEnd_) {
                deleteSelection();
            } else if (caret >= 1) {
                takeSnapshot();
                text_.erase(text_.begin() + caret - 1);
                textChanged();
                moveTo(caret - 1);
            }
            return;
        case Qt::Key_Delete:
            if (selStart_ != selEnd_) {
                deleteSelection();
            } else if (caret < n) {
                takeSnapshot();
                text_.erase(text_.begin() + caret);
                textChanged();
                setSelection(caret, caret, true);
                repaintNow();
                // The caret index stays the same after Delete, so setSelection returns at once and
                // the scroll range must be brought up to date here.
                updateScroll();
            }
            return;
        case Qt::Key_Left:
            if (shift) {
                if (selEnd_ > 0) {
                    setSelection(selStart_, selEnd_ - 1, true);
                    repaintNow();
                }
            } else if (selStart_ != selEnd_) {
                const int m = std::min(selStart_, selEnd_);
                setSelection(m, m, true);
                repaintNow();
            } else if (caret > 0) {
                setSelection(caret - 1, caret - 1, true);
                updateCaret();
                update();
            }
            return;
        case Qt::Key_Right:
            if (shift) {
                if (selEnd_ < n) {
                    setSelection(selStart_, selEnd_ + 1, true);
                    repaintNow();
                }
            } else if (selStart_ != selEnd_) {
                const int m = std::max(selStart_, selEnd_);
                setSelection(m, m, true);
                repaintNow();
            } else if (caret < n) {
                setSelection(caret + 1, caret + 1, true);
                updateCaret();
                update();
            }
            return;
        default:
            break;
    }
    // Shortcuts are turned into the control codes handleChar knows, so both routes share one
    // implementation. Other Ctrl combinations are ignored, leaving them to the parent.
    if ((event->modifiers() & Qt::ControlModifier) != 0) {
        switch (event->key()) {
            case Qt::Key_A:
                handleChar(1);
                return;
            case Qt::Key_C:
                handleChar(3);
                return;
            case Qt::Key_V:
                handleChar(22);
                return;
            case Qt::Key_X:
                handleChar(24);
                return;
            case Qt::Key_Z:
                handleChar(26);
                return;
            default:
                event->ignore();
                return;
        }
    }
    const QString typed = event->text();
    if (typed.isEmpty() || typed.at(0).unicode() < 0x20 || event->key() == Qt::Key_Tab) {
        // Tab, Enter and Escape belong to the dialog.
        event->ignore();
        return;
    }
    feedUnicode(typed);
}

// The whole text is checked before the first character goes in, so a refusal inserts nothing. Each
// accepted character then passes through handleChar with its own snapshot, so undo after a
// committed word takes back just its last character.
void CEditTextChip::feedUnicode(const QString& text) {
    if (const QString refused = cp932Refused(text); !refused.isEmpty()) {
        tellCp932Refused(*this, refused);
        return;
    }
    for (const uint32_t cp : text.toUcs4()) {
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        const auto bytes = cp932FromUtf8(one.toStdString());
        if (!bytes) continue;
        for (const char b : *bytes) handleChar(static_cast<uint8_t>(b));
    }
}

void CEditTextChip::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) feedUnicode(event->commitString());
    event->accept();
}

QVariant CEditTextChip::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle) {
        relayout();
        const int h = line_.empty() ? static_cast<int>(typing_.size) : line_.maxHeight();
        // Also where the caret lies outside the window, as the composition window follows it.
        return QRect(line_.advanceTo(selEnd_).x - bar_->value(), 0, 1, h);
    }
    if (query == Qt::ImEnabled) return true;
    return QWidget::inputMethodQuery(query);
}

// The focus is tested before setFocus gives it, so the first press leaves the selection alone and
// starts no drag.
void CEditTextChip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (hasFocus()) {
        dragging_ = true;
        const int index = indexAtWidgetX(event->position().toPoint().x());
        if (index != selStart_ || index != selEnd_) {
            setSelection(index, index, true);
            repaintNow();
        }
    }
    setFocus(Qt::MouseFocusReason);
}

void CEditTextChip::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const int index = indexAtWidgetX(event->position().toPoint().x());
    if (index != selEnd_) {
        // The pressed position stays as the fixed end while the caret follows the pointer, and
        // setSelection scrolls when it leaves the view.
        setSelection(selStart_, index, true);
        repaintNow();
    }
}

void CEditTextChip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

void CEditTextChip::focusInEvent(QFocusEvent*) {
    updateCaret();
    update();
}

void CEditTextChip::focusOutEvent(QFocusEvent*) {
    blink_.stop();
    // Cleared so that the next focus-in counts as a fresh appearance, restarting the timer in the
    // visible phase.
    caretOn_ = false;
    update();
}

// The bar is placed even while hidden, because updateScroll may show it right afterwards for the
// new width.
void CEditTextChip::resizeEvent(QResizeEvent*) {
    const int barHeight = bar_->sizeHint().height();
    bar_->setGeometry(0, height() - barHeight, width(), barHeight);
    updateScroll();
}

void CEditTextChip::changeEvent(QEvent* event) {
    // A disabled box is painted as a plain button-face area without its text, so the switch needs
    // a repaint.
    if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}
