#include "presets/CPresetSystemEffect.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "presets/BankChunkHeader.h"
#include "presets/BankWords.h"
#include "presets/NormalisedValue.h"
#include "presets/PresetName.h"

namespace qel {

namespace {

uint32_t reversedWord(uint32_t word)
{
    return ((word & 0x000000ffu) << 24) | ((word & 0x0000ff00u) << 8) | ((word & 0x00ff0000u) >> 8) |
           ((word & 0xff000000u) >> 24);
}

uint32_t readWord(const unsigned char* bytes)
{
    uint32_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

void writeWord(unsigned char* bytes, uint32_t word) { std::memcpy(bytes, &word, sizeof(word)); }

// A product whose bank could not be addressed with 32-bit sizes gets no
// buffers at all, exactly as if the allocations had failed.
bool sizesAreUsable(const PresetSystemProduct& product)
{
    if (product.presetCount < 1 || product.parameterCount < 0)
        return false;
    int64_t recordBytes = CPresetSystemEffect::kNameLength + 4 * int64_t{product.parameterCount};
    int64_t chunkBytes = CPresetSystemEffect::kChunkHeaderSize + product.presetCount * recordBytes;
    return chunkBytes <= std::numeric_limits<int32_t>::max();
}

constexpr int32_t kFormatOffset = BankChunkHeader::kFormatOffset;
constexpr int32_t kPluginIdOffset = BankChunkHeader::kPluginIdOffset;
constexpr int32_t kPresetCountOffset = BankChunkHeader::kPresetCountOffset;
constexpr int32_t kCurrentPresetOffset = BankChunkHeader::kCurrentPresetOffset;

}  // namespace

CPresetSystemEffect::CPresetSystemEffect(vst::HostCallback callback, const PresetSystemProduct& productSizes)
    : AudioEffectX(callback, 1, productSizes.parameterCount), presetProduct(productSizes)
{
    // The host saves and restores the plug-in only through the chunk.
    programsAreChunks(true);
    const bool usable = sizesAreUsable(presetProduct);
    if (usable)
        chunkBuffer = new (std::nothrow) unsigned char[static_cast<std::size_t>(chunkSize())]();
    currentProgram = 0;
    currentPreset.store(0, std::memory_order_relaxed);
    // Allocated as words: the value words are accessed whole (BankWords.h).
    if (usable) {
        uint32_t* words = new (std::nothrow) uint32_t[static_cast<std::size_t>(bankSize()) / 4]();
        bankMemory = reinterpret_cast<unsigned char*>(words);
    }
    if (bankMemory != nullptr)
        fillFactoryPresets();
}

CPresetSystemEffect::~CPresetSystemEffect()
{
    delete[] reinterpret_cast<uint32_t*>(bankMemory);
    bankMemory = nullptr;
    delete[] chunkBuffer;
    chunkBuffer = nullptr;
}

unsigned char* CPresetSystemEffect::presetRecord(int32_t preset) const
{
    if (bankMemory == nullptr || preset < 0 || preset >= presetProduct.presetCount)
        return nullptr;
    return bankMemory + static_cast<std::size_t>(preset) * static_cast<std::size_t>(recordSize());
}

bool CPresetSystemEffect::isGlobalParameter(int32_t index) const
{
    return std::find(presetProduct.globalParameters.begin(), presetProduct.globalParameters.end(), index) !=
           presetProduct.globalParameters.end();
}

void CPresetSystemEffect::storePresetName(int32_t preset, const char* name)
{
    unsigned char* record = presetRecord(preset);
    if (record == nullptr || name == nullptr)
        return;
    unsigned char field[kNameLength] = {};
    std::memcpy(field, name, keptNameLength(name, kNameLength));
    storeBankName(record, field, kNameLength);
}

float CPresetSystemEffect::presetValue(int32_t preset, int32_t index) const
{
    const unsigned char* record = presetRecord(preset);
    if (record == nullptr || index < 0 || index >= presetProduct.parameterCount)
        return 0.0f;
    const uint32_t word = loadBankWord(record + kNameLength + 4 * index);
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

void CPresetSystemEffect::setPresetValue(int32_t preset, int32_t index, float value)
{
    unsigned char* record = presetRecord(preset);
    if (record == nullptr || index < 0 || index >= presetProduct.parameterCount)
        return;
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    storeBankWord(record + kNameLength + 4 * index, word);
}

void CPresetSystemEffect::setParameter(int32_t index, float value)
{
    setPresetValue(currentPreset.load(std::memory_order_relaxed), index, value);
}

float CPresetSystemEffect::getParameter(int32_t) { return -1.0f; }

void CPresetSystemEffect::writeThrough(int32_t index, float value)
{
    if (!recalling.load(std::memory_order_relaxed)) {
        CPresetSystemEffect::setParameter(index, value);
        // Global settings belong to the session, not to a preset: every
        // preset carries them so selecting another one leaves them alone.
        if (isGlobalParameter(index)) {
            for (int32_t preset = 0; preset < presetProduct.presetCount; ++preset)
                setPresetValue(preset, index, value);
        }
    }
    if (editorNotifications != nullptr)
        editorNotifications->parameterChanged(index, value);
}

void CPresetSystemEffect::setProgramName(char* name)
{
    if (name == nullptr || bankMemory == nullptr)
        return;
    // The host's string need not be terminated within the field, and a host
    // that cut a longer name to the field may have split its last character.
    char field[kNameLength + 1] = {};
    std::memcpy(field, name, strnlen(name, kNameLength));
    field[shownNameLength(field, kNameLength)] = '\0';
    currentProgram = 0;
    storePresetName(currentPreset.load(std::memory_order_relaxed), field);
    if (editorNotifications != nullptr)
        editorNotifications->presetNameChanged();
}

void CPresetSystemEffect::getProgramName(char* name)
{
    if (name == nullptr)
        return;
    const unsigned char* record = presetRecord(currentPreset.load(std::memory_order_relaxed));
    if (record == nullptr) {
        name[0] = '\0';
        return;
    }
    loadBankName(record, reinterpret_cast<unsigned char*>(name), kNameLength);
    name[kNameLength] = '\0';
}

bool CPresetSystemEffect::getProgramNameIndexed(int32_t, int32_t index, char* text)
{
    const unsigned char* record = presetRecord(index);
    if (record == nullptr || text == nullptr)
        return false;
    loadBankName(record, reinterpret_cast<unsigned char*>(text), kNameLength);
    text[kNameLength] = '\0';
    return true;
}

int32_t CPresetSystemEffect::getChunk(void** data, bool)
{
    // The whole bank travels even when the host asks for one program: the
    // plug-in shows the host a single program.
    if (chunkBuffer == nullptr || bankMemory == nullptr || data == nullptr)
        return 0;
    std::memset(chunkBuffer, 0, static_cast<std::size_t>(chunkSize()));
    writeWord(chunkBuffer + kFormatOffset, static_cast<uint32_t>(kChunkFormat));
    writeWord(chunkBuffer + kPluginIdOffset, static_cast<uint32_t>(uniqueId()));
    writeWord(chunkBuffer + kPresetCountOffset, static_cast<uint32_t>(presetProduct.presetCount));
    writeWord(chunkBuffer + kCurrentPresetOffset,
              static_cast<uint32_t>(currentPreset.load(std::memory_order_relaxed)));
    copyRecordsFromBank(chunkBuffer + kChunkHeaderSize, bankMemory, presetProduct.presetCount, kNameLength,
                        presetProduct.parameterCount);
    *data = chunkBuffer;
    return chunkSize();
}

int32_t CPresetSystemEffect::setChunk(void* data, int32_t byteSize, bool)
{
    if (chunkBuffer == nullptr || bankMemory == nullptr || data == nullptr || byteSize != chunkSize())
        return -1;
    // Read straight from the host's bytes: every check comes before the bank
    // changes, and the buffer last handed out by getChunk (which the host may
    // be passing back, or may still hold) is never touched.
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const uint32_t ownId = static_cast<uint32_t>(uniqueId());
    const uint32_t storedId = readWord(bytes + kPluginIdOffset);
    bool reversed;
    if (storedId == ownId)
        reversed = false;
    else if (storedId == reversedWord(ownId))
        reversed = true;  // written on a machine of the other byte order
    else
        return -1;
    auto word = [bytes, reversed](int32_t offset) {
        uint32_t value = readWord(bytes + offset);
        return reversed ? reversedWord(value) : value;
    };
    if (word(kFormatOffset) != static_cast<uint32_t>(kChunkFormat))
        return 0;
    if (static_cast<int32_t>(word(kPresetCountOffset)) != presetProduct.presetCount)
        return -1;
    const int32_t storedCurrent = static_cast<int32_t>(word(kCurrentPresetOffset));

    for (int32_t preset = 0; preset < presetProduct.presetCount; ++preset) {
        const int32_t recordOffset = kChunkHeaderSize + preset * recordSize();
        unsigned char* record = presetRecord(preset);
        storeBankName(record, bytes + recordOffset, kNameLength);
        for (int32_t index = 0; index < presetProduct.parameterCount; ++index) {
            const int32_t valueOffset = kNameLength + 4 * index;
            storeBankWord(record + valueOffset, normalisedValueWord(word(recordOffset + valueOffset)));
        }
    }

    // A current index the bank does not have keeps the current index; its
    // preset is applied from the new bank all the same, so that the engine,
    // getParameter and the next saved chunk agree on what is heard.
    if (storedCurrent >= 0 && storedCurrent < presetProduct.presetCount)
        selectPreset(storedCurrent);
    else
        selectPreset(currentPreset.load(std::memory_order_relaxed));
    // The current preset's name may have changed with the bank.
    if (editorNotifications != nullptr)
        editorNotifications->presetNameChanged();
    return 0;
}

int32_t CPresetSystemEffect::currentPresetIndex() { return currentPreset.load(std::memory_order_relaxed); }

int32_t CPresetSystemEffect::selectPreset(int32_t index)
{
    // An index outside the bank would make every write-through land in
    // foreign memory.
    if (presetRecord(index) == nullptr)
        return 0;
    const bool wasRecalling = recalling.exchange(true, std::memory_order_relaxed);
    currentProgram = 0;
    currentPreset.store(index, std::memory_order_relaxed);
    // The product's own setParameter, so the engine and the editor follow;
    // recalling keeps these calls from writing back into the bank.
    for (int32_t parameter = 0; parameter < presetProduct.parameterCount; ++parameter)
        setParameter(parameter, presetValue(index, parameter));
    const intptr_t answer = updateDisplay();
    recalling.store(wasRecalling, std::memory_order_relaxed);
    return static_cast<int32_t>(answer);
}

int32_t CPresetSystemEffect::renameCurrentPreset(const char* name)
{
    currentProgram = 0;
    if (name != nullptr)
        storePresetName(currentPreset.load(std::memory_order_relaxed), name);
    return static_cast<int32_t>(updateDisplay());
}

int32_t CPresetSystemEffect::uniqueId() { return effectRecord.uniqueID; }

void CPresetSystemEffect::loadStoredDefaults()
{
    if (editorNotifications != nullptr)
        editorNotifications->loadStoredDefaults();
}

void CPresetSystemEffect::fillFactoryPresets()
{
    const auto rows = presetProduct.factoryPresets;
    for (int32_t preset = 0; preset < presetProduct.presetCount; ++preset) {
        if (static_cast<std::size_t>(preset) >= rows.size())
            break;
        const FactoryPresetRow& row = rows[static_cast<std::size_t>(preset)];
        // storePresetName keeps at most the first 24 characters.
        storePresetName(preset, row.name);
        if (row.values == nullptr)
            continue;
        for (int32_t index = 0; index < presetProduct.parameterCount; ++index)
            setPresetValue(preset, index, static_cast<float>(row.values[index]));
    }
}

}  // namespace qel
