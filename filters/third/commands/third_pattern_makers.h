#pragma once
// Registers the makers of the maze, line gradation, plaster, woodcut, torn paper, shake, glass,
// stained glass and notch commands with the filter factory.

void registerThirdPatternFilterMakers();
