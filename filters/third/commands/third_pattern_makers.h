#pragma once
// Registers the makers of the maze, line gradation, plaster, woodcut, torn paper, shake, glass
// and stained glass commands with the filter factory.

void registerThirdPatternFilterMakers();
