// `qelhost info` run as a program on each built plug-in, in text and JSON,
// and on files that are not usable plug-ins.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "integration/CommandRunner.h"
#include "integration/MiniJson.h"
#include "integration/ProductExpectations.h"

namespace qel::integration {
namespace {

// The program path comes from the build as a macro and is copied once into a string for the
// argument lists.
const std::string kQelhost = QEL_QELHOST_PROGRAM;

bool containsLine(const std::string& text, const std::string& line)
{
    // Matches whole lines only: the leading "\n" lets the first line match and the trailing "\n"
    // stops a prefix from matching, so "Vendor version: 2510" does not match "Vendor version:
    // 25100", and a last line needs its newline.
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// Each instance gets one ProductExpectation from allProducts().
class QelhostInfoTest : public ::testing::TestWithParam<ProductExpectation> {};

TEST_P(QelhostInfoTest, PrintsIdentityLatencyParametersAndPresets)
{
    const ProductExpectation& expected = GetParam();
    const CommandResult result = runCommand({kQelhost, "info", expected.libraryPath});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // A successful info run must write nothing to stderr.
    EXPECT_EQ(result.err, "");
    const std::string& out = result.out;
    EXPECT_TRUE(containsLine(out, "Effect name:    \"" + expected.effectName + "\"")) << out;
    EXPECT_TRUE(containsLine(out, "Product:        \"" + expected.productString + "\"")) << out;
    EXPECT_TRUE(containsLine(out, "Vendor:         \"qel-sonics.com\"")) << out;
    EXPECT_TRUE(containsLine(out, "Vendor version: 2510")) << out;
    // A substring search, not a whole-line match, so text may follow the quoted id on that line.
    EXPECT_NE(out.find("Unique ID:      '" + expected.uniqueId + "'"), std::string::npos) << out;
    EXPECT_TRUE(containsLine(out, "Category:       mastering")) << out;
    EXPECT_TRUE(containsLine(out, "VST version:    2400")) << out;
    EXPECT_TRUE(containsLine(out, "Channels:       2 in / 2 out")) << out;
    // Only the sample count is pinned; the figure after "samples (" is left unchecked here.
    EXPECT_NE(out.find("Latency:        " + std::to_string(expected.latency44100) + " samples ("),
              std::string::npos)
        << out;
    // The flag names may appear anywhere in the output.
    for (const char* flag : {"canReplacing", "programChunks", "canDoubleReplacing"})
        EXPECT_NE(out.find(flag), std::string::npos) << flag;
    EXPECT_TRUE(containsLine(out, "Parameters (" + std::to_string(expected.parameterCount) + "):")) << out;
    EXPECT_TRUE(containsLine(out, "Presets (" + std::to_string(expected.presetCount) + "):")) << out;
    for (const FactoryPresetRow& preset : expected.factoryPresets)
        EXPECT_NE(out.find("\"" + std::string(preset.name) + "\""), std::string::npos) << preset.name;
}

TEST_P(QelhostInfoTest, PrintsTheSameAsJson)
{
    const ProductExpectation& expected = GetParam();
    const CommandResult result = runCommand({kQelhost, "info", expected.libraryPath, "--json"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // parse gives no value for text that is not well-formed JSON, which the ASSERT reports along
    // with the output.
    const std::optional<JsonValue> document = JsonReader::parse(result.out);
    ASSERT_TRUE(document.has_value()) << "not well-formed JSON:\n" << result.out;
    ASSERT_EQ(document->type, JsonValue::Type::Object);

    // A missing key, or one that is not a string, yields "<missing>", so the EXPECT_EQ below fails
    // with a readable value.
    auto text = [&](const char* key) {
        const JsonValue* value = document->find(key);
        return value != nullptr && value->type == JsonValue::Type::String ? value->string : "<missing>";
    };
    // -1.0 marks a missing or non-number key; every value checked here is 0 or more, so the mark
    // always fails the check.
    auto number = [&](const JsonValue& object, const char* key) {
        const JsonValue* value = object.find(key);
        return value != nullptr && value->type == JsonValue::Type::Number ? value->number : -1.0;
    };
    EXPECT_EQ(text("effectName"), expected.effectName);
    EXPECT_EQ(text("productString"), expected.productString);
    EXPECT_EQ(text("vendor"), "qel-sonics.com");
    EXPECT_EQ(text("uniqueId"), expected.uniqueId);
    EXPECT_EQ(text("category"), "mastering");
    EXPECT_EQ(number(*document, "vendorVersion"), 2510);
    EXPECT_EQ(number(*document, "vstVersion"), 2400);
    EXPECT_EQ(number(*document, "inputs"), 2);
    EXPECT_EQ(number(*document, "outputs"), 2);
    EXPECT_EQ(number(*document, "programs"), 1);

    const JsonValue* latency = document->find("latency");
    ASSERT_NE(latency, nullptr);
    EXPECT_EQ(number(*latency, "samples"), expected.latency44100);
    // Milliseconds are samples times 1000 over 44100; 441 samples give 10 ms.
    EXPECT_NEAR(number(*latency, "ms"), expected.latency44100 * 1000.0 / 44100.0, 1e-6);

    const JsonValue* flags = document->find("flags");
    ASSERT_NE(flags, nullptr);
    std::vector<std::string> flagNames;
    for (const JsonValue& flag : flags->items)
        flagNames.push_back(flag.string);
    for (const char* flag : {"canReplacing", "programChunks", "canDoubleReplacing"})
        EXPECT_NE(std::find(flagNames.begin(), flagNames.end(), flag), flagNames.end()) << flag;

    const JsonValue* parameters = document->find("parameters");
    ASSERT_NE(parameters, nullptr);
    // The count is asserted first so that items[0] and the loop below stay within the list.
    ASSERT_EQ(parameters->items.size(), static_cast<std::size_t>(expected.parameterCount));
    EXPECT_EQ(parameters->items[0].find("name")->string, expected.processName);
    for (const JsonValue& parameter : parameters->items) {
        // A missing "index" gives -1, which matches no switch, so that parameter must not be of
        // kind "switch".
        const int32_t index = static_cast<int32_t>(number(parameter, "index"));
        const bool isSwitch =
            std::find(expected.switches.begin(), expected.switches.end(), index) != expected.switches.end();
        const JsonValue* kind = parameter.find("kind");
        ASSERT_NE(kind, nullptr);
        if (isSwitch)
            EXPECT_EQ(kind->string, "switch") << index;
        else
            EXPECT_NE(kind->string, "switch") << index;
        const double value = number(parameter, "value");
        // A missing value gives -1 and fails the 0..1 range.
        EXPECT_TRUE(value >= 0.0 && value <= 1.0) << index;
    }

    const JsonValue* presets = document->find("presets");
    ASSERT_NE(presets, nullptr);
    ASSERT_EQ(presets->items.size(), expected.factoryPresets.size());
    // Presets are compared in order, position by position, with the factory list.
    for (std::size_t index = 0; index < presets->items.size(); ++index)
        EXPECT_EQ(presets->items[index].string, expected.factoryPresets[index].name);
}

// productName supplies each instance's name.
INSTANTIATE_TEST_SUITE_P(Products, QelhostInfoTest, ::testing::ValuesIn(allProducts()), productName);

// Files qelhost cannot use: each ends with a non-zero exit, nothing on
// stdout and exactly one line on stderr that names the file.
class QelhostErrorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qelhost-test-XXXXXX";
        // mkdtemp rewrites the XXXXXX in pattern in place, so pattern holds the created folder's
        // path afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        // Only notes.so is removed, so rmdir succeeds only if no test left other files in the
        // folder.
        std::remove((folder + "/notes.so").c_str());
        rmdir(folder.c_str());
    }

    // The one-line error contract: a non-zero exit that is not -1 (the value reported as an
    // abnormal exit), empty stdout, and stderr holding one newline, at its end, after the prefix
    // "qelhost: ".
    static void expectOneLineError(const std::vector<std::string>& arguments, const std::string& mentioned)
    {
        const CommandResult result = runCommand(arguments);
        EXPECT_NE(result.exitStatus, 0);
        EXPECT_NE(result.exitStatus, -1) << "qelhost did not exit normally";
        EXPECT_EQ(result.out, "");
        // Asserted first because back() below must not run on an empty string.
        ASSERT_FALSE(result.err.empty());
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.err.back(), '\n');
        // rfind from position 0 returns 0 only when err starts with the prefix.
        EXPECT_EQ(result.err.rfind("qelhost: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(mentioned), std::string::npos) << result.err;
    }

    std::string folder;
};

TEST_F(QelhostErrorTest, RefusesFilesThatAreNotUsablePlugins)
{
    const std::string missing = folder + "/missing.so";
    expectOneLineError({kQelhost, "info", missing}, missing);

    const std::string textFile = folder + "/notes.so";
    // A text file with a .so name must be refused like a missing file, with and without --json.
    std::ofstream(textFile) << "not a shared library\n";
    expectOneLineError({kQelhost, "info", textFile}, textFile);
    expectOneLineError({kQelhost, "info", textFile, "--json"}, textFile);

    expectOneLineError({kQelhost, "info", QEL_NO_ENTRY_MODULE}, "no entry point");
    expectOneLineError({kQelhost, "info", QEL_NULL_ENTRY_MODULE}, "returned no plug-in");
    // The folder itself is given as the plug-in and must be named in the error.
    expectOneLineError({kQelhost, "info", folder}, folder);
}

TEST_F(QelhostErrorTest, ExplainsItsUsage)
{
    // Help asked for goes to stdout with exit 0; the bare command prints usage to stderr and exits
    // non-zero.
    const CommandResult help = runCommand({kQelhost, "--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find("usage: qelhost"), std::string::npos);
    EXPECT_NE(help.out.find("info PLUGIN.so [--json]"), std::string::npos);

    const CommandResult infoHelp = runCommand({kQelhost, "info", "--help"});
    EXPECT_EQ(infoHelp.exitStatus, 0);
    EXPECT_NE(infoHelp.out.find("usage: qelhost info"), std::string::npos);

    const CommandResult bare = runCommand({kQelhost});
    EXPECT_NE(bare.exitStatus, 0);
    EXPECT_NE(bare.err.find("usage: qelhost"), std::string::npos);

    expectOneLineError({kQelhost, "frobnicate"}, "unknown command 'frobnicate'");
    expectOneLineError({kQelhost, "info"}, "no plug-in given");
    // The unknown option is reported even though it comes before the plug-in path.
    expectOneLineError({kQelhost, "info", "--xml", QEL_NO_ENTRY_MODULE}, "unknown option '--xml'");
}

}  // namespace
}  // namespace qel::integration
