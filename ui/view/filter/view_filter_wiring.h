#pragma once
// Installs the view side of the Filter menu once at start-up: the windows that filter commands
// reach through the filter-window seam (the tone curve so far), the plug-in entries the
// application found, and the recorder's filter runner on the active view. Call after
// registerFilterCommandMakers.
void installViewFilterSeams();
