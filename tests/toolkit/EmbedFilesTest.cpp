/*
 * Checks that generated byte arrays hold exactly the bytes of the files they were built from. Each
 * case pairs an array and its size with a path, and both sides become byte vectors that are
 * compared whole. The empty fixture must have size zero, and the font must be over 100000 bytes,
 * so an empty font array cannot pass by matching an empty read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EmbeddedFixtures.h"

namespace {

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file records a failure here but still returns an empty vector, so the comparison
    // below fails as well.
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> bytesOf(const unsigned char* data, std::size_t size)
{
    return {data, data + size};
}

}  // namespace

TEST(EmbedFiles, GeneratedArraysHoldEveryByteOfTheirFiles)
{
    struct Case {
        const unsigned char* data;
        std::size_t size;
        std::string path;
    };
    const Case cases[] = {
        {qel::test::fixtureBytes, qel::test::fixtureBytesSize, QEL_EMBED_FIXTURE_DIR "/bytes.bin"},
        {qel::test::fixtureEmpty, qel::test::fixtureEmptySize, QEL_EMBED_FIXTURE_DIR "/empty.bin"},
        {qel::test::fixtureFont, qel::test::fixtureFontSize, QEL_EDITOR_FONT_FILE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bytesOf(c.data, c.size), readFile(c.path)) << c.path;
    }
    EXPECT_EQ(qel::test::fixtureEmptySize, 0u);
    EXPECT_GT(qel::test::fixtureFontSize, 100000u);
}
