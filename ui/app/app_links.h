#pragma once
// The program's wiring: what documents, frames and views reach of each other without knowing
// each other's classes, installed once at start-up by the application object.

class CZudApp;

void installApplicationLinks(CZudApp& app);
// Takes back the links that reach the application or speak to the user, once it has gone: a
// message asked for afterwards would open a window no one answers.
void uninstallApplicationLinks();
