#pragma once
// The program's wiring: what documents, frames and views reach of each other without knowing
// each other's classes, installed once at start-up by the application object.

class CZudApp;

void installApplicationLinks(CZudApp& app);
