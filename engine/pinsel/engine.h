#pragma once
// The drawing engine: routes the view's pointer, key, idle and timer events to the pending edit
// action, the built-in move shortcuts, the current command and the path drafter; runs edit
// actions and compositors; collects undo records into nested groups and hands each finished
// list to commitUndo; reports progress and busy state with delayed display and cancel; keeps
// cursor slots, readouts, drawing paints and its own clipboard copies. The application derives
// from it and overrides the hooks.

#include <cstdint>
#include <memory>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/jq_array.h"
#include "engine/bitmap/runtime/jq_string.h"
#include "engine/pinsel/paint.h"
#include "engine/pinsel/pinsel_obj.h"

namespace JQ {
class FBitmapRoot;
class GStroke;
}  // namespace JQ

namespace JQ::Pinsel {

class Aid;
class Cmd;
class Compose;
class Drafter;
class FormBase;
class Info;

// Cursor ids the engine itself chooses.
enum CursorId : int32_t {
    cursorNone = 0,
    cursorAidPending = 1,
    cursorBusy = 4,
    cursorMove = 5,
};
// Cursor slots: what the move shortcut, the command and a pending action chose.
enum CursorSlot : int32_t { slotMove = 0, slotCommand = 1, slotAid = 2 };

// Modifier bits of Engine::modifiers.
enum ModifierBit : uint8_t { modShift = 1, modControl = 2, modTab = 4 };

class Engine : public FBitmap::Progress, public FBitmap::Clock {
  public:
    struct SubRange {
        float scale = 0;
        float end = 0;
    };

    uint8_t modifiers = 0;
    uint8_t capsInverted = 0;             // the preference: Caps Lock counts the other way round
    FBitmap* target = nullptr;            // the layer tools draw into (a float during redirection)
    FBitmap* displayRoot = nullptr;       // the tree the view shows; feedback goes to its row 0
    FBitmapRoot* documentRoot = nullptr;  // the root when there is no target
    Cmd* command = nullptr;
    FormBase* currentForm = nullptr;              // set by the command for one event
    Compose* currentCompose = nullptr;            // likewise
    FBitmap::UndoBase* changeRecorder = nullptr;  // of the compositor writing now
    Array<FBitmap*> clipboardCopies;              // owned
    Array<FBitmap*> clipboardSources;             // the layer each copy came from
    FBitmap* lastCopied = nullptr;
    int32_t clipboardResolution = 0;  // dpi of the document the copies came from; 0: none
    std::unique_ptr<Drafter> drafter;
    Paint paint;
    Paint subPaint;
    // How the path tool's fill and trace actions draw: opacity, a uniform opacity bitmap below
    // full opacity (owned), and the blend code.
    uint16_t pathOpacity = 0xFFFF;
    std::unique_ptr<FBitmap> pathOpacityBitmap;
    int32_t pathBlendCode = 1;
    String progressTitle;
    FBitmap::UndoAry* undoList = nullptr;  // the outermost open list
    int32_t undoDepth = 0;
    Array<FBitmap::UndoAry*> undoGroups;  // open groups, outermost first
    DocImageState* undoDocument = nullptr;
    int32_t progressActive = 0;
    int32_t progressShown = 0;
    int32_t progressStart = 0;
    int32_t progressDelay = 1000;
    int32_t progressDepth = 0;
    float arrowStep = 1.0f;
    Compose* defaultCompose = nullptr;  // a bitmap compositor (shared until replaced)
    Compose* defaultErase = nullptr;    // an erase compositor (likewise)
    Array<Info*> readouts;              // owned
    int32_t readoutPlaces = 4;
    float progressRange = 1000.0f;
    float progressPosition = 0;
    Array<SubRange> subRanges;
    int32_t busyActive = 0;
    int32_t busyShown = 0;
    int32_t busyStart = 0;
    int32_t busyDelay = 1000;
    int32_t busyDepth = 0;
    int32_t actionCode = 0;  // stamped onto the finished undo list
    float gridX = 10.0f;
    float gridY = 10.0f;
    uint8_t gridSnap = 0;
    int32_t cursorSlots[3] = {0, 0, 0};
    FBitmap* savedTarget = nullptr;  // float redirection
    // The base commitUndo keeps the most recent finished list here (owned).
    FBitmap::UndoAry* keptList = nullptr;

    explicit Engine(FBitmap* targetLayer = nullptr, Cmd* cmd = nullptr);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine() override;

    // --- progress (FBitmap::Progress) and busy indication (FBitmap::Clock) ---
    void begin(int32_t total, const char* title) override;
    void step(int32_t n) override;
    int32_t end() override;
    void abortProgress() override;
    void beginBusy() override;
    void endBusy() override;
    void tickBusy() override;

    // --- hooks the application overrides ---
    virtual void commitUndo(DocImageState* doc, Engine& engine, FBitmap::UndoAry* list);
    virtual void reportEmptySelection();
    virtual void gestureStarted(DocImageState*, Engine&, Compose*) {}
    virtual void gestureDone(DocImageState*, Engine&, Compose*) {}
    virtual void invalidate(DocImageState*, Engine&, Compose*, float /*left*/, float /*top*/,
                            float /*right*/, float /*bottom*/) {}
    virtual void invalidateStroke(DocImageState* doc, Engine& engine, Compose* c, float l, float t,
                                  float r, float b) {
        invalidate(doc, engine, c, l, t, r, b);
    }
    virtual void capturePointer(DocImageState*, int32_t) {}
    virtual void releasePointer(DocImageState*, int32_t) {}
    virtual void showProgress(int32_t /*total*/, int32_t /*done*/, const char* /*title*/) {}
    virtual void hideProgress() {}
    virtual bool updateProgress(int32_t /*delta*/) { return true; }
    virtual void progressAborted() {}
    virtual int32_t clock() { return 0; }
    // The selection channel clearSelection is about to empty.
    virtual void selectionCleared(DocImageState*, FBitmap* /*old*/, FBitmapRoot*, int32_t) {}
    virtual void reservedHook(int32_t, int32_t) {}
    // kind 1 zoom in at from, 2 out at from, 3 to the rectangle of the two points.
    virtual void zoom(int32_t /*kind*/, const TmpPoint& /*from*/, const TmpPoint& /*to*/) {}
    virtual void openTextEditor(DocImageState*, const TmpPoint&, int32_t, int32_t) {}
    // 0 this view, 1 elsewhere in the window or another view of the document, 2 elsewhere.
    virtual int32_t dropTargetKind(DocImageState*, const TmpPoint&) { return 0; }
    // Takes the bitmap.
    virtual void dropFloat(DocImageState*, const TmpPoint&, FBitmap* bitmap);
    virtual bool editTextAttributes(void* /*record*/) { return false; }
    // The document's resolution in dots per inch, 0 when unknown; its copies keep it.
    virtual int32_t documentResolution(DocImageState*) { return 0; }
    virtual void showBusy() {}
    virtual void hideBusy() {}
    virtual bool continueBusy() { return true; }

    // --- events from the view ---
    void buttonDown(DocImageState* doc, float x, float y, int32_t pressure, int32_t eraser,
                    int32_t handle);
    void buttonUp(DocImageState* doc, float x, float y, int32_t pressure, int32_t eraser,
                  int32_t handle);
    void doubleClick(DocImageState* doc, float x, float y, int32_t pressure, int32_t eraser,
                     int32_t handle);
    void rightButtonDown(DocImageState* doc, float x, float y, int32_t pressure, int32_t eraser,
                         int32_t handle);
    void rightButtonUp(DocImageState* doc, float x, float y, int32_t pressure, int32_t eraser,
                       int32_t handle);
    void mouseMove(DocImageState* doc, float x, float y, int32_t pressure, int32_t eraser,
                   int32_t handle);
    void keyDown(DocImageState* doc, int32_t key, int32_t repeat);
    void keyUp(DocImageState* doc, int32_t key, int32_t repeat);
    void idle(DocImageState* doc);
    void timer(DocImageState* doc);
    // Whether the next timer event would do something: the action or tool wants one, or a
    // finished action waits to be retired by it.
    bool wantsTimer();

    // --- edit actions ---
    void runAid(Aid* aid, int32_t code);
    void startAid(Aid* aid, int32_t code);
    Aid* pendingAid();
    Aid* activeAid();
    bool commitAllAids();

    void setCommand(Cmd* cmd, int32_t code);

    // --- undo groups ---
    int32_t beginUndo(DocImageState* doc);
    void addUndo(FBitmap::UndoBase* record);
    // Null with commit or without records; else the closed group, now owned by the caller.
    FBitmap::UndoAry* endUndo(bool commit);
    void flushUndo();

    // --- compositor runners ---
    void runCompose(DocImageState* doc, Compose* compose, FBitmap* coverage);
    void runDefaultCompose(DocImageState* doc, FBitmap* coverage);
    void runDefaultErase(DocImageState* doc, FBitmap* coverage);

    // --- cursor, targets, snapping, feedback ---
    int32_t currentCursor();
    void setCursor(int32_t id, int32_t slot);
    bool redirectToFloat(TmpPoint* point, bool force);
    bool restoreTarget();
    bool canDispatch();
    bool isPathMode();
    bool hasTarget();
    // The root: the target's root when there is a target, else the document root.
    FBitmapRoot* root();
    void snapToGrid(float& x, float& y);
    // Each coordinate to floor(v + 0.5) when nearest, else floor(v).
    static TmpPoint roundPoint(const TmpPoint& p, bool nearest);
    void addFeedback(GStroke* object, int32_t row);
    void clearFeedback(int32_t row);
    // Closes a progress and a busy bracket left open by an event or an action.
    void closeBusyDisplays();

    // --- clipboard rendering ---
    bool renderClipboardFormat();
    bool renderAllClipboardFormats(void* window);
    // The pending copy rendered with the window as the clipboard's owner, then forgotten: the
    // owner is going away and nothing will ask the engine again.
    bool renderClipboardAsOwner(void* window);

    // --- edit operations (engine_edit.cpp) ---
    // Empties the channel (kept by selectionCleared unless it is wholly selected), recorded.
    void clearSelection(DocImageState* doc, int32_t index);
    // Creates the channel when missing and fills it; no undo (inside a compositor's group).
    void fillSelection(DocImageState* doc, uint16_t value, int32_t index);
    void invertSelection(DocImageState* doc, int32_t index);
    // Merges the floats into their layers; the closed group unless commit.
    FBitmap::UndoAry* settleFloats(DocImageState* doc, bool commit);
    // The floats' shape becomes the channel, their pixels stay in the layers; nothing without
    // floats. The closed group unless commit.
    FBitmap::UndoAry* floatToSelection(DocImageState* doc, int32_t index, bool commit);
    // Content bounds of channel 0 when a visible channel has content, with the visible floats.
    BoundRect& selectionBounds(BoundRect& out, bool withFloats);
    // The target's content under the selection lifted into a new float (cut out with erase).
    FBitmap::UndoAry* selectionToFloat(bool eraseSource, bool commit);
    static int32_t addAsFirstChild(FBitmap& parent, FBitmap* child);
    // A copy of channel 0 when something is selected; else the first float's opacity drawn into
    // an 8-bit plane of the root's size; else null. Owned by the caller.
    FBitmap* copySelectionMask();
    // The selected content (a copy of the only float, or the target under the selection);
    // testOnly answers the root when there is content. Owned by the caller.
    FBitmap* takeSelectionContent(DocImageState* doc, bool testOnly, bool removeFloat,
                                  bool recordUndo);
    // Lifts the selected part of the layer (each child of a group) into a float; the caller
    // holds the undo group.
    void selectionToFloatAsView(FBitmap* layer);
    // Size and kind of what a paste would bring: the program's clipboard picture, else the
    // engine's first copy.
    bool clipboardImageInfo(void* window, int32_t& width, int32_t& height, int32_t& resolution,
                            int32_t& depth, int32_t& kind);
    bool copy(DocImageState* doc, void* window);
    void cut(DocImageState* doc, void* window);
    void clear(DocImageState* doc, bool deselect);
    void duplicate(DocImageState* doc);
    // Pastes the bitmap (copied), else the clipboard image, else the engine's copies.
    void paste(DocImageState* doc, const TmpPoint* centre, void* window, bool keepShape,
               FBitmap* bitmap);

    // --- readouts and paints ---
    int32_t setInfo(Info* info);
    int32_t clearInfo();
    void setInfoPoint(float x, float y, int32_t kind);
    void setInfoColor(float x, float y);
    void showPointerInfo(float x, float y);
    void setPaint(const Paint& p);
    void setSubPaint(const Paint& p);

  private:
    enum class KeyLike { down, up, idle, timer };
    // Events and actions being handled now. A message box or dialog one of them opens runs the
    // program's timers; their idle and timer events wait until it is done, so that they never
    // commit the action that opened it or hand over its open undo list.
    int32_t handlingDepth_ = 0;
    struct Handling {
        int32_t& depth;
        explicit Handling(int32_t& d) : depth(d) { ++depth; }
        ~Handling() { --depth; }
        Handling(const Handling&) = delete;
        Handling& operator=(const Handling&) = delete;
    };
    // Redirects to a float, runs the body catching library errors (the open list goes to the
    // application), closes leftover displays when asked and restores the target.
    template <class Body>
    void eventFrame(TmpPoint* point, bool endBusy, Body body);
    // The arrow keys' built-in moves of floats, the selection or a path's selected objects.
    void arrowShortcut(DocImageState* doc, int32_t key);
    // begin, apply and end of the compositor on the target alone (no float iteration).
    void runOnTarget(DocImageState* doc, Compose* compose, FBitmap* coverage);
    // Hands the open outermost list to commitUndo and forgets the groups.
    void handOverOpenList();
    // The pending action, else the command and the drafter, get the event.
    void dispatchKeyLike(DocImageState* doc, int32_t key, int32_t repeat, KeyLike which);
    // The built-in drag of floats or of the selection's content; true when it started one.
    bool tryMoveShortcut(DocImageState* doc, const TmpPoint& p);
    // The pointer events other than buttonDown and mouseMove: redirect, action, command.
    enum class PointerLike { up, doubleClick, rightDown, rightUp };
    void routePointer(DocImageState* doc, float x, float y, int32_t pressure, int32_t eraser,
                      int32_t handle, PointerLike which);
};

}  // namespace JQ::Pinsel
