#pragma once
// A texture: the image (may be absent) and its 32 x 32 thumbnail, which is what a swatch paints.

#include "engine/bitmap/node/fbitmap.h"
#include "ui/panel/colour/kinds/color_base.h"

class CColorTexture : public CColorBase {
  public:
    // Takes the image (null: no texture) and builds the thumbnail from it.
    explicit CColorTexture(std::unique_ptr<JQ::FBitmap> image = nullptr);
    ~CColorTexture() override;
    void paint(QImage& target, const QRect& rect) const override;

    JQ::FBitmap* texture() const { return texture_.get(); }
    JQ::FBitmap* thumbnail() const { return thumbnail_.get(); }

  protected:
    void saveFields(JQ::ARCBase& arc) const override;
    void loadFields(JQ::ARCBase& arc) override;
    void adoptFrom(CColorBase& fresh) override;

  private:
    void setImage(std::unique_ptr<JQ::FBitmap> image);
    std::unique_ptr<JQ::FBitmap> texture_;
    std::unique_ptr<JQ::FBitmap> thumbnail_;
};
