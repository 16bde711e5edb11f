// The bank's parameter values are 32-bit words that automation writes
// through into the current preset on the host's audio thread, while the
// user-interface thread reads or replaces the bank (selecting a preset,
// saving a file, restoring a chunk). Each value word is therefore loaded and
// stored whole as a relaxed atomic: never torn, never a data race, and as
// cheap as a plain move on x86. The bank is allocated as words and every
// record is 24 + 4·P bytes long, so every value word is 4-byte aligned.
// The name fields are moved as whole words too: an open editor's loop
// thread renames, loads and restores presets while the host's own thread
// asks for names and chunks, so a name is never read while half of it is a
// plain byte store. A reader may see an old and a new word side by side,
// never undefined behaviour; every name field is 24 bytes, six words.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

namespace qel {

inline uint32_t loadBankWord(const unsigned char* word) noexcept
{
    return std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(const_cast<unsigned char*>(word)))
        .load(std::memory_order_relaxed);
}

inline void storeBankWord(unsigned char* word, uint32_t value) noexcept
{
    std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(word)).store(value, std::memory_order_relaxed);
}

// The name field's bytes in memory order, loaded or stored a word at a time.
inline void loadBankName(const unsigned char* field, unsigned char* to, int32_t nameLength) noexcept
{
    for (int32_t offset = 0; offset + 4 <= nameLength; offset += 4) {
        const uint32_t word = loadBankWord(field + offset);
        std::memcpy(to + offset, &word, sizeof word);
    }
}

inline void storeBankName(unsigned char* field, const unsigned char* from, int32_t nameLength) noexcept
{
    for (int32_t offset = 0; offset + 4 <= nameLength; offset += 4) {
        uint32_t word;
        std::memcpy(&word, from + offset, sizeof word);
        storeBankWord(field + offset, word);
    }
}

// Copies records out of the bank into any byte buffer (a chunk, an image):
// the name as bytes, the values word by word.
inline void copyRecordsFromBank(unsigned char* to, const unsigned char* bankRecords, int32_t records,
                                int32_t nameLength, int32_t parameterCount) noexcept
{
    const std::size_t recordSize =
        static_cast<std::size_t>(nameLength) + 4 * static_cast<std::size_t>(parameterCount);
    for (int32_t record = 0; record < records; ++record) {
        const unsigned char* from = bankRecords + static_cast<std::size_t>(record) * recordSize;
        unsigned char* into = to + static_cast<std::size_t>(record) * recordSize;
        loadBankName(from, into, nameLength);
        for (int32_t index = 0; index < parameterCount; ++index) {
            const std::size_t offset =
                static_cast<std::size_t>(nameLength) + 4 * static_cast<std::size_t>(index);
            const uint32_t word = loadBankWord(from + offset);
            std::memcpy(into + offset, &word, sizeof word);
        }
    }
}

}  // namespace qel
