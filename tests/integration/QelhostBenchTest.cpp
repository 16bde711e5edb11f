// `qelhost bench` run as a program with a tiny amount of audio: the shape of
// its report in text and JSON and its refusals. Never how fast anything is.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "integration/AudioFixtures.h"
#include "integration/CommandRunner.h"
#include "integration/MiniJson.h"

namespace qel::integration {
namespace {

// Both paths come from the build as macros. The delay module serves as a plug-in that has a preset
// "Half" and a parameter reachable as "gain".
const std::string kQelhost = QEL_QELHOST_PROGRAM;
const std::string kDelayModule = QEL_DELAY_MODULE;

// The line of the report that starts with label, without the label.
std::string reportLine(const std::string& report, const std::string& label)
{
    // Scans the report line by line and returns the rest of the first line that starts with label;
    // rfind from position 0 is a prefix test.
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(label, 0) == 0)
            return line.substr(label.size());
    }
    // A missing line yields "<missing>", which holds no number, so the checks that parse it fail
    // and print the full report.
    return "<missing>";
}

class QelhostBenchTest : public ::testing::Test {
protected:
    ScratchFolder scratch;  // for the settings of our plug-ins
};

TEST_F(QelhostBenchTest, ReportsNanosecondsPerFrameAndRealTime)
{
    const std::vector<std::string> plugins = {
        kDelayModule,
        QEL_AMBERMILL2_LIBRARY,
    };
    // Each plug-in runs with 0.05 s per run, 3 runs and blocks of 256, and the report must match
    // those settings.
    for (const std::string& plugin : plugins) {
        SCOPED_TRACE(plugin);
        const CommandResult result =
            runCommand({kQelhost, "bench", plugin, "--seconds", "0.05", "--runs", "3", "--block", "256"});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        // A successful bench writes nothing to standard error.
        EXPECT_EQ(result.err, "");
        // "Runs:     12.31 11.90 12.04 ns per stereo frame"
        std::istringstream runs(reportLine(result.out, "Runs:     "));
        double run = 0.0;
        int runCount = 0;
        // Reads numbers until the first token that is not one, so only the figures before "ns per
        // stereo frame" are counted.
        while (runs >> run) {
            EXPECT_GT(run, 0.0);
            ++runCount;
        }
        EXPECT_EQ(runCount, 3) << result.out;
        // "Best:     11.90 ns per stereo frame, 1905.6x real time"
        const std::string best = reportLine(result.out, "Best:     ");
        double nanoseconds = 0.0;
        double realTime = 0.0;
        char unit[32] = {};
        // The format must match the literal text up to "real tim" and then one more word. A return
        // of 3 proves both numbers were read and the sentence went on past them.
        ASSERT_EQ(std::sscanf(best.c_str(), "%lf ns per stereo frame, %lfx real tim%31s", &nanoseconds,
                              &realTime, unit),
                  3)
            << result.out;
        // In the check below, the tolerance allows for both roundings. For 11.90 ns, 1e9 / 44100 /
        // 11.90 gives about 1905.5 against a printed 1905.6, while 1905.6 * 0.006 / 11.90 + 0.1
        // allows about 1.06.
        EXPECT_GT(nanoseconds, 0.0);
        // Both figures are rounded: ns to 0.01, the multiple to 0.1.
        EXPECT_NEAR(realTime, 1e9 / 44100.0 / nanoseconds, realTime * 0.006 / nanoseconds + 0.1) << best;
        // No --rate was given, so the signal line must show 44100 Hz, along with the block of 256
        // and 0.05 s printed to three decimals.
        EXPECT_NE(result.out.find(
                      "Signal:   stereo noise with transients, 44100 Hz, blocks of 256, 0.050 s per run\n"),
                  std::string::npos)
            << result.out;
    }
}

TEST_F(QelhostBenchTest, AppliesTheSetupAndPrintsJson)
{
    // Mixes the "--name=value" and "--name value" forms and adds a preset and a parameter set by
    // name. With --json the report is a single JSON document on standard output.
    const CommandResult result =
        runCommand({kQelhost, "bench", kDelayModule, "--seconds=0.02", "--runs=2", "--rate", "48000",
                    "--preset", "Half", "--set", "gain=0.1", "--json"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::optional<JsonValue> document = JsonReader::parse(result.out);
    ASSERT_TRUE(document.has_value()) << result.out;
    const JsonValue* runs = document->find("runsNsPerFrame");
    ASSERT_NE(runs, nullptr);
    ASSERT_EQ(runs->items.size(), 2u);
    const JsonValue* best = document->find("nsPerFrame");
    const JsonValue* realTime = document->find("realTime");
    ASSERT_NE(best, nullptr);
    ASSERT_NE(realTime, nullptr);
    EXPECT_GT(best->number, 0.0);
    // The best figure must be no larger than the faster of the two runs.
    EXPECT_LE(best->number, std::min(runs->items[0].number, runs->items[1].number));
    // Unlike the text report, this allows only a relative error of one millionth, so realTime must
    // be derived from nsPerFrame without rounding.
    EXPECT_NEAR(realTime->number, 1e9 / 48000.0 / best->number, 1e-6 * realTime->number);
    EXPECT_EQ(document->find("sampleRate")->number, 48000.0);
    EXPECT_EQ(document->find("latency")->number, 700.0);
    // The setup echoes the preset's index and the parameter's own name with its blanks, " Gain ",
    // although the command asked for "gain".
    EXPECT_EQ(document->find("setup")->string, "preset 1 \"Half\", \" Gain \"=0.1");
}

TEST_F(QelhostBenchTest, RefusesWhatItCannotMeasure)
{
    const struct {
        std::vector<std::string> arguments;
        int exitStatus;
        const char* message;
    } cases[] = {
        {{"--seconds", "0"}, 2, "--seconds"},
        {{"--runs", "0"}, 2, "--runs"},
        {{"--rate", "fast"}, 2, "--rate"},
        {{"--set", "gain=2"}, 2, "within 0..1"},
        {{"--set", "drive=0.5"}, 1, "no parameter named \"drive\""},
        {{"--preset", "Loud"}, 1, "no preset named \"Loud\""},
    };
    for (const auto& entry : cases) {
        // Each case starts from a valid command with 0.01 s per run and appends its own arguments.
        // In the first case "--seconds 0" follows that value and must still be refused.
        std::vector<std::string> command = {kQelhost, "bench", kDelayModule, "--seconds", "0.01"};
        command.insert(command.end(), entry.arguments.begin(), entry.arguments.end());
        const CommandResult result = runCommand(command);
        SCOPED_TRACE(entry.message);
        // Status 2 marks arguments refused as written, and status 1 a preset or parameter the
        // plug-in does not have. Either way nothing goes to standard output and the message names
        // the cause.
        EXPECT_EQ(result.exitStatus, entry.exitStatus);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(entry.message), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace qel::integration
