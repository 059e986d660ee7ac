#pragma once
// The colour kinds the panel's swatches paint: a solid colour, a gradient, a texture and a tone
// gradient. Each stores itself as an int32 kind followed by its own fields, and paints so that
// it fills a rectangle through the display conversion a view uses.

#include <QRect>
#include <cstdint>
#include <memory>

class QImage;

namespace JQ {
class ARCBase;
}

class CColorBase {
  public:
    // Stored in sample files; never renumber.
    enum Kind : int32_t { kindSolid = 1, kindGradient = 2, kindTexture = 3, kindToneGradient = 4 };

    virtual ~CColorBase() = default;
    // The kind and the fields; false when the archive raises an error.
    bool save(JQ::ARCBase& arc) const;
    // The kind (it must be this source's) and the fields; false, nothing changed, on an error.
    bool load(JQ::ARCBase& arc);
    int32_t kind() const { return kind_; }
    // Fills the rectangle of the image.
    virtual void paint(QImage& target, const QRect& rect) const = 0;

    // A source of the stored kind read from the archive; null for an unknown kind or an error.
    static std::unique_ptr<CColorBase> readTagged(JQ::ARCBase& arc);

  protected:
    explicit CColorBase(int32_t kind) : kind_(kind) {}
    virtual void saveFields(JQ::ARCBase& arc) const = 0;
    // Reads into the object; throws the archive's error (callers keep a copy to restore).
    virtual void loadFields(JQ::ARCBase& arc) = 0;
    // Takes the fields of a source of the same kind, read by loadFields.
    virtual void adoptFrom(CColorBase& fresh) = 0;
    static std::unique_ptr<CColorBase> makeOfKind(int32_t kind);

  private:
    int32_t kind_;
};
