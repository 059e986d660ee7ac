#pragma once
// The 3D geometry command's record part: tag, type, size, colour mode, density, scatter, ratio,
// the solid colour and the light colour (four 16-bit words each, red, green, blue, opacity, two
// to a field) and the light's X, Y, Z (-200..200 in the dialog).

#include "filters/records/filter_record_command.h"
#include "filters/solid/scene/filter_3d_geometry.h"

class CFilter3DGeometry
    : public FilterRecordCommand<CFilter3DGeometry, 14, Filter3DGeometryWithData> {
  public:
    static constexpr int32_t kCommandId = 33456;
    static constexpr int32_t kMacroId = 554;
    static constexpr int32_t kTag = 3580;
    static constexpr size_t kSolidColourField = 7;
    static constexpr size_t kLightColourField = 9;
    static constexpr float kLightScale = 0.0049999999f;

    // The drawing colours the runner handed over, for the colour modes 1, 2 and 3.
    std::array<JQ::FColor16, 3> colours{JQ::FColor16(0, 0, 0, 0xFFFF),
                                        JQ::FColor16(0, 0, 0, 0xFFFF),
                                        JQ::FColor16(0, 0, 0, 0xFFFF)};

    static Record defaultRecord();
    static JQ::FColor16 recordColour(const Record& record, size_t field);
    static void setRecordColour(Record& record, size_t field, const JQ::FColor16& colour);
    // Keeps the three colours; a current record in colour mode 1..3 takes its mode's colour, as
    // the dialog fills it when the mode is chosen.
    void setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                   const JQ::FColor16& third) override;
    // Type 0 (sphere) is engine kind 2, 2 (pyramid) kind 0; an unlisted type draws spheres.
    static int32_t shapeKindOf(int32_t type);
    static std::unique_ptr<Filter3DGeometryWithData> buildEngine(const Record& record);
};
