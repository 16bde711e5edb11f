// What the host and the editor read of the parameters: values, names,
// labels, display texts, display values and host properties, all from the
// edition's table. Any thread.
#include "ambermill2/Ambermill.h"

#include <cmath>

#include "host/FixedDecimalText.h"

namespace qel {

namespace {

// The over threshold shows as the plain number text, e.g. 3.000000.
constexpr int32_t kOverCountTextLength = 12;

}  // namespace

float Ambermill::getParameter(int32_t index)
{
    using R = ParameterRole;
    const ParameterRole role = editionInUse.row(index).role;
    switch (role) {
    case R::SpareStored:
        return presetValue(currentPresetIndex(), index);
    case R::SpareZero:
        return 0.0f;
    case R::FatUnavailable:
        return engine.keptValue(R::Fat);
    case R::ChannelMode: {
        // The four positions of the editor's selector.
        const float stereo = engine.keptValue(R::MonoStereo);
        const float monoSource = engine.keptValue(R::MonoSource);
        if (monoSource < 0.333f)
            return stereo < 0.5f ? 0.0f : 1.0f;
        return monoSource < 0.66f ? 0.333f : 0.667f;
    }
    default:
        return engine.keptValue(role);
    }
}

void Ambermill::getParameterName(int32_t index, char* text)
{
    copyText(text, editionInUse.row(index).name, kParameterTextCapacity);
}

void Ambermill::getParameterLabel(int32_t index, char* label)
{
    copyText(label, editionInUse.row(index).label, kParameterTextCapacity);
}

void Ambermill::getParameterDisplay(int32_t index, char* text)
{
    if (text == nullptr)
        return;
    const ParameterRow& row = editionInUse.row(index);
    const DisplayRule& rule = row.display;
    const float x = getParameter(index);
    switch (rule.kind) {
    case DisplayKind::Empty:
        copyText(text, "", kParameterTextCapacity);
        break;
    case DisplayKind::Constant:
        copyText(text, rule.lowText, kParameterTextCapacity);
        break;
    case DisplayKind::Switch:
        copyText(text, x >= rule.firstThreshold ? rule.highText : rule.lowText, kParameterTextCapacity);
        break;
    case DisplayKind::ThreeWay:
        copyText(text,
                 x < rule.firstThreshold ? rule.lowText
                                         : (x < rule.secondThreshold ? rule.midText : rule.highText),
                 kParameterTextCapacity);
        break;
    case DisplayKind::ChannelPair: {
        // Stereo or mono only while L R stands at its first position;
        // otherwise one channel is processed alone.
        const float stereo = engine.keptValue(ParameterRole::MonoStereo);
        const float monoSource = engine.keptValue(ParameterRole::MonoSource);
        const char* shown = rule.midText;
        if (monoSource < rule.secondThreshold)
            shown = stereo >= rule.firstThreshold ? rule.highText : rule.lowText;
        copyText(text, shown, kParameterTextCapacity);
        break;
    }
    case DisplayKind::Number:
        formatFixed(displayNumber(row), rule.decimals, text, kParameterTextCapacity);
        break;
    case DisplayKind::OverCount:
        floatToText(static_cast<float>(engine.overThreshold.load()), text, kOverCountTextLength);
        break;
    }
}

double Ambermill::displayNumber(const ParameterRow& row)
{
    using R = ParameterRole;
    const double x = getParameter(row.index);
    switch (row.role) {
    case R::LowSat:
    case R::MidSat:
    case R::HighSat:
        // Six dB per octave of saturation gain.
        return 6.0 * editionInUse.saturationOctaves * (2.0 * x - 1.0);
    case R::FineTune:
        return 100.0 * engine.fineTuneRange;
    case R::VuReference:
        return 6.0 * std::log2(engine.vuReference.load());
    default:
        return displayValueOf(row.role);
    }
}

float Ambermill::getDisplayValue(int32_t index)
{
    return static_cast<float>(displayValueOf(editionInUse.row(index).role));
}

double Ambermill::displayValueOf(ParameterRole role)
{
    using R = ParameterRole;
    const double x = static_cast<int32_t>(role) < kKeptValueCount ? engine.keptValue(role) : 0.0;
    const double r = engine.fineTuneRange;
    switch (role) {
    case R::Process:
        return engine.processOn;
    case R::Mode:
        return engine.multiBand;
    case R::MonoStereo:
        return std::trunc(engine.keptValue(R::MonoStereo) + 0.5);
    case R::Link:
        return engine.linked;
    case R::Drive:
        return (x - 0.5) * 48.0 * r;
    case R::Knee:
    case R::Speed:
    case R::Mix:
        return 100.0 * x;
    case R::Release:
        return engine.releaseFactor;
    case R::HighAdjust:
    case R::LowAdjust:
        return r * (x - 0.5) * 24.0;
    case R::HighFreq:
        return engine.highFreqHz;
    case R::LowFreq:
        // Twice the split frequency: where the low band is heard to end.
        return 2.0 * engine.lowFreqHz;
    case R::Ceiling:
    case R::Output:
        return std::sqrt(r) * (x - 0.5) * 24.0;
    case R::LowSat:
        return engine.lowSatGain;
    case R::MidSat:
        return engine.midSatGain;
    case R::HighSat:
        return engine.highSatGain;
    case R::LowRelease:
        return engine.lowReleaseFactor;
    case R::MidRelease:
        return engine.midReleaseFactor;
    case R::HighRelease:
        return engine.highReleaseFactor;
    case R::Delay:
        return engine.delayMs;
    case R::FineTune:
        return r;
    case R::Fat:
        return engine.fatOn;
    case R::LongRelease:
        return engine.longRelease;
    case R::AutoRelease:
        return engine.autoRelease;
    case R::BrickWall:
        return engine.brickWall;
    case R::MonoSource:
        return x < 0.333 ? 0.0 : (x < 0.66 ? 0.5 : 1.0);
    case R::VuIntegration:
        return engine.vuTimeMs;
    case R::VuReference:
        return engine.vuReference;
    case R::PpmIntegration:
        return engine.ppmAttackMs;
    case R::PpmReturn:
        return engine.ppmReleaseMs;
    case R::OverIndicator:
        return engine.overThreshold;
    case R::KnobMode:
        return engine.knobModeValue;
    default:
        return 0.0;
    }
}

}  // namespace qel
