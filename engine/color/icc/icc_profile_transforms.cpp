/*
 * Adapts an IccProfile to the ProfileTransforms interface. Each override forwards its colour to
 * the matching profile transform and turns a refusal into zeros, because the interface has no way
 * to report failure. The loader hands out an adapter only once its profile has loaded.
 */
#include "engine/color/icc/icc_profile_transforms.h"

#include "engine/color/icc/icc_profile.h"

namespace JQ {

namespace {

class IccProfileTransforms final : public ProfileTransforms {
  public:
    IccProfile profile;

    ColorVec3 deviceToXyz(const uint16_t device[3]) override {
        ColorVec3 xyz{0, 0, 0};
        // Refused for a CMYK profile, for example, or when the needed lut or matrix is missing.
        if (!profile.transform16(device[0], device[1], device[2], &xyz.x, &xyz.y, &xyz.z))
            return {0, 0, 0};
        return xyz;
    }
    void xyzToDevice(const ColorVec3& xyz, uint16_t device[3]) override {
        if (!profile.xyzToRgb(xyz.x, xyz.y, xyz.z, &device[0], &device[1], &device[2]))
            device[0] = device[1] = device[2] = 0;
    }
    ColorVec3 cmykToXyz(const uint16_t cmyk[4]) override {
        ColorVec3 xyz{0, 0, 0};
        if (!profile.cmykToXyz(cmyk[0], cmyk[1], cmyk[2], cmyk[3], &xyz.x, &xyz.y, &xyz.z))
            return {0, 0, 0};
        return xyz;
    }
    void xyzToCmyk(const ColorVec3& xyz, uint16_t cmyk[4]) override {
        // An RGB profile ends here with all four inks at 0.
        if (!profile.xyzToCmyk(xyz.x, xyz.y, xyz.z, &cmyk[0], &cmyk[1], &cmyk[2], &cmyk[3]))
            cmyk[0] = cmyk[1] = cmyk[2] = cmyk[3] = 0;
    }
};

}  // namespace

std::unique_ptr<ProfileTransforms> loadIccProfileTransforms(const char* path, int32_t intent) {
    auto transforms = std::make_unique<IccProfileTransforms>();
    // The path is tested before load sees it; on failure the half-built adapter is freed with its
    // pointer.
    if (!path || !transforms->profile.load(path, intent)) return nullptr;
    return transforms;
}

}  // namespace JQ
