// Set-parameter on one thread while the audio thread processes: the engine
// must stay consistent (and, under ThreadSanitizer, free of data races).
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "AmbermillTestSupport.h"

namespace qel::test {
namespace {

TEST_F(Ambermill2ControlTest, ParametersChangeWhileTheAudioThreadRuns)
{
    ProbeAmbermill& am = make();
    am.setSampleRate(48000.0f);
    std::atomic<bool> running{true};

    std::thread audio([&am, &running] {
        std::vector<float> left(256, 0.25f), right(256, -0.25f);
        float* channels[2] = {left.data(), right.data()};
        while (running.load())
            am.processReplacing(channels, channels, 256);
    });

    // Every index, the structural ones included, across their range.
    for (int round = 0; round < 40; ++round) {
        for (int32_t index = 0; index <= 58; ++index)
            am.setParameter(index, static_cast<float>((round * 7 + index) % 11) / 10.0f);
    }
    running.store(false);
    audio.join();

    am.runAudioBlock();
    EXPECT_FALSE(am.hasPendingResets());
    const int half = am.getHalfRingSize();
    const KernelState& k = am.kernelState();
    EXPECT_EQ((k.peakWriteIndex - k.peakReadIndex + half) % half, am.controls().lookAheadSamples + 1);
    EXPECT_TRUE(std::isfinite(am.controls().releaseCoef.load()));
}

class RecordingNotifications : public EditorNotifications {
public:
    void parameterChanged(int32_t index, float value) override { changes.emplace_back(index, value); }
    void presetNameChanged() override {}
    void loadStoredDefaults() override {}
    void engineReset() override { ++resets; }

    std::vector<std::pair<int32_t, float>> changes;
    int resets = 0;
};

TEST_F(Ambermill2ControlTest, TheEditorHearsOfChangesAndResets)
{
    Ambermill& am = make();
    RecordingNotifications editor;
    am.setEditorNotifications(&editor);
    am.setParameter(4, 2.0f);
    ASSERT_EQ(editor.changes.size(), 1u);
    EXPECT_EQ(editor.changes[0], std::make_pair(int32_t{4}, 1.0f));
    // Also while a preset is applied: every host parameter once.
    editor.changes.clear();
    am.selectPreset(3);
    EXPECT_GE(editor.changes.size(), 42u);
    am.suspend();
    EXPECT_GT(editor.resets, 0);
    am.setEditorNotifications(nullptr);
}

}  // namespace
}  // namespace qel::test
