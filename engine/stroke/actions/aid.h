#pragma once
// Path edit actions: one-shot edits of the active path that the drafter runs and owns (apart
// from the engine's pending actions). Every action here does its work in start, calling one
// drafter operation with its document and undo, and finishes there.

#include "engine/bitmap/geometry/tmp_point.h"

class DocImageState;

namespace JQ::FStroke {

class Drafter;

class Aid {
  public:
    explicit Aid(DocImageState* doc) : document(doc) {}
    Aid(const Aid&) = delete;
    Aid& operator=(const Aid&) = delete;
    virtual ~Aid() = default;

    virtual bool isBusy() { return dragging; }
    virtual bool isFinished() { return finished; }
    virtual bool accepts(Drafter&) { return true; }
    virtual void start(Drafter&) {}
    virtual void commit(Drafter&) {}
    // The caption; none for the path actions.
    virtual const char* title() { return nullptr; }

    DocImageState* document = nullptr;  // receives the undo step
    bool dragging = false;
    bool finished = false;
};

class AidEditCopy : public Aid {
  public:
    using Aid::Aid;
    void start(Drafter& drafter) override;
};

// A copy of the selection put down 16 units off, as the duplicate operation does.
class AidEditDup : public AidEditCopy {
  public:
    using AidEditCopy::AidEditCopy;
    void start(Drafter& drafter) override;
};

class AidEditClear : public Aid {
  public:
    using Aid::Aid;
    void start(Drafter& drafter) override;
};

class AidEditCut : public AidEditClear {
  public:
    using AidEditClear::AidEditClear;
    void start(Drafter& drafter) override;
};

class AidEditPaste : public Aid {
  public:
    using Aid::Aid;
    void start(Drafter& drafter) override;
};

class AidMove : public Aid {
  public:
    AidMove(DocImageState* doc, TmpPoint by) : Aid(doc), offset(by) {}
    void start(Drafter& drafter) override;
    TmpPoint offset;
};

class AidEditSelectAll : public Aid {
  public:
    using Aid::Aid;
    void start(Drafter& drafter) override;
};

class AidEditSelectOff : public Aid {
  public:
    using Aid::Aid;
    void start(Drafter& drafter) override;
};

// Joins the two selected open ends, straight or curved.
class AidConnect : public Aid {
  public:
    AidConnect(DocImageState* doc, bool curved) : Aid(doc), curve(curved) {}
    void start(Drafter& drafter) override;
    bool curve = false;
};

// A transform of the selected objects about their centre, texts included, as one undo step.
class AidModify : public Aid {
  public:
    AidModify(DocImageState* doc, bool mirrorX, bool mirrorY, float sx, float sy, float radians)
        : Aid(doc), flipX(mirrorX), flipY(mirrorY), scaleX(sx), scaleY(sy), angle(radians) {}
    void start(Drafter& drafter) override;
    bool flipX = false;
    bool flipY = false;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float angle = 0;
};

class AidModifyRev : public AidModify {
  public:
    AidModifyRev(DocImageState* doc, bool mirrorX, bool mirrorY)
        : AidModify(doc, mirrorX, mirrorY, 1.0f, 1.0f, 0) {}
};

class AidModifyScale : public AidModify {
  public:
    AidModifyScale(DocImageState* doc, float sx, float sy)
        : AidModify(doc, false, false, sx, sy, 0) {}
};

class AidModifyRot : public AidModify {
  public:
    AidModifyRot(DocImageState* doc, float radians)
        : AidModify(doc, false, false, 1.0f, 1.0f, radians) {}
};

}  // namespace JQ::FStroke
