// A small product on the preset system for tests of images, files and
// stored state: the three real products' sizes and IDs, a factory bank of
// distinct values, and an "engine" that records what selectPreset applies.
// Header only, so the fuzz target can compile it straight from source.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "presets/HeadlessPresetEditor.h"
#include "presets/CPresetSystemEffect.h"

namespace qel::test {

constexpr int32_t fourCharacterCode(char a, char b, char c, char d)
{
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

struct ProductShape {
    const char* name;
    int32_t presetCount;
    int32_t parameterCount;
    int32_t uniqueId;
    const char* subKey;
    std::size_t presetImageSize;  // as the file format fixes them
    std::size_t bankImageSize;
};

inline constexpr ProductShape kAmbermill2{"Ambermill2",  30,  42,  fourCharacterCode('Q', 'l', 'A', '2'),
                                          "Ambermill20", 197, 5765};
inline constexpr ProductShape kAmbermill{"Ambermill",   30,  48,  fourCharacterCode('Q', 'l', 'A', '1'),
                                         "Ambermill10", 221, 6485};
inline constexpr ProductShape kPebblemill{"Pebblemill",   13,  22,  fourCharacterCode('Q', 'l', 'B', '1'),
                                          "Pebblemill10", 117, 1461};

// A name of exactly 24 characters fills the field without a terminator.
inline constexpr const char* kFullLengthName = "TwentyFourCharacterName!";

// The factory value of parameter index in preset: distinct, inside 0..1.
inline double factoryValue(int32_t preset, int32_t index)
{
    return static_cast<double>((preset * 7 + index * 13) % 97 + 1) / 100.0;
}

// Factory tables that outlive every instance, one set per shape.
inline const PresetSystemProduct& presetSystemFor(const ProductShape& shape)
{
    struct Tables {
        std::vector<std::string> names;
        std::vector<std::vector<double>> values;
        std::vector<FactoryPresetRow> rows;
        std::vector<int32_t> globals{0};
        PresetSystemProduct product{};
    };
    static std::map<int32_t, std::unique_ptr<Tables>> byId;
    std::unique_ptr<Tables>& tables = byId[shape.uniqueId];
    if (!tables) {
        tables = std::make_unique<Tables>();
        for (int32_t preset = 0; preset < shape.presetCount; ++preset) {
            tables->names.push_back(preset == 0   ? std::string("Default")
                                    : preset == 2 ? std::string(kFullLengthName)
                                                  : "Factory " + std::to_string(preset + 1));
            std::vector<double> row;
            for (int32_t index = 0; index < shape.parameterCount; ++index)
                row.push_back(factoryValue(preset, index));
            tables->values.push_back(std::move(row));
        }
        for (int32_t preset = 0; preset < shape.presetCount; ++preset)
            tables->rows.push_back({tables->names[preset].c_str(), tables->values[preset].data()});
        tables->product = {shape.presetCount, shape.parameterCount, tables->globals, tables->rows};
    }
    return tables->product;
}

// Editor is HeadlessPresetEditor or a class derived from it with the same
// constructor arguments.
template <typename Editor = HeadlessPresetEditor> class TestPresetProduct : public CPresetSystemEffect {
public:
    explicit TestPresetProduct(const ProductShape& productShape, bool withEditor = true)
        : CPresetSystemEffect(nullptr, presetSystemFor(productShape)), shape(productShape),
          engine(static_cast<std::size_t>(productShape.parameterCount), -1.0f)
    {
        setUniqueID(shape.uniqueId);
        // As every product does: editor, stored defaults, then preset 0.
        // The editor registers itself as editor and as notification target.
        if (withEditor)
            new Editor(this, shape.subKey);
        loadStoredDefaults();
        selectPreset(0);
    }

    void setParameter(int32_t index, float value) override
    {
        if (index < 0 || index >= shape.parameterCount)
            return;
        engine[static_cast<std::size_t>(index)] = value;
        ++parameterCalls;
        writeThrough(index, value);
    }

    float getParameter(int32_t index) override
    {
        return index >= 0 && index < shape.parameterCount ? engine[static_cast<std::size_t>(index)] : 0.0f;
    }

    Editor* presetEditor() { return static_cast<Editor*>(getEditor()); }
    // The headless pieces the editor composes.
    PresetPersistence& persistence() { return presetEditor()->presetPersistence(); }
    PresetImages& images() { return persistence().images(); }
    StoredPresets& stored() { return persistence().stored(); }
    PresetFileDialogs& files() { return persistence().files(); }

    const ProductShape shape;
    std::vector<float> engine;  // what the last selection applied
    int parameterCalls = 0;
};

}  // namespace qel::test
