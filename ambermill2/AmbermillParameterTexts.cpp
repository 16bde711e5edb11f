// What the host and the editor read of the parameters: values, names,
// labels, display texts, display values and typed entries, all from the
// edition's table. Any thread.
#include "ambermill2/Ambermill.h"

#include <cmath>

#include "host/ParameterDisplayText.h"
#include "host/ParameterMapping.h"

namespace qel {

// Reads the value the host sees for one parameter: most roles return the engine's kept value,
// while spare, unavailable and channel-mode rows are derived as below.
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
        // Worked: mono source 0.2 with stereo 0.7 gives 1.0, with stereo 0.3 gives 0.0; mono
        // source 0.5 gives 0.333 and 0.8 gives 0.667, whatever stereo holds.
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
    // A null buffer gets nothing written.
    if (text == nullptr)
        return;
    const ParameterRow& row = editionInUse.row(index);
    if (row.display.kind == DisplayKind::ChannelPair) {
        // Stereo or mono only while L R stands at its first position;
        // otherwise one channel is processed alone.
        const DisplayRule& rule = row.display;
        const float stereo = engine.keptValue(ParameterRole::MonoStereo);
        const float monoSource = engine.keptValue(ParameterRole::MonoSource);
        const char* shown = rule.midText;
        // Mono source below the second threshold picks the high text if stereo reaches the first
        // threshold, else the low text; from the second threshold on the middle text stands.
        if (monoSource < rule.secondThreshold)
            shown = stereo >= rule.firstThreshold ? rule.highText : rule.lowText;
        copyText(text, shown, kParameterTextCapacity);
        return;
    }
    // Every other row is formatted from both its normalised value and its display value, cut to
    // the parameter text capacity.
    writeDisplayText(row.display, row.mapping, getParameter(index), displayValueOf(row), text,
                     kParameterTextCapacity);
}

float Ambermill::getDisplayValue(int32_t index)
{
    return static_cast<float>(displayValueOf(editionInUse.row(index)));
}

double Ambermill::displayValueOf(const ParameterRow& row)
{
    using R = ParameterRole;
    const ParameterRole role = row.role;
    // Only roles numbered below the kept-value count have an engine value; a ranged row without
    // one shows 0.
    const bool keepsValue = static_cast<int32_t>(role) < kKeptValueCount;
    if (row.mapping.curve != Curve::None)
        return keepsValue ? displayValueAt(row.mapping, engine.keptValue(role), engine.fineTuneRange) : 0.0;
    // Rows without a range show an engine state.
    switch (role) {
    case R::Process:
        return engine.processOn;
    case R::Mode:
        return engine.multiBand;
    case R::MonoStereo:
        // Rounds to the nearest position: 0.49 shows 0, 0.5 shows 1.
        return std::trunc(engine.keptValue(R::MonoStereo) + 0.5);
    case R::Link:
        return engine.linked;
    case R::Delay:
        return engine.delayMs;
    case R::FineTune:
        return engine.fineTuneRange;
    case R::Fat:
        return engine.fatOn;
    case R::LongRelease:
        return engine.longRelease;
    case R::AutoRelease:
        return engine.autoRelease;
    case R::BrickWall:
        return engine.brickWall;
    case R::MonoSource: {
        const double x = engine.keptValue(R::MonoSource);
        // Three positions: 0.2 shows 0, 0.5 shows 0.5, 0.7 shows 1.
        return x < 0.333 ? 0.0 : (x < 0.66 ? 0.5 : 1.0);
    }
    default:
        return 0.0;
    }
}

bool Ambermill::getValueEntryText(int32_t index, char* text, std::size_t capacity)
{
    const ParameterRow& row = editionInUse.row(index);
    // The entry text starts from the display value, already narrowed to float.
    return writeEntryText(row.mapping, getDisplayValue(index), text, capacity);
}

bool Ambermill::valueFromEntry(int32_t index, const char* text, float* normalised)
{
    const ParameterRow& row = editionInUse.row(index);
    // A negative decimal count marks a row that takes no typed entry; on false the output is left
    // untouched.
    if (row.mapping.entryDecimals < 0 || normalised == nullptr)
        return false;
    // The fine-tune factor as the editor shows it.
    const float fineTune = static_cast<float>(engine.fineTuneRange.load());
    *normalised = normalisedFromDisplay(row.mapping, enteredNumber(text), fineTune);
    return true;
}

}  // namespace qel
