/*
 * Holds one public colour that painting, storing and adopting all work on.
 */
#pragma once
// A solid colour: red, green, blue and alpha on the 65535 scale.

#include "engine/bitmap/values/fcolor16.h"
#include "ui/panel/colour/kinds/color_base.h"

class CColorSimple : public CColorBase {
  public:
    explicit CColorSimple(const JQ::FColor16& colour = {})
        : CColorBase(kindSolid), colour(colour) {}
    void paint(QImage& target, const QRect& rect) const override;

    JQ::FColor16 colour;

  protected:
    void saveFields(JQ::ARCBase& arc) const override;
    void loadFields(JQ::ARCBase& arc) override;
    // The cast relies on load, which makes the fresh source with makeOfKind from this object's own
    // kind.
    void adoptFrom(CColorBase& fresh) override {
        colour = static_cast<CColorSimple&>(fresh).colour;
    }
};
