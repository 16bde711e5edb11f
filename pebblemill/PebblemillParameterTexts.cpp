// What the host and the editor read of the parameters: names, labels,
// display texts, display values and typed entries, all from the parameter
// table. Any thread.
#include "pebblemill/Pebblemill.h"

#include <cmath>

#include "host/ParameterDisplayText.h"
#include "host/ParameterMapping.h"

namespace qel {

void Pebblemill::getParameterName(int32_t index, char* text)
{
    copyText(text, pebblemillRow(index).name, kParameterTextCapacity);
}

void Pebblemill::getParameterLabel(int32_t index, char* text)
{
    copyText(text, pebblemillRow(index).label, kParameterTextCapacity);
}

void Pebblemill::getParameterDisplay(int32_t index, char* text)
{
    const PebblemillParameterRow& row = pebblemillRow(index);
    writeDisplayText(row.display, row.mapping, getParameter(index), displayValueOf(row), text,
                     kParameterTextCapacity);
}

float Pebblemill::getDisplayValue(int32_t index)
{
    return static_cast<float>(displayValueOf(pebblemillRow(index)));
}

double Pebblemill::displayValueOf(const PebblemillParameterRow& row)
{
    using R = PebblemillRole;
    if (row.mapping.curve != Curve::None)
        return displayValueAt(row.mapping, controls.keptValue(row.index));
    // Rows without a range show an engine state, or nothing.
    switch (row.role) {
    case R::Process:
        return controls.processOn;
    case R::StereoMono:
        return std::trunc(controls.stereoValue + 0.5);
    case R::Link:
        return controls.linked;
    default:
        return 0.0;
    }
}

bool Pebblemill::getValueEntryText(int32_t index, char* text, std::size_t capacity)
{
    return writeEntryText(pebblemillRow(index).mapping, getDisplayValue(index), text, capacity);
}

bool Pebblemill::valueFromEntry(int32_t index, const char* text, float* normalised)
{
    const PebblemillParameterRow& row = pebblemillRow(index);
    if (row.mapping.entryDecimals < 0 || normalised == nullptr)
        return false;
    // This editor reads the typed number in single precision.
    *normalised = normalisedFromDisplay(row.mapping, static_cast<float>(enteredNumber(text)));
    return true;
}

}  // namespace qel
