// Shared by the preset file tests: a private XDG_CONFIG_HOME and a folder
// for files, both removed afterwards, and a file chooser that answers with
// the paths a test gives it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "presets/FileChooser.h"
#include "presets_files/TestPresetProduct.h"

namespace qel::test {

namespace fs = std::filesystem;

using Bytes = std::vector<unsigned char>;

// Answers dialogs with paths a test gives it. A dialog stays open (polls
// waiting) until the test has queued an answer for it.
class ScriptedFileChooser : public FileChooser {
public:
    // The open dialog (or the next one) answers path; std::nullopt cancels it.
    void answer(std::optional<std::string> path) { answers.push_back(std::move(path)); }

    bool begin(const Request& request) override
    {
        if (unavailable || open)
            return false;
        requests.push_back(request);
        open = true;
        return true;
    }

    Answer poll(std::string& path) override
    {
        ++polls;
        if (!open || answers.empty())
            return Answer::waiting;
        open = false;
        std::optional<std::string> next = std::move(answers.front());
        answers.pop_front();
        if (!next)
            return Answer::cancelled;
        path = *next;
        return Answer::chosen;
    }

    void abandon() override
    {
        open = false;
        ++abandoned;
    }

    std::deque<std::optional<std::string>> answers;
    std::vector<Request> requests;
    bool unavailable = false;  // no dialog can be shown
    bool open = false;
    int polls = 0;
    int abandoned = 0;
};

using Product = TestPresetProduct<>;

class PresetTestFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* saved = std::getenv("XDG_CONFIG_HOME"))
            savedConfigHome = saved;
        std::string pattern = (fs::temp_directory_path() / "qel-presetfiles-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        configHome = root / "config";
        files = root / "files";
        fs::create_directories(files);
        ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    }

    void TearDown() override
    {
        if (savedConfigHome)
            ::setenv("XDG_CONFIG_HOME", savedConfigHome->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        fs::permissions(root, fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }

    fs::path valuePath(const ProductShape& shape, const char* valueName) const
    {
        return configHome / "Qel-sonics" / shape.subKey / valueName;
    }

    static Bytes bankBytes(CPresetSystemEffect& effect)
    {
        return Bytes(effect.bank(), effect.bank() + effect.bankSize());
    }

    static Bytes presetRecord(CPresetSystemEffect& effect, int32_t preset)
    {
        const unsigned char* start = effect.bank() + static_cast<std::size_t>(preset) * effect.recordSize();
        return Bytes(start, start + effect.recordSize());
    }

    static std::string presetName(CPresetSystemEffect& effect, int32_t preset)
    {
        char name[CPresetSystemEffect::kNameLength + 1] = {};
        effect.getProgramNameIndexed(0, preset, name);
        return name;
    }

    static Bytes readFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void writeFile(const fs::path& path, const Bytes& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static Bytes presetImage(Product& product)
    {
        Bytes image(product.images().presetImageSize());
        EXPECT_TRUE(product.images().presetToImage(image.data(), image.size()));
        return image;
    }

    static Bytes bankImage(Product& product)
    {
        Bytes image(product.images().bankImageSize());
        EXPECT_TRUE(product.images().bankToImage(image.data(), image.size()));
        return image;
    }

    // Sets a preset parameter as the user would: engine and current preset.
    static void edit(Product& product, int32_t index, float value) { product.setParameter(index, value); }

    std::optional<std::string> savedConfigHome;
    fs::path root, configHome, files;
};

// Reverses every 32-bit word of a record (values only, never the name).
inline void reverseRecordValues(unsigned char* record, int32_t parameterCount)
{
    for (int32_t index = 0; index < parameterCount; ++index) {
        unsigned char* word = record + 24 + 4 * index;
        std::swap(word[0], word[3]);
        std::swap(word[1], word[2]);
    }
}

// What the bank makes of a record's values: not-a-number and infinities 0,
// everything else held inside 0..1.
inline void normaliseRecordValues(unsigned char* record, int32_t parameterCount)
{
    for (int32_t index = 0; index < parameterCount; ++index) {
        unsigned char* word = record + 24 + 4 * index;
        float value;
        std::memcpy(&value, word, 4);
        value = std::isfinite(value) && value > 0.0f ? std::min(value, 1.0f) : 0.0f;
        std::memcpy(word, &value, 4);
    }
}

// The same image as written on a machine of the other byte order.
inline Bytes foreignOrder(Bytes image, int32_t parameterCount, int32_t recordCount)
{
    std::swap(image[0], image[3]);
    std::swap(image[1], image[2]);
    const std::size_t recordSize = 24 + 4 * static_cast<std::size_t>(parameterCount);
    for (int32_t record = 0; record < recordCount; ++record)
        reverseRecordValues(image.data() + 5 + record * recordSize, parameterCount);
    return image;
}

}  // namespace qel::test
