// Hostile chunks for the three products, each built from its own sources
// and driven through its dispatcher as a host drives it. Most inputs start
// from the plug-in's own chunk and damage it (header words, values, byte
// order, size), so they reach every step of the check; the rest are taken
// as they come. After every input:
//   - the chunk was taken whole (the bank holds its records, values made
//     normalised, and the current preset is the chunk's, or the old one when
//     the chunk names a preset the bank does not have) or nothing changed,
//     with the answer that goes with each case;
//   - every parameter the host can read is finite and inside 0..1, and
//     equal to what a second instance answers once given only the chunk the
//     first now holds: the engine plays what the bank holds.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ambermill/FirstEdition.h"
#include "ambermill2/Ambermill.h"
#include "fuzz/PrivateConfigHome.h"
#include "host/PluginEntry.h"
#include "pebblemill/Pebblemill.h"
#include "presets/CPresetSystemEffect.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr uint32_t kFormat = 0x01000000;
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kNameLength = 24;
// Host parameter indices beyond the preset parameters: the settings, the
// combined channel mode and the spare indices above them.
constexpr int32_t kExtraIndices = 24;

intptr_t stubHost(qel::vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == qel::vst::audioMasterVersion ? 2400 : 0;
}

struct Product {
    qel::vst::AEffect* effect;
    qel::CPresetSystemEffect* presets;
};

Product make(unsigned which)
{
    qel::AudioEffect* made = nullptr;
    switch (which % 3) {
    case 0:
        made = qel::createEffectFor<qel::Ambermill>(stubHost);
        break;
    case 1:
        made = qel::createEffectFor<qel::Ambermill>(stubHost, qel::firstEdition());
        break;
    default:
        made = qel::createEffectFor<qel::Pebblemill>(stubHost);
        break;
    }
    if (made == nullptr)
        std::abort();
    return {made->getAeffect(), static_cast<qel::CPresetSystemEffect*>(made)};
}

// Built once and kept: destroying them would write their settings.
Product& productFor(unsigned which)
{
    static Product products[3] = {make(0), make(1), make(2)};
    return products[which % 3];
}

// A second instance of the same product, given only the chunks that were taken.
Product& mirrorFor(unsigned which)
{
    static Product mirrors[3] = {make(0), make(1), make(2)};
    return mirrors[which % 3];
}

uint32_t wordAt(const Bytes& bytes, std::size_t offset)
{
    uint32_t word;
    std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

void putWord(Bytes& bytes, std::size_t offset, uint32_t word)
{
    std::memcpy(bytes.data() + offset, &word, 4);
}

uint32_t reversed(uint32_t word) { return __builtin_bswap32(word); }

Bytes chunkOf(const Product& product)
{
    void* data = nullptr;
    const intptr_t size =
        product.effect->dispatcher(product.effect, qel::vst::effGetChunk, 0, 0, &data, 0.0f);
    if (size <= 0 || data == nullptr)
        std::abort();
    const auto* bytes = static_cast<const unsigned char*>(data);
    return Bytes(bytes, bytes + size);
}

float normalised(uint32_t word)
{
    float value;
    std::memcpy(&value, &word, 4);
    if (!std::isfinite(value) || value <= 0.0f)
        return 0.0f;
    return value < 1.0f ? value : 1.0f;
}

// Every 32-bit word of a chunk in the other byte order, names as they are.
void reverseChunk(Bytes& chunk, int32_t presets, int32_t parameters)
{
    for (std::size_t offset = 0; offset < kHeaderSize; offset += 4)
        putWord(chunk, offset, reversed(wordAt(chunk, offset)));
    const std::size_t recordSize = kNameLength + 4 * static_cast<std::size_t>(parameters);
    for (int32_t preset = 0; preset < presets; ++preset)
        for (int32_t index = 0; index < parameters; ++index) {
            const std::size_t offset =
                kHeaderSize + static_cast<std::size_t>(preset) * recordSize + kNameLength + 4 * index;
            putWord(chunk, offset, reversed(wordAt(chunk, offset)));
        }
}

// What the plug-in must answer for given and what its next chunk must be.
intptr_t expectedOutcome(const Bytes& given, const Bytes& before, int32_t uniqueId, int32_t presets,
                         int32_t parameters, Bytes& after)
{
    after = before;
    if (given.size() != before.size())
        return -1;
    const uint32_t id = wordAt(given, 4);
    bool foreign;
    if (id == static_cast<uint32_t>(uniqueId))
        foreign = false;
    else if (id == reversed(static_cast<uint32_t>(uniqueId)))
        foreign = true;
    else
        return -1;
    auto word = [&](std::size_t offset) {
        const uint32_t stored = wordAt(given, offset);
        return foreign ? reversed(stored) : stored;
    };
    if (word(0) != kFormat)
        return 0;
    if (static_cast<int32_t>(word(8)) != presets)
        return -1;
    const int32_t storedCurrent = static_cast<int32_t>(word(12));
    if (storedCurrent >= 0 && storedCurrent < presets)
        putWord(after, 12, static_cast<uint32_t>(storedCurrent));
    const std::size_t recordSize = kNameLength + 4 * static_cast<std::size_t>(parameters);
    for (int32_t preset = 0; preset < presets; ++preset) {
        const std::size_t record = kHeaderSize + static_cast<std::size_t>(preset) * recordSize;
        std::memcpy(after.data() + record, given.data() + record, kNameLength);
        for (int32_t index = 0; index < parameters; ++index) {
            const std::size_t offset = record + kNameLength + 4 * static_cast<std::size_t>(index);
            const float value = normalised(word(offset));
            std::memcpy(after.data() + offset, &value, 4);
        }
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qel::test::usePrivateConfigHome("qel-chunk-fuzz-config-");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const unsigned selector = data[0];
    ++data;
    --size;
    const Product& product = productFor(selector);
    const int32_t presets = product.presets->presetCount();
    const int32_t parameters = product.presets->parameterCount();
    const Bytes before = chunkOf(product);

    Bytes given;
    if ((selector & 0x80u) != 0) {
        given.assign(data, data + size);  // as it comes
    } else {
        // The plug-in's own chunk, perhaps in the other byte order, with
        // 32-bit words overwritten: each patch is a 2-byte word index and a
        // 4-byte word, and a 1 in the patch's low index bit makes the word a
        // value from a small table of hostile floats instead.
        given = before;
        if ((selector & 0x40u) != 0)
            reverseChunk(given, presets, parameters);
        static const float hostile[] = {NAN, -NAN, INFINITY, -INFINITY, 1.6e22f, -1.0f, 1.0000001f, 2.0f};
        const std::size_t words = given.size() / 4;
        for (std::size_t at = 0; at + 6 <= size; at += 6) {
            uint16_t index;
            std::memcpy(&index, data + at, 2);
            uint32_t word;
            std::memcpy(&word, data + at + 2, 4);
            if ((index & 1u) != 0) {
                const float value = hostile[word % (sizeof hostile / sizeof hostile[0])];
                std::memcpy(&word, &value, 4);
            }
            putWord(given, 4 * ((index >> 1) % words), word);
        }
        // One byte short or long now and then.
        if ((selector & 0x30u) == 0x10u)
            given.pop_back();
        else if ((selector & 0x30u) == 0x20u)
            given.push_back(0);
    }

    Bytes expected;
    const intptr_t expectedAnswer =
        expectedOutcome(given, before, product.effect->uniqueID, presets, parameters, expected);
    // An exact-size copy, so the sanitizer sees any read past the chunk.
    Bytes handed = given;
    const intptr_t answer = product.effect->dispatcher(product.effect, qel::vst::effSetChunk, 0,
                                                       static_cast<intptr_t>(handed.size()),
                                                       handed.empty() ? nullptr : handed.data(), 0.0f);
    if (answer != expectedAnswer)
        std::abort();
    const Bytes after = chunkOf(product);
    if (after != expected)
        std::abort();  // neither taken whole nor left unchanged

    // The engine plays what the bank holds: an instance given only the
    // resulting chunk answers every parameter exactly as this one does.
    const Product& mirror = mirrorFor(selector);
    Bytes copy = after;
    if (mirror.effect->dispatcher(mirror.effect, qel::vst::effSetChunk, 0, static_cast<intptr_t>(copy.size()),
                                  copy.data(), 0.0f) != 0)
        std::abort();
    for (int32_t index = -1; index < product.effect->numParams + kExtraIndices; ++index) {
        const float value = product.effect->getParameter(product.effect, index);
        if (!(value >= 0.0f && value <= 1.0f))
            std::abort();
        if (value != mirror.effect->getParameter(mirror.effect, index))
            std::abort();
    }
    return 0;
}
