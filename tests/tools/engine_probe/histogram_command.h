#pragma once
// engine_probe histogram [per-channel=1] IN.pam

namespace engine_probe {

int histogramCommand(int argc, char** argv);

}  // namespace engine_probe
