// The meters an open editor shows: per side the input (" Pre "), the gain
// reduction (" GainRed ") or the output (" Post "), with VU or PPM
// ballistics, and the run of consecutive samples at or above full scale that
// becomes an over. While the editor is open the block loop makes one of
// these after each kernel call (once per sub-block), feeds it every sample
// the kernel left in its meter feed and stores the results at the end; the
// meter values are 32-bit floats, rounded on every sample as they are kept.
// Audio thread; the editor reads the stored values on its own thread.
#pragma once

#include <array>
#include <cmath>

#include "ambermill2/EngineControls.h"
#include "ambermill2/KernelState.h"
#include "dsp/BiquadFilter.h"
#include "dsp/MeterBallistics.h"

namespace qel {

// What one output side offers the meter on one sample: the input feeding it
// (offset included), its output sample and the linear gain applied to it.
struct MeterSample {
    double pre;
    double post;
    double gain;
};

class Metering {
public:
    // Reads the meter settings and the current values; rateHz is the rate
    // the kernel runs at.
    Metering(const EngineControls& engine, BiquadFilter& leftFilter, BiquadFilter& rightFilter,
             double rateHz) noexcept;

    // A compressing kernel's sample; o is the current engine offset.
    void update(const MeterSample& left, const MeterSample& right, double o) noexcept
    {
        updateSide(sides[0], left, o);
        updateSide(sides[1], right, o);
    }

    // The pass-through kernel's sample: no gain to show, so its gain-reduction
    // meter compares smoothed input levels (levels: ProcessOffLevel order).
    void updatePassThrough(double preLeft, double preRight, double postLeft, double postRight, double o,
                           std::array<double, 4>& levels) noexcept;

    // Writes the meter values and over runs back for the editor.
    void store(EngineControls& engine) const noexcept;

private:
    enum class Mode { VuPre, VuGainRed, VuPost, PpmPre, PpmGainRed, PpmPost };

    struct Side {
        BiquadFilter* filter;
        float meter;
        float overRun;
    };

    void countOver(Side& side, double x) const noexcept { countOverRun(side.overRun, x, overThreshold); }

    void ppm(Side& side, double target, PpmAttack attackWay, double o) const noexcept
    {
        side.meter = static_cast<float>(ppmStep(side.meter, target, attack, release, attackWay, o));
    }

    void vu(Side& side, double x) const noexcept
    {
        side.meter = static_cast<float>(side.filter->processSample(vuLevel(x, vuScale)));
    }

    void gainReduction(Side& side, double gain, double o) const noexcept
    {
        const double magnitude = gain < 0.0 ? -gain : gain;
        if (mode == Mode::VuGainRed) {
            const double v = magnitude * ceilingGain;
            side.meter =
                v < 0.01 ? 1.0f : static_cast<float>(side.filter->processSample(v / smallSignalGain));
        } else {
            ppm(side, magnitude * ceilingGain / smallSignalGain, PpmAttack::Falling, o);
        }
    }

    void updateSide(Side& side, const MeterSample& sample, double o) noexcept
    {
        switch (mode) {
        case Mode::VuPre:
            vu(side, sample.pre);
            countOver(side, sample.pre);
            break;
        case Mode::VuPost:
            vu(side, sample.post);
            countOver(side, sample.post);
            break;
        case Mode::PpmPre:
            // The input view takes no offset.
            ppm(side, std::fabs(sample.pre) * ppmScale, PpmAttack::Rising, 0.0);
            countOver(side, sample.pre);
            break;
        case Mode::PpmPost:
            ppm(side, std::fabs(sample.post) * ppmScale, PpmAttack::Rising, o);
            countOver(side, sample.post);
            break;
        case Mode::VuGainRed:
        case Mode::PpmGainRed:
            gainReduction(side, sample.gain, o);
            countOver(side, sample.post);
            break;
        }
    }

    Mode mode;
    double attack;     // PPM attack coefficient per sample (1: instant)
    double release;    // PPM release coefficient per sample
    double ppmScale;   // PPM reading of a sine relative to its peak
    double smoothing;  // pass-through level smoothing, 50 ms
    double vuScale;
    double ceilingGain;
    double smallSignalGain;
    double overThreshold;
    std::array<Side, 2> sides;
};

}  // namespace qel
