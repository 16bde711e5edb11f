// How a host's generic editor should step a parameter: continuously, as an
// on/off switch, or through a few integer choices. Each product's parameter
// table names a kind per row; this turns it into the host's answer.
#pragma once

#include <cstdint>

#include "host/VstAbi.h"

namespace qel {

enum class ParameterKind : uint8_t { Continuous, Switch, Choice0To2, Choice0To3 };

// Fills the properties record for a stepped kind and answers true; for a
// continuous parameter (or a null record) answers false and writes nothing.
// Only the fields the kind decides are written; the rest stay as the host
// passed them.
inline bool describeParameterKind(ParameterKind kind, vst::VstParameterProperties* properties)
{
    if (properties == nullptr)
        return false;
    int32_t maxInteger = 0;
    switch (kind) {
    case ParameterKind::Switch:
        maxInteger = 1;
        break;
    case ParameterKind::Choice0To2:
        maxInteger = 2;
        break;
    case ParameterKind::Choice0To3:
        maxInteger = 3;
        break;
    case ParameterKind::Continuous:
        return false;
    }
    properties->flags = (kind == ParameterKind::Switch ? vst::kVstParameterIsSwitch : 0) |
                        vst::kVstParameterUsesIntegerMinMax | vst::kVstParameterUsesIntStep;
    properties->minInteger = 0;
    properties->maxInteger = maxInteger;
    properties->stepInteger = 1;
    properties->largeStepInteger = 1;
    return true;
}

}  // namespace qel
