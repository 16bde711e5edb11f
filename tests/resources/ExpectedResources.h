// Each product's bitmap table as the editors rely on it: number (or name),
// size, frame count and frame layout.
#pragma once

#include <string>
#include <vector>

struct ExpectedResource {
    int number;
    std::string name;  // loaded by name; number 0
    int width;
    int height;
    int frameCount;
    int frameHeight;
    int framesPerColumn;  // 0: one column
    int frameWidth;       // 0: the bitmap's width
};

const std::vector<ExpectedResource>& ambermill2Resources();
const std::vector<ExpectedResource>& firstEditionResources();
const std::vector<ExpectedResource>& pebblemillResources();
