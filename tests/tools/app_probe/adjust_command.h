#pragma once
// app_probe adjust: an adjustment layer's editor without its window; app_probe icc: the ICC
// settings' profile lists and their OK steps.

namespace app_probe {

int adjustCommand(int argc, char** argv);
int iccCommand(int argc, char** argv);

}  // namespace app_probe
