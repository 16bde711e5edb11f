/*
 * Turns decibel marks and film frames into angles from one mapping, so scale ticks and needle
 * agree. For the film faces, a level is turned into a strip frame with meterStripFrame, and that
 * frame into an angle. The Needle face goes straight from level to needleAngleRadians.
 */
#include "resources/MeterScale.h"

#include "controls/MeterStripFrames.h"
#include "controls/NeedleMeterRules.h"

#include <cmath>
#include <numbers>

namespace qel::art {

double filmMeterAngleRadians(int frame, int frameCount)
{
    using G = FilmMeterGeometry;
    // Frame 0 gives 136° and the last frame 44°. With 51 frames, frame 25 gives t = 0.5, which is
    // 90°. A count of 1 or less yields frame 0's angle and avoids dividing by zero.
    const double t = frameCount > 1 ? static_cast<double>(frame) / (frameCount - 1) : 0.0;
    return (G::firstAngleDeg + (G::lastAngleDeg - G::firstAngleDeg) * t) * std::numbers::pi / 180.0;
}

std::vector<MeterMark> meterMarks(MeterFace face)
{
    // Numbers only where they have room; the others get a tick.
    switch (face) {
    case MeterFace::Wide:
        return {{-40, "40"}, {-30, ""}, {-20, "20"}, {-15, ""},       {-10, "10"},
                {-6, "6"},   {-3, "3"}, {0, "0"},    {3, "+3", true}, {6, "+6", true}};
    case MeterFace::Standard:
        return {{-20, "20"}, {-10, "10"}, {-7, "7"},       {-5, "5"},       {-3, "3"},      {-2, ""},
                {-1, ""},    {0, "0"},    {1, "+1", true}, {2, "+2", true}, {3, "+3", true}};
    case MeterFace::Needle:
        // The Needle face falls through to the list below, which labels every mark, including −2
        // and −1.
        break;
    }
    return {{-20, "20"}, {-10, "10"}, {-7, "7"},       {-5, "5"},       {-3, "3"},      {-2, "2"},
            {-1, "1"},   {0, "0"},    {1, "+1", true}, {2, "+2", true}, {3, "+3", true}};
}

// 0 dB gives 1.0, −20 dB gives 0.1, and +6 dB about 1.995.
float markLevel(double decibels) { return static_cast<float>(std::pow(10.0, decibels / 20.0)); }

int markFrame(double decibels, MeterFace face, int frameCount)
{
    return meterStripFrame(markLevel(decibels), face == MeterFace::Wide, frameCount);
}

double markAngleRadians(double decibels, MeterFace face, int frameCount)
{
    if (face == MeterFace::Needle)
        return needleAngleRadians(markLevel(decibels));
    return filmMeterAngleRadians(markFrame(decibels, face, frameCount), frameCount);
}

}  // namespace qel::art
