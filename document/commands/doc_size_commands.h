#pragma once
// Image resolution (the image resampled, the resolution changed) and image size (the canvas
// around an anchor). Each records its dialog's block whenever it succeeds.

#include "document/commands/doc_worker_call.h"

class CZudDoc;

int runImageResolution(CZudDoc& doc, const DocWorkerCall& call);
int runImageSize(CZudDoc& doc, const DocWorkerCall& call);
