#pragma once
// A floating panel of custom-tool buttons: a frameless tool window of the main window shaped to
// its 34 x 34 cells. A click runs a tool; a drag moves the panel, snapping to and merging with
// other panels; Shift tears it apart at the pressed button; a right click offers delete and
// update. The shelf owns the panel and the tools it lists.

#include <cstdint>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QWidget>

class CCustomToolChipCommand;
class CustomToolShelf;

inline constexpr int32_t kCustomToolButton = 34;
// The popup of a button: "削除" and "更新", handled by the main window.
inline constexpr int32_t kCustomToolPopupMenu = 663;
inline constexpr uint32_t kCustomToolDelete = 35180, kCustomToolUpdate = 35181;

class CCustomToolFrame : public QWidget {
  public:
    // A given tool becomes the first button and takes the panel's id.
    CCustomToolFrame(CustomToolShelf& shelf, CCustomToolChipCommand* tool, int32_t id);
    ~CCustomToolFrame() override;

    // Shapes the window to its cells and places it 100 pixels right of and below the cells'
    // screen origin, as a tool window of parent. False when the window cannot be made.
    bool create(QWidget* parent);
    // Positions normalised to a top-left of (0, 0), the window shaped and placed so that the
    // buttons stay where they are on the screen; keepShown leaves a window that is being dragged
    // shown meanwhile.
    void layout(bool keepShown = false);

    int32_t id() const { return id_; }
    const std::vector<CCustomToolChipCommand*>& tools() const { return tools_; }
    void append(CCustomToolChipCommand* tool);
    // False when the panel does not list it.
    bool remove(const CCustomToolChipCommand* tool);
    bool lists(const CCustomToolChipCommand* tool) const;

    static QRect cellOf(const CCustomToolChipCommand& tool);
    // The union of the cells, in client coordinates.
    QRect cellBounds() const;
    QRegion cellRegion() const;
    // The first tool whose cell holds the client point; -1 none.
    int32_t hitTest(QPoint client) const;
    // Whether this panel with its window origin at `origin` covers a cell centre of `other`.
    bool overlaps(QPoint origin, const CCustomToolFrame& other) const;
    // The origin moved so that edges within 5 pixels of another panel's buttons touch.
    QPoint snap(QPoint origin) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void drawPressed(bool pressed);
    // Tools left of or above the pressed one move to a new panel left in place; false when
    // there are none or the new window cannot be made (they then stay here).
    bool splitAt(int32_t index);
    // Panels with a cell edge to edge with one of ours join this one.
    void mergeAdjacent();

    CustomToolShelf& shelf_;
    std::vector<CCustomToolChipCommand*> tools_;  // not owned
    bool tracking_ = false;                       // a left press on a button holds the mouse
    bool dragging_ = false;
    bool pressedShown_ = false;
    int32_t pressedIndex_ = -1;
    QPoint pressPoint_;  // screen
    QPoint grabOffset_;  // client, corrected by a split
    int32_t id_ = 0;
};
