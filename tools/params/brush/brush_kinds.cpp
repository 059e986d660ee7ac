/*
 * Turns the stored values of the soft, bitmap and hard brush kinds into pen forms, and exchanges
 * the images of the kinds that hold one. form() builds the pen on first use and afterwards hands
 * out the same object, so later changes to the values reach it only through buildTip(). buildTip()
 * compares the values with those it applied last and passes on what differs, except for the bitmap
 * tip, which it makes anew each time.
 */
#include "tools/params/brush/brush_kinds.h"

#include <algorithm>

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/tree/ops/transfer.h"

namespace JQ {

namespace {

constexpr float kBrushFirstRadius = 16.0f;
constexpr int32_t kBrushFirstStep = 25;

}  // namespace

// The pen stays owned by this object; callers must not delete it.
Pinsel::FormPen* DataBrushParaSoftTip::form() {
    if (!form_) buildTip();
    return form_.get();
}

void DataBrushParaSoftTip::buildTip() {
    if (!form_) form_ = std::make_unique<Pinsel::CWFormPen>(kBrushFirstRadius, kBrushFirstStep);
    const ShapeValues& v = values;
    // The four values describe one shape and go to the pen in a single call, so a change in one
    // sends all of them. The diameter is halved to a radius: 30 becomes 15.
    if (v.diameter != built.diameter || v.density != built.density ||
        v.flatness != built.flatness || v.angle != built.angle) {
        form_->setSoftTip(static_cast<float>(v.diameter) * 0.5f, static_cast<float>(v.density),
                          static_cast<float>(v.flatness), static_cast<float>(v.angle));
        built.diameter = v.diameter;
        built.density = v.density;
        built.flatness = v.flatness;
        built.angle = v.angle;
    }
    // Tested apart from the shape, so a new step alone leaves the tip as it is.
    if (v.step != built.step) {
        form_->block.interval = v.step;
        built.step = v.step;
    }
}

DataBrushParaBitmap::DataBrushParaBitmap() : DataBrushParaWith(brushKindBitmap) {
    values.image = defaultBrushImage();
}

Pinsel::FormPen* DataBrushParaBitmap::form() {
    if (!form_) buildTip();
    return form_.get();
}

std::unique_ptr<FBitmap> DataBrushParaBitmap::setImage(std::unique_ptr<FBitmap> image) {
    // After the swap the parameter holds the previous image, which goes back to the caller and may
    // be null.
    std::swap(values.image, image);
    return image;
}

void DataBrushParaBitmap::buildTip() {
    if (!form_) form_ = std::make_unique<Pinsel::CWFormPen>(kBrushFirstRadius, kBrushFirstStep);
    // The coverage plane follows the image on every build: the image may have been edited in
    // place by the pen page.
    if (FBitmap* image = values.image.get(); image && image->width > 0 && image->height > 0) {
        auto plane = std::make_unique<FBitmap16Bit>(image->width, image->height, 1);
        transferFrom(*plane, transferReplace, *image, {}, false, false, 0, nullptr);
        form_->tipPlane = std::move(plane);
        // Half the longer side: an image of 40 x 24 gives a radius of 20.
        form_->tipRadius = static_cast<float>(std::max(image->width, image->height)) * 0.5f;
    } else {
        // No image: a one-sample plane that covers nothing.
        form_->tipPlane = std::make_unique<FBitmap16Bit>(1, 1, 1);
        form_->tipRadius = 0.0f;
    }
    // Runs on every build because the plane above is always new, while step and rotation below are
    // passed on only when they changed.
    form_->prepareTip(true);
    if (values.step != builtStep) {
        form_->block.interval = values.step;
        builtStep = values.step;
    }
    if (values.rotate != builtRotate) {
        form_->setRotating(static_cast<uint8_t>(values.rotate));
        builtRotate = values.rotate;
    }
}

Pinsel::FormPen* DataBrushParaHard::form() {
    if (!form_) buildTip();
    return form_.get();
}

void DataBrushParaHard::buildTip() {
    if (!form_) {
        form_ = std::make_unique<Pinsel::FormPen>(kBrushFirstRadius, kBrushFirstStep);
        form_->setSize(kBrushFirstRadius);
    }
    if (values.diameter != builtDiameter) {
        // Halved as a float, so odd diameters keep their half: 9 gives 4.5.
        form_->setSize(static_cast<float>(values.diameter) * 0.5f);
        builtDiameter = values.diameter;
    }
}

std::unique_ptr<FBitmap> DataBrushParaImage::setImage(std::unique_ptr<FBitmap> image) {
    std::swap(values.image, image);
    // Set without comparing the images, so putting in an identical one counts as a change too.
    imageChanged = 1;
    return image;
}

// Replaces the whole set of values, image included. Unlike setImage(), it does not hand the old
// image back.
void DataBrushParaImage::takeValues(ImageValues&& v) {
    values = std::move(v);
    imageChanged = 1;
}

}  // namespace JQ
