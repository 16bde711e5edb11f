// The three plug-ins as the real-time tests drive them: one row per product
// with its factory, the parameter indices it knows and the parameter
// settings that select each of its kernel paths. The tests are written
// against this table only, so a product whose engine changes class is one
// factory line here.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "ambermill/FirstEdition.h"
#include "ambermill2/Ambermill.h"
#include "pebblemill/Pebblemill.h"
#include "presets/CPresetSystemEffect.h"

namespace qel::test {

inline intptr_t realtimeStubHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    // Every pin counts as connected (0 is the connected answer).
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

// Ambermill's engine with a look into the state its kernels keep, so the
// denormal test can check the recursions themselves and not only what
// reaches the output.
class AmbermillStateProbe : public Ambermill {
public:
    using Ambermill::Ambermill;

    // Number of subnormal doubles in the rings, work buffers, envelopes and
    // filter histories. Call only while the host does not process.
    int32_t countSubnormalState()
    {
        SignalBuffers& buffers = signalPath.signalBuffers();
        const KernelState& kernel = signalPath.kernelState();
        int32_t count = 0;
        auto check = [&count](double value) {
            if (std::fpclassify(value) == FP_SUBNORMAL)
                ++count;
        };
        auto checkRange = [&check](const double* values, std::size_t size) {
            for (std::size_t position = 0; position < size; ++position)
                check(values[position]);
        };
        for (Channel channel : {Channel::Left, Channel::Right}) {
            checkRange(buffers.dry(channel), buffers.ringCapacity());
            checkRange(buffers.wet(channel), buffers.ringCapacity());
            checkRange(buffers.alignment(channel), buffers.ringCapacity());
            checkRange(buffers.main(channel), buffers.halfRingCapacity());
            checkRange(buffers.peak(channel), buffers.halfRingCapacity());
            for (Band band : {Band::Low, Band::Mid, Band::High}) {
                checkRange(buffers.bandMain(band, channel), buffers.halfRingCapacity());
                checkRange(buffers.bandPeak(band, channel), buffers.halfRingCapacity());
            }
            checkRange(buffers.inputWork(channel), SignalBuffers::kWorkBufferSize);
            checkRange(buffers.outputWork(channel), SignalBuffers::kWorkBufferSize);
        }
        for (double envelope : kernel.envelopes)
            check(envelope);
        for (const DcBlockState& section : kernel.dcBlocks) {
            for (double value : {section.x1, section.x2, section.y1, section.y2})
                check(value);
        }
        for (const TiltState& tilt : kernel.tilt) {
            for (double value : {tilt.lowW1, tilt.lowW2, tilt.lowOut, tilt.highW1, tilt.highW2, tilt.highOut})
                check(value);
        }
        for (double level : kernel.processOffLevels)
            check(level);
        check(kernel.denormalOffset);
        return count;
    }
};

// Pebblemill with a look into its signal path's state, for the same check.
class PebblemillStateProbe : public Pebblemill {
public:
    using Pebblemill::Pebblemill;

    int32_t countSubnormalState()
    {
        int32_t count = 0;
        signalPath.visitState([&count](double value) {
            if (std::fpclassify(value) == FP_SUBNORMAL)
                ++count;
        });
        return count;
    }
};

using ProductFactory = std::unique_ptr<CPresetSystemEffect> (*)(vst::HostCallback);

// One parameter value; index -1 marks an unused slot of a path.
struct ParameterSetting {
    int32_t index = -1;
    float value = 0.0f;
};

// The settings that make the engine run one kernel path.
struct KernelPath {
    const char* name;
    std::array<ParameterSetting, 7> settings;
};

struct RealtimeProduct {
    const char* name;
    ProductFactory create;
    // Every index set-parameter knows, editor-only settings included, lies
    // in 0..highestIndex.
    int32_t highestIndex;
    std::span<const KernelPath> kernelPaths;
    // Tells the engine its editor is open, so the meters run too; null when
    // the product has no such switch yet.
    void (*openEditor)(CPresetSystemEffect&);
    // Subnormal doubles in the engine's own state; null when the product
    // offers no look inside.
    int32_t (*countSubnormalState)(CPresetSystemEffect&);
    // Tells the engine the host has a single input, for a product that runs
    // its mono kernel then; such a product hears a missing right input the
    // same way. Null when a missing right input just reads the left one.
    void (*announceOneInput)(CPresetSystemEffect&) = nullptr;
};

// Ambermill2: Process 0, Mode 1, Mono Stereo 2, Link 3, FAT 26,
// Brickwall 29, L R 30.
// clang-format off
inline constexpr KernelPath kAmbermill2Paths[] = {
    {"PassThrough", {{{0, 0.0f}, {26, 0.0f}}}},
    {"PassThroughFat", {{{0, 0.0f}, {26, 1.0f}}}},
    {"MonoSingleBand", {{{0, 1.0f}, {1, 0.0f}, {2, 0.0f}, {30, 0.0f}, {26, 0.0f}, {29, 0.0f}, {3, 0.0f}}}},
    {"MonoSingleBandFat", {{{0, 1.0f}, {1, 0.0f}, {2, 0.0f}, {30, 0.0f}, {26, 1.0f}, {29, 0.0f}, {3, 0.0f}}}},
    {"MonoLeftSingleBand", {{{0, 1.0f}, {1, 0.0f}, {2, 0.0f}, {30, 0.5f}, {26, 0.0f}, {29, 0.0f}, {3, 0.0f}}}},
    {"MonoMultiBand", {{{0, 1.0f}, {1, 1.0f}, {2, 0.0f}, {30, 0.0f}, {26, 0.0f}, {29, 0.0f}, {3, 0.0f}}}},
    {"MonoRightMultiBandFat", {{{0, 1.0f}, {1, 1.0f}, {2, 0.0f}, {30, 1.0f}, {26, 1.0f}, {29, 0.0f}, {3, 0.0f}}}},
    {"StereoSingleBand", {{{0, 1.0f}, {1, 0.0f}, {2, 1.0f}, {30, 0.0f}, {26, 0.0f}, {29, 0.0f}, {3, 0.0f}}}},
    {"StereoSingleBandFat", {{{0, 1.0f}, {1, 0.0f}, {2, 1.0f}, {30, 0.0f}, {26, 1.0f}, {29, 0.0f}, {3, 0.0f}}}},
    {"StereoMultiBand", {{{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {30, 0.0f}, {26, 0.0f}, {29, 0.0f}, {3, 0.0f}}}},
    {"StereoMultiBandFat", {{{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {30, 0.0f}, {26, 1.0f}, {29, 0.0f}, {3, 0.0f}}}},
    {"LinkedSingleBand", {{{0, 1.0f}, {1, 0.0f}, {2, 1.0f}, {30, 0.0f}, {26, 0.0f}, {29, 0.0f}, {3, 1.0f}}}},
    {"LinkedSingleBandFat", {{{0, 1.0f}, {1, 0.0f}, {2, 1.0f}, {30, 0.0f}, {26, 1.0f}, {29, 0.0f}, {3, 1.0f}}}},
    {"LinkedMultiBand", {{{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {30, 0.0f}, {26, 0.0f}, {29, 0.0f}, {3, 1.0f}}}},
    {"LinkedMultiBandFat", {{{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {30, 0.0f}, {26, 1.0f}, {29, 0.0f}, {3, 1.0f}}}},
    {"LinkedMultiBandFatBrickWall", {{{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {30, 0.0f}, {26, 1.0f}, {29, 1.0f}, {3, 1.0f}}}},
};

// The first edition: the same switches without " FAT ", Brickwall at 34,
// L R at 36.
inline constexpr KernelPath kAmbermillFirstEditionPaths[] = {
    {"PassThrough", {{{0, 0.0f}}}},
    {"MonoSingleBand", {{{0, 1.0f}, {1, 0.0f}, {2, 0.0f}, {36, 0.0f}, {34, 0.0f}, {3, 0.0f}}}},
    {"MonoLeftMultiBand", {{{0, 1.0f}, {1, 1.0f}, {2, 0.0f}, {36, 0.5f}, {34, 0.0f}, {3, 0.0f}}}},
    {"StereoSingleBand", {{{0, 1.0f}, {1, 0.0f}, {2, 1.0f}, {36, 0.0f}, {34, 0.0f}, {3, 0.0f}}}},
    {"StereoMultiBand", {{{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {36, 0.0f}, {34, 0.0f}, {3, 0.0f}}}},
    {"LinkedSingleBand", {{{0, 1.0f}, {1, 0.0f}, {2, 1.0f}, {36, 0.0f}, {34, 0.0f}, {3, 1.0f}}}},
    {"LinkedMultiBandBrickWall", {{{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {36, 0.0f}, {34, 1.0f}, {3, 1.0f}}}},
};

// Pebblemill: Process 0, Stereo-Mono 2, Link 3; one band, no oversampling.
inline constexpr KernelPath kPebblemillPaths[] = {
    {"PassThrough", {{{0, 0.0f}}}},
    {"Mono", {{{0, 1.0f}, {2, 0.0f}, {3, 0.0f}}}},
    {"StereoUnlinked", {{{0, 1.0f}, {2, 1.0f}, {3, 0.0f}}}},
    {"StereoLinked", {{{0, 1.0f}, {2, 1.0f}, {3, 1.0f}}}},
};

// clang-format on

inline const RealtimeProduct kRealtimeProducts[] = {
    {"Ambermill2",
     [](vst::HostCallback host) -> std::unique_ptr<CPresetSystemEffect> {
         return std::make_unique<AmbermillStateProbe>(host);
     },
     60, kAmbermill2Paths,
     [](CPresetSystemEffect& effect) { static_cast<Ambermill&>(effect).setEditorOpen(true); },
     [](CPresetSystemEffect& effect) {
         return static_cast<AmbermillStateProbe&>(effect).countSubnormalState();
     }},
    {"Ambermill",
     [](vst::HostCallback host) -> std::unique_ptr<CPresetSystemEffect> {
         return std::make_unique<AmbermillStateProbe>(host, firstEdition());
     },
     70, kAmbermillFirstEditionPaths,
     [](CPresetSystemEffect& effect) { static_cast<Ambermill&>(effect).setEditorOpen(true); },
     [](CPresetSystemEffect& effect) {
         return static_cast<AmbermillStateProbe&>(effect).countSubnormalState();
     }},
    {"Pebblemill",
     [](vst::HostCallback host) -> std::unique_ptr<CPresetSystemEffect> {
         return std::make_unique<PebblemillStateProbe>(host);
     },
     30, kPebblemillPaths,
     [](CPresetSystemEffect& effect) { static_cast<Pebblemill&>(effect).setEditorOpen(true); },
     [](CPresetSystemEffect& effect) {
         return static_cast<PebblemillStateProbe&>(effect).countSubnormalState();
     },
     [](CPresetSystemEffect& effect) {
         vst::VstSpeakerArrangement input{};
         vst::VstSpeakerArrangement output{};
         input.numChannels = 1;
         output.numChannels = 2;
         static_cast<Pebblemill&>(effect).setSpeakerArrangement(&input, &output);
     }},
};

// One (product, kernel path) pair, the parameter of the table-driven tests.
struct ProductPath {
    const RealtimeProduct* product;
    const KernelPath* path;
};

inline std::string nameOf(const ProductPath& productPath)
{
    return std::string(productPath.product->name) + "_" + productPath.path->name;
}

inline void applyPath(CPresetSystemEffect& effect, const KernelPath& path)
{
    for (const ParameterSetting& setting : path.settings) {
        if (setting.index >= 0)
            effect.setParameter(setting.index, setting.value);
    }
}

}  // namespace qel::test
