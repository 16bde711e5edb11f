/*
 * Draws a 40-cell bar of '#' and '.' with the percentage and done/total seconds on stderr,
 * rewriting one line through a carriage return. finish() clears that line, and the destructor
 * calls it, so the bar is gone even when the caller returns early.
 */
#include "tools/qelhost/ProgressBar.h"

#include <cstdio>
#include <string>

namespace qel {

namespace {

constexpr int kBarWidth = 40;

}  // namespace

// A total of zero or less disables the bar, which also keeps update() from dividing by zero.
ProgressBar::ProgressBar(int64_t totalUnits, double rate, bool isEnabled)
    : total(totalUnits), unitsPerSecond(rate), enabled(isEnabled && totalUnits > 0)
{
}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(int64_t done)
{
    if (!enabled)
        return;
    if (done > total)
        done = total;
    const int percent = static_cast<int>(100 * done / total);
    // The percent is an integer, so there are at most 101 redraws. For example, 500000 done of
    // 1000000 gives 50% and 20 filled cells.
    if (percent == shownPercent)
        return;
    shownPercent = percent;
    const int filled = static_cast<int>(kBarWidth * done / total);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
    const double seconds = unitsPerSecond > 0.0 ? static_cast<double>(done) / unitsPerSecond : 0.0;
    const double totalSeconds = unitsPerSecond > 0.0 ? static_cast<double>(total) / unitsPerSecond : 0.0;
    std::fprintf(stderr, "\r[%s] %3d%%  %.1f of %.1f s", bar.c_str(), percent, seconds, totalSeconds);
    std::fflush(stderr);
    drawn = true;
}

void ProgressBar::finish()
{
    if (!drawn)
        return;
    // Carriage return, then clear to the end of the line.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    drawn = false;
}

}  // namespace qel
