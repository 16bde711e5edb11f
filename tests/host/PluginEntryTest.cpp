// The exported entry point of a plug-in library, loaded the way a host loads
// it: both names, the version handshake, and a symbol table that shows the
// host nothing else.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "host/VstAbi.h"
#include "tests/host/RecordingHost.h"

namespace qel::test {
namespace {

using namespace qel::vst;
using EntryPoint = AEffect* (*)(HostCallback);

// Each test loads the library fresh. RTLD_NOW makes any unresolved symbol fail at load, and
// RTLD_LOCAL keeps its symbols away from later loads. The shared recording host is reset before
// the load.
class PluginEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recordingHost.reset();
        library = dlopen(TEST_ENTRY_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
    }
    void TearDown() override
    {
        if (library != nullptr)
            dlclose(library);
    }

    // Null when the name is not in the library's dynamic symbols.
    EntryPoint entry(const char* name) { return reinterpret_cast<EntryPoint>(dlsym(library, name)); }

    static void closeEffect(AEffect* effect)
    {
        // Closing goes through the dispatcher, and the test expects it to answer 1.
        EXPECT_EQ(effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f), 1);
    }

    void* library = nullptr;
};

TEST_F(PluginEntryTest, BothNamesCreateAnEffectForAUsableHost)
{
    for (const char* name : {"VSTPluginMain", "main"}) {
        SCOPED_TRACE(name);
        EntryPoint create = entry(name);
        ASSERT_NE(create, nullptr);
        // The recorder is shared by both passes of the loop, so its calls are cleared for each
        // name.
        recordingHost.calls.clear();
        AEffect* effect = create(recordingHostCallback);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->magic, kEffectMagic);
        EXPECT_NE(effect->object, nullptr);
        EXPECT_EQ(effect->uniqueID, fourCharCode('N', 'o', 'E', 'f'));
        EXPECT_EQ(effect->dispatcher(effect, effIdentify, 0, 0, nullptr, 0.0f),
                  fourCharCode('N', 'v', 'E', 'f'));
        // The entry point and the creation function each ask for the version,
        // without an effect, all other arguments 0.
        ASSERT_EQ(recordingHost.calls.size(), 2u);
        // Both queries must be version queries with no effect and every other argument zero.
        for (const HostCall& call : recordingHost.calls) {
            EXPECT_EQ(call.effect, nullptr);
            EXPECT_EQ(call.opcode, audioMasterVersion);
            EXPECT_EQ(call.index, 0);
            EXPECT_EQ(call.value, 0);
            EXPECT_EQ(call.ptr, nullptr);
            EXPECT_EQ(call.opt, 0.0f);
        }
        closeEffect(effect);
    }
}

TEST_F(PluginEntryTest, HostAnsweringVersionZeroGetsNothing)
{
    for (const char* name : {"VSTPluginMain", "main"}) {
        SCOPED_TRACE(name);
        EntryPoint create = entry(name);
        ASSERT_NE(create, nullptr);
        recordingHost.calls.clear();
        // Every version query now gets 0, and the entry must refuse after its first query.
        recordingHost.answers[audioMasterVersion] = 0;
        EXPECT_EQ(create(recordingHostCallback), nullptr);
        // Refused at the first question: nothing was created to ask again.
        EXPECT_EQ(recordingHost.countOf(audioMasterVersion), 1);
    }
}

TEST_F(PluginEntryTest, CreationAsksAgainAndGivesUpOnZero)
{
    // The first query gets kVstVersion and the second gets 0, so the entry proceeds and the
    // creation step refuses; two queries show both steps asked.
    recordingHost.versionAnswers = {kVstVersion, 0};
    EXPECT_EQ(entry("VSTPluginMain")(recordingHostCallback), nullptr);
    EXPECT_EQ(recordingHost.countOf(audioMasterVersion), 2);
}

TEST_F(PluginEntryTest, NoCallbackGetsNothing)
{
    // A null callback must give null from both names.
    EXPECT_EQ(entry("VSTPluginMain")(nullptr), nullptr);
    EXPECT_EQ(entry("main")(nullptr), nullptr);
}

// The names of the defined global and weak symbols in a shared object's
// dynamic symbol table, read from the ELF file itself.
std::set<std::string> exportedSymbols(const char* path)
{
    // The whole file is read into memory, and every later offset is checked against its size
    // before use.
    std::ifstream file(path, std::ios::binary);
    std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    // A file too short for a 64-bit ELF header, or not 64-bit ELF, gives an empty set, which fails
    // the comparison below.
    if (image.size() < sizeof(Elf64_Ehdr))
        return names;
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof(header));
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return names;
    // An out-of-file section offset gives a zeroed header, whose SHT_NULL type is skipped by the
    // loop.
    auto sectionAt = [&](std::size_t index) {
        Elf64_Shdr section{};
        const std::size_t offset = header.e_shoff + index * header.e_shentsize;
        if (offset + sizeof(section) <= image.size())
            std::memcpy(&section, image.data() + offset, sizeof(section));
        return section;
    };
    for (std::size_t index = 0; index < header.e_shnum; ++index) {
        const Elf64_Shdr symbols = sectionAt(index);
        // Only dynamic symbol tables with the standard entry size are read; sh_link names their
        // string table.
        if (symbols.sh_type != SHT_DYNSYM || symbols.sh_entsize != sizeof(Elf64_Sym))
            continue;
        const Elf64_Shdr strings = sectionAt(symbols.sh_link);
        // Tables or string tables reaching past the end of the file are skipped whole.
        if (symbols.sh_offset + symbols.sh_size > image.size() ||
            strings.sh_offset + strings.sh_size > image.size())
            continue;
        for (std::size_t offset = 0; offset + sizeof(Elf64_Sym) <= symbols.sh_size;
             offset += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, image.data() + symbols.sh_offset + offset, sizeof(symbol));
            const unsigned binding = ELF64_ST_BIND(symbol.st_info);
            // Undefined symbols are imports and local ones are invisible to a host, so both are
            // skipped. A name offset outside the string table is skipped too.
            if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK) ||
                symbol.st_name >= strings.sh_size)
                continue;
            const char* name = image.data() + strings.sh_offset + symbol.st_name;
            // strnlen stops at the end of the string table, so an unterminated name is cut there
            // instead of being read past.
            names.insert(std::string(name, strnlen(name, strings.sh_size - symbol.st_name)));
        }
    }
    return names;
}

TEST_F(PluginEntryTest, ExportsOnlyTheTwoEntryNames)
{
    const std::set<std::string> expected{"VSTPluginMain", "main"};
    // The sets must be equal, so any other defined global or weak symbol makes the test fail.
    EXPECT_EQ(exportedSymbols(TEST_ENTRY_PLUGIN_PATH), expected);
    // The creation function and the layer's classes stay inside.
    EXPECT_EQ(dlsym(library, "_ZN3qel20createEffectInstanceEPFlPNS_3vst7AEffectEiilPvfE"), nullptr);
}

}  // namespace
}  // namespace qel::test
