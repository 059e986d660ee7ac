// imgcore_probe scan OUT.pam [mode=1|2] [max=N] [device=NAME] [sane=OPTION=VALUE,...]:
// scans through TwainLIB without a user (the source presses Scan by itself).
#pragma once

int runScan(int argc, char** argv);
