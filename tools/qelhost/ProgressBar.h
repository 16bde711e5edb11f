// A one-line progress bar on stderr for long renders, redrawn in place and
// only when the shown percentage changes. Silent unless enabled (the render
// enables it for long files when stderr is a terminal).
#pragma once

#include <cstdint>

namespace qel {

class ProgressBar {
public:
    ProgressBar(int64_t total, double unitsPerSecond, bool enabled);
    // Clears the line when it was drawn.
    ~ProgressBar();

    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void update(int64_t done);
    // Removes the bar so the next output starts on a clean line.
    void finish();

private:
    int64_t total;
    double unitsPerSecond;
    bool enabled;
    bool drawn = false;
    int shownPercent = -1;
};

}  // namespace qel
