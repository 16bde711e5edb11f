// What the host and the editor read of the parameters: names, labels,
// display texts and display values, all from the parameter table. Any thread.
#include "pebblemill/Pebblemill.h"

#include <cmath>

#include "host/FixedDecimalText.h"

namespace qel {

namespace {

// The decibel texts show six dB per doubling of the gain.
double decibelsOf(double gain) { return 6.0 * std::log2(gain); }

}  // namespace

void Pebblemill::getParameterName(int32_t index, char* text)
{
    const PebblemillParameterRow* row = pebblemillRow(index);
    copyText(text, row != nullptr ? row->name : "", kParameterTextCapacity);
}

void Pebblemill::getParameterLabel(int32_t index, char* text)
{
    const PebblemillParameterRow* row = pebblemillRow(index);
    copyText(text, row != nullptr ? row->label : "", kParameterTextCapacity);
}

void Pebblemill::getParameterDisplay(int32_t index, char* text)
{
    if (text == nullptr)
        return;
    const PebblemillParameterRow* row = pebblemillRow(index);
    if (row == nullptr) {
        copyText(text, "", kParameterTextCapacity);
        return;
    }
    const float x = getParameter(index);
    switch (row->display) {
    case PebblemillDisplay::Empty:
        copyText(text, "", kParameterTextCapacity);
        break;
    case PebblemillDisplay::Switch:
        copyText(text, x >= 0.5f ? row->highText : row->lowText, kParameterTextCapacity);
        break;
    case PebblemillDisplay::ThreeWay:
        copyText(text,
                 x < kPebblemillThreeWayFirst
                     ? row->lowText
                     : (x < kPebblemillThreeWaySecond ? row->midText : row->highText),
                 kParameterTextCapacity);
        break;
    case PebblemillDisplay::Number:
        formatFixed(displayNumber(index), row->decimals, text, kParameterTextCapacity);
        break;
    case PebblemillDisplay::Decibels: {
        const double gain = displayNumber(index);
        if (!(gain > 0.0)) {
            copyText(text, "-oo", kParameterTextCapacity);
            break;
        }
        double decibels = decibelsOf(gain);
        // A centred control shows 0.00, never -0.00 from rounding in pow.
        if (std::fabs(decibels) < 1e-9)
            decibels = 0.0;
        formatFixed(decibels, row->decimals, text, kParameterTextCapacity);
        break;
    }
    }
}

double Pebblemill::displayNumber(int32_t index)
{
    namespace p = pebblemill;
    switch (index) {
    case p::kSpeed:
    case p::kKnee:
        return 100.0 * controls.keptValue(index);
    case p::kReleaseMul:
        return controls.releaseMultiplier;
    case p::kDrive:
        return controls.driveGain;
    case p::kLowAdjust:
        return controls.lowAdjustGain;
    case p::kHighAdjust:
        return controls.highAdjustGain;
    case p::kOutput:
        return controls.outputGain;
    case p::kVuIntegration:
        return controls.vuTimeMs;
    case p::kVuReference:
        return controls.vuReference;
    case p::kPpmIntegration:
        return controls.ppmAttackMs;
    case p::kPpmReturn:
        return controls.ppmReleaseMs;
    case p::kOverIndicator:
        return controls.overThreshold;
    default:
        return 0.0;
    }
}

float Pebblemill::displayValue(int32_t index)
{
    namespace p = pebblemill;
    const PebblemillParameterRow* row = pebblemillRow(index);
    const double x =
        row != nullptr && row->source == PebblemillValueSource::Kept ? controls.keptValue(index) : 0.0;
    double value = 0.0;
    switch (index) {
    case p::kProcess:
        value = controls.processOn;
        break;
    case p::kStereoMono:
        value = std::trunc(controls.stereoValue + 0.5);
        break;
    case p::kLink:
        value = controls.linked;
        break;
    case p::kSpeed:
    case p::kKnee:
        value = 100.0 * x;
        break;
    case p::kReleaseMul:
        value = controls.releaseMultiplier;
        break;
    case p::kDrive:
        value = 48.0 * (x - 0.5);
        break;
    case p::kLowAdjust:
    case p::kHighAdjust:
    case p::kOutput:
        value = 24.0 * (x - 0.5);
        break;
    case p::kMeterDelay:
        value = x;
        break;
    case p::kVuIntegration:
    case p::kVuReference:
    case p::kPpmIntegration:
    case p::kPpmReturn:
    case p::kOverIndicator:
        value = displayNumber(index);
        break;
    case p::kKnobMode:
        value = controls.knobMode;
        break;
    default:
        break;
    }
    return static_cast<float>(value);
}

}  // namespace qel
