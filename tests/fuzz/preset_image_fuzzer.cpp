// Feeds arbitrary bytes to everything that reads preset-system data from
// outside the plug-in: preset and bank images (files, stored defaults and
// memories) and the host's chunk. Every input must be refused or loaded
// without reading or writing out of bounds, and a loaded bank must survive
// its own image unchanged.
//
// The first input byte picks the product sizes (three shapes), the reader
// and the user's "endian-reversed" choice; some readers get the header
// forced to this product's ID so the fuzzer reaches the record copying.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/PrivateConfigHome.h"
#include "host/VstAbi.h"
#include "presets/PresetImage.h"
#include "presets_files/TestPresetProduct.h"

namespace {

using qel::PresetImage;
using Product = qel::test::TestPresetProduct<>;

Product& productFor(unsigned shapeIndex)
{
    // Built once and kept: destroying them would write folder state.
    static Product* products[3] = {new Product(qel::test::kAmbermill2), new Product(qel::test::kAmbermill),
                                   new Product(qel::test::kPebblemill)};
    return *products[shapeIndex % 3];
}

void placeId(std::vector<unsigned char>& bytes, std::size_t offset, int32_t id, bool foreign)
{
    uint32_t word = static_cast<uint32_t>(id);
    if (foreign)
        word = PresetImage::reversedWord(word);
    std::memcpy(bytes.data() + offset, &word, sizeof word);
}

std::vector<unsigned char> sized(const uint8_t* data, std::size_t size, std::size_t length)
{
    std::vector<unsigned char> bytes(length, 0);
    std::memcpy(bytes.data(), data, size < length ? size : length);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qel::test::usePrivateConfigHome("qel-fuzz-config-");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const unsigned selector = data[0];
    const bool reversed = (selector & 0x80u) != 0;
    const bool foreignHeader = (selector & 0x40u) != 0;
    ++data;
    --size;

    Product& product = productFor(selector % 3);
    qel::PresetImages& images = product.images();
    // Every input starts from the same state.
    product.fillFactoryPresets();
    product.selectPreset(0);

    // Exact-size copies, so the sanitizer sees any read past the input.
    std::vector<unsigned char> input(data, data + size);
    const int32_t id = product.uniqueId();
    switch ((selector / 3) % 7) {
    case 0:
        images.presetFromImage(input.data(), input.size(), reversed);
        break;
    case 1:
        images.bankFromImage(input.data(), input.size(), reversed);
        break;
    case 2:
        product.dispatcher(qel::vst::effSetChunk, 0, static_cast<intptr_t>(input.size()), input.data(), 0.0f);
        break;
    case 3: {
        std::vector<unsigned char> chunk = sized(data, size, static_cast<std::size_t>(product.chunkSize()));
        placeId(chunk, 4, id, foreignHeader);
        product.dispatcher(qel::vst::effSetChunk, 0, static_cast<intptr_t>(chunk.size()), chunk.data(), 0.0f);
        break;
    }
    case 4: {
        std::vector<unsigned char> image = sized(data, size, images.presetImageSize());
        placeId(image, 0, id, foreignHeader);
        image[4] = PresetImage::kPresetMarker;
        images.presetFromImage(image.data(), image.size(), reversed);
        break;
    }
    case 5: {
        std::vector<unsigned char> image = sized(data, size, images.bankImageSize());
        placeId(image, 0, id, foreignHeader);
        image[4] = PresetImage::kBankMarker;
        images.bankFromImage(image.data(), image.size(), reversed);
        break;
    }
    default: {
        // A host renaming the program with an unterminated name.
        std::vector<char> name(input.begin(), input.end());
        name.push_back('\0');
        product.dispatcher(qel::vst::effSetProgramName, 0, 0, name.data(), 0.0f);
        break;
    }
    }

    // Whatever was loaded reads back out through every path.
    char name[qel::CPresetSystemEffect::kNameLength + 1];
    for (int32_t preset = 0; preset < product.presetCount(); ++preset)
        product.getProgramNameIndexed(0, preset, name);
    void* chunk = nullptr;
    if (product.dispatcher(qel::vst::effGetChunk, 0, 0, &chunk, 0.0f) != product.chunkSize())
        std::abort();

    // A bank is its own image: writing and reading it back changes nothing.
    const std::vector<unsigned char> before(product.bank(), product.bank() + product.bankSize());
    std::vector<unsigned char> image(images.bankImageSize());
    if (!images.bankToImage(image.data(), image.size()) ||
        !images.bankFromImage(image.data(), image.size(), false) ||
        std::memcmp(before.data(), product.bank(), before.size()) != 0)
        std::abort();
    return 0;
}
