#pragma once
// What the two 3D wizards share: their pages (controls named by id, shown and moved as groups),
// the picture read from an image file, its thumbnail and the two light dials.

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/native/doc_file_info.h"
#include "engine/bitmap/values/fcolor16.h"

class CParamSet;
class FCustomSimpleSlider;
class FCustomSpin;
class QPainter;
class QWidget;
struct ParamFileData;
namespace platform {
struct NotifyHeader;
}

// Gives a control its id as object name (and an accessible name when text is given).
QWidget* nameControl(QWidget* w, int id, const QString& text = {});
// A number typed into a wizard's field as the field reads it: signed, or unsigned digits only;
// anything else (an empty field, a lone sign, letters) reads as 0.
int32_t readWizardEditNumber(const QString& text, bool isSigned);
// A paired slider or spin of an edit row, named by id, placed, with its range and steps.
FCustomSimpleSlider* addRowSlider(QWidget& dialog, int id, QRect where, int lo, int hi);
FCustomSpin* addRowSpin(QWidget& dialog, int id, QRect where, int lo, int hi);
// The value a paired slider or spin reports when it changes; nothing for other notes.
std::optional<int> pairedControlValue(const platform::NotifyHeader& hdr);

// Shows or hides every direct child whose id lies in first..last; the placeholders stay hidden.
void showDialogPage(QWidget& dialog, int first, int last, bool show,
                    std::span<const int> placeholders);
// Moves every direct child whose id lies in first..last by the offset from the anchor control
// to the target control, keeping sizes and stacking.
void moveDialogPage(QWidget& dialog, int first, int last, int anchor, int target);

// An image file read as an RGB layer into r, g, b, a bytes (upper bytes; the layer's uniform
// opacity unless it has an opacity plane). False when it cannot be read or is empty.
bool readPictureFile(const std::string& path, std::vector<uint8_t>& pixels, int32_t& width,
                     int32_t& height);
// The message naming a picture file that cannot be read, "ﾏｯﾋﾟﾝｸﾞ ｴﾗｰ".
void reportUnreadablePicture(QWidget* parent, const std::string& path);
// The same message while a wait cursor is up: the cursor steps aside for the message.
void reportUnreadablePictureWhileWaiting(QWidget* parent, const std::string& path);
// The plain picture colour set to a colour's channels.
void setPlainPictureColour(int32_t (&textureColor)[3], JQ::FColor16 colour);

// The colour dialog for the plain picture colour, starting from the plain colour in use or
// else from the drawing colour.
std::optional<ColorSpec> choosePictureColour(QWidget* parent, int32_t textureSource,
                                             const int32_t (&textureColor)[3],
                                             JQ::FColor16 drawing);
// The colour dialog for the light colour; false when cancelled. Alpha is kept.
bool chooseLightColour(QWidget* parent, JQ::FColor16& light);

// The settings file dialog over a wizard's settings: true when a file was loaded and load took
// it; a file load refuses gets the refusal message.
bool runSettingsFile(QWidget* parent, const char* extension, const char* title,
                     const CParamSet& current,
                     const std::function<bool(const ParamFileData&)>& load);

// The picture fitted into size keeping its proportions, centred on black, nearest pixel, each
// channel times alpha / 255. Black when there is no picture.
QImage pictureThumbnail(const uint8_t* pixels, int32_t width, int32_t height, QSize size);

// The light position dial's square around the centre of its area, a side of 4/5 of the area's
// smaller side; the depth dial is the upper half of a square of the same side.
QRect positionDialRect(QRect area);
// Both dials with their markers: position in degrees (0 up, clockwise), depth 0 left, 90 up.
// The light colour's swatch inside its control's frame.
void paintLightSwatch(QPainter& painter, QRect control, JQ::FColor16 light);
void paintLightDials(QPainter& painter, QRect position, QRect depth, double lightPosition,
                     double lightDepth);

// The dotted black outline of a document's proportions over a preview frame (its inside starts
// 2 pixels in and is 5 pixels smaller); nothing without a document.
QRect documentOutlineRect(QRect frame, int32_t documentWidth, int32_t documentHeight);
void paintDocumentOutline(QPainter& painter, QRect frame, int32_t documentWidth,
                          int32_t documentHeight);
