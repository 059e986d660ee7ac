#pragma once
// What a sample grid needs of its list: the samples in display order, the grid's first row, the
// selection and the two drag marks, the list record's reading and writing, and one sample's
// picture. The colour and tone lists implement it over their own records.

#include <QPoint>
#include <QRect>
#include <cstdint>

class CPopupColorDlg;
class QPainter;

namespace JQ {
class ARCBase;
}

class SampleListModel {
  public:
    virtual ~SampleListModel() = default;

    // The list record: top row, selection, count, tagged elements. False when the archive fails
    // or an element does not read (the elements read before it stay).
    virtual bool write(JQ::ARCBase& arc) = 0;
    virtual bool read(JQ::ARCBase& arc) = 0;
    // As read, the stored top row and selection dropped.
    virtual bool readAppend(JQ::ARCBase& arc) = 0;

    virtual int32_t count() const = 0;
    // The stored kind of a sample; 0 for an index outside the list.
    virtual int32_t kindAt(int32_t index) const = 0;
    // An index outside the list means the last; false on an empty list. Removing the selected
    // sample keeps its block as the list's own record and leaves no selection.
    virtual bool removeAt(int32_t index) = 0;
    // Every sample deleted; top row 0, no selection.
    virtual void clear() = 0;
    // Takes the sample at from out and puts it at to (appended when to is then past the end).
    virtual void move(int32_t from, int32_t to) = 0;
    // One sample (0 <= index < count) into a cell rectangle, without frames.
    virtual void drawSample(QPainter& painter, int32_t index, const QRect& cell) const = 0;
    // Shows one sample (0 <= index < count) in the pop-up beside the screen point: 64 x 64 for a
    // solid colour or gradient, a texture at its own size; other kinds leave the pop-up hidden.
    virtual void showInPopup(CPopupColorDlg& popup, int32_t index, QPoint at) const = 0;

    void setSelected(int32_t index) { selected_ = index; }
    int32_t selected() const { return selected_; }

    int32_t topRow = 0;
    int32_t dragSource = -1;  // sample pressed when a drag began
    int32_t dropTarget = -1;  // sample under the pointer during a drag

  protected:
    int32_t selected_ = -1;
};
