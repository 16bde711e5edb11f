// Where the needle of each meter picture points and where the scale marks
// go, so that a mark sits exactly where the needle shows its level. The film
// strip meters pick their frame with meterStripFrame; the live needle meter
// turns by needleAngleRadians. Pure; any thread.
#pragma once

#include <string>
#include <vector>

namespace qel::art {

// The film-strip meter window (136 x 70): the needle turns about a pivot
// below the window, and frame k of frameCount shows it at a fixed angle.
struct FilmMeterGeometry {
    static constexpr double pivotX = 68.0;
    static constexpr double pivotY = 114.0;
    static constexpr double scaleRadius = 79.0;  // inner end of the ticks
    static constexpr double labelRadius = 90.0;  // centre of the numbers
    static constexpr double needleRadius = 86.0;
    static constexpr double firstAngleDeg = 136.0;  // frame 0
    static constexpr double lastAngleDeg = 44.0;    // last frame
};

// The needle-face meter: the pivot relative to the face's top-left corner
// (the needle is drawn live, 3 to 68 pixels from the pivot).
struct NeedleFaceGeometry {
    static constexpr double pivotX = 72.0;  // (121, 119) in the editor minus the face at (49, 34)
    static constexpr double pivotY = 85.0;
    static constexpr double scaleRadius = 58.0;
    static constexpr double labelRadius = 69.0;
};

double filmMeterAngleRadians(int frame, int frameCount);

enum class MeterFace { Standard, Wide, Needle };  // -20..+3 strip, -40..+6 strip, live needle

struct MeterMark {
    double decibels = 0.0;
    std::string text;  // empty for a minor tick
    bool red = false;  // above 0 VU
};

std::vector<MeterMark> meterMarks(MeterFace face);

// The linear level of a mark (1.0 = 0 VU).
float markLevel(double decibels);

// The film-strip frame that shows a mark's level, for the standard or wide face.
int markFrame(double decibels, MeterFace face, int frameCount);

// The angle at which a mark is drawn on its face.
double markAngleRadians(double decibels, MeterFace face, int frameCount);

}  // namespace qel::art
