#pragma once
// The scripted source manager for tests: one source whose identity, image, counts and
// failures a test sets with FakeTwain_Configure before the client loads the module
// (the test keeps its own dlopen handle, so the script and counters survive the
// client's unloads). Script: "key=value;..." with the keys of fake_dsm.cpp.
#include <cstdint>

struct FakeTwainCounters {
    int triplets;     // every call but status queries
    int memXfers;     // DAT_IMAGEMEMXFER calls
    int nativeXfers;  // DAT_IMAGENATIVEXFER calls
    int openDsm, closeDsm, openDs, closeDs, enableDs, disableDs;
    int setMech[3];       // ICAP_XFERMECH sets of native, file, memory
    char appProduct[40];  // the application's ProductName as received
    char appMaker[40];
    int appProductLen;  // strnlen over the 34-byte field
};

extern "C" {
using FakeTwainConfigureFn = void (*)(const char* script);
using FakeTwainCountersFn = const FakeTwainCounters* (*)();
}
