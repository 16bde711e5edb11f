// The bank of named presets behind the plug-in's single host program. The
// host saves and restores the plug-in only through the chunk, which carries
// the whole bank and the current preset; every parameter change is written
// through into the current preset so the bank always holds what is heard.
//
// Threads: there is no lock. Parameter changes arrive on the audio thread
// (automation) as well as on the host's interface thread; chunk, program and
// preset requests arrive on the interface thread. Bank values are whole
// relaxed atomic words (BankWords.h), so readers never see a torn value.
// Automation that arrives while a preset is being applied can be lost: the
// recalling flag keeps the write-through out of the bank during the
// selection, so the engine may keep the automated value while the bank keeps
// the preset's. The next automation event or selection brings them together.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "host/AudioEffectX.h"
#include "presets/BankChunkHeader.h"
#include "presets/EditorNotifications.h"

namespace qel {

// One factory preset: its name and one normalised value per preset parameter.
struct FactoryPresetRow {
    const char* name;
    const double* values;
};

// What differs between the products' preset systems.
struct PresetSystemProduct {
    int32_t presetCount;                               // N
    int32_t parameterCount;                            // P, the parameters the host sees
    std::span<const int32_t> globalParameters;         // spread into every preset
    std::span<const FactoryPresetRow> factoryPresets;  // N rows
};

class CPresetSystemEffect : public AudioEffectX {
public:
    static constexpr int32_t kNameLength = 24;
    static_assert(kNameLength % 4 == 0, "name fields are moved as whole bank words");
    static constexpr int32_t kChunkHeaderSize = BankChunkHeader::kSize;
    static constexpr int32_t kChunkFormat = BankChunkHeader::kFormat;

    CPresetSystemEffect(vst::HostCallback hostCallback, const PresetSystemProduct& product);
    ~CPresetSystemEffect() override;

    // Stores value into the current preset's slot (0 <= index < P).
    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    int32_t getProgram() override { return 0; }
    void setProgram(int32_t) override {}
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
    int32_t getChunk(void** data, bool isPreset) override;
    // Takes the whole chunk or nothing. Values are made normalised values; a
    // stored current index outside the bank keeps the current index, whose
    // preset is then applied from the new bank.
    int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override;
    void resume() override {}

    virtual int32_t currentPresetIndex();
    // Applies preset index to the engine through the product's setParameter
    // and answers the host's reply to the display refresh. An index outside
    // 0..N-1 is refused with 0 and changes nothing.
    virtual int32_t selectPreset(int32_t index);
    virtual int32_t renameCurrentPreset(const char* name);
    virtual int32_t uniqueId();
    virtual void loadStoredDefaults();
    virtual void fillFactoryPresets();

    // The bank as the editor reads and writes it for images and files:
    // N records of recordSize() bytes; null when the bank could not be allocated.
    unsigned char* bank() { return bankMemory; }
    int32_t presetCount() const { return presetProduct.presetCount; }
    int32_t parameterCount() const { return presetProduct.parameterCount; }
    int32_t recordSize() const { return kNameLength + 4 * presetProduct.parameterCount; }
    int32_t bankSize() const { return presetProduct.presetCount * recordSize(); }
    int32_t chunkSize() const { return kChunkHeaderSize + bankSize(); }
    bool isRecalling() const { return recalling.load(std::memory_order_relaxed); }
    bool isGlobalParameter(int32_t index) const;

    // Stores name into preset's name field by the name rule: shorter names
    // are NUL-padded, 24 characters or more keep their first 24 unterminated.
    // A null name or a preset outside 0..N-1 changes nothing.
    void storePresetName(int32_t preset, const char* name);
    // Stored values; a preset or index out of range reads 0 and writes nothing.
    float presetValue(int32_t preset, int32_t index) const;
    void setPresetValue(int32_t preset, int32_t index, float value);

    void setEditorNotifications(EditorNotifications* notifications) { editorNotifications = notifications; }
    EditorNotifications* getEditorNotifications() const { return editorNotifications; }

protected:
    // The tail of every product's setParameter: unless a preset is being
    // recalled, store the value into the current preset and spread global
    // parameters into every preset; then tell the editor.
    void writeThrough(int32_t index, float value);

    EditorNotifications* editorNotifications = nullptr;

private:
    unsigned char* presetRecord(int32_t preset) const;

    const PresetSystemProduct presetProduct;
    unsigned char* bankMemory = nullptr;
    unsigned char* chunkBuffer = nullptr;
    // Read by setParameter, which may arrive on the audio thread while the
    // user-interface thread selects a preset.
    std::atomic<int32_t> currentPreset{0};
    std::atomic<bool> recalling{false};
};

}  // namespace qel
