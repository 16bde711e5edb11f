// Construction, suspend, resume, sample-rate changes and destruction.
#include "ambermill2/Ambermill.h"

#include <cmath>

#include "ambermill2/Ambermill2Edition.h"

namespace qel {

namespace {

// Rates the engine runs at, Hz. A rate outside them is clamped on suspend
// and replaced by the default on resume.
constexpr float kLowestRate = 22050.0f;
constexpr float kHighestRate = 192000.0f;
constexpr float kDefaultRate = 44100.0f;
// Above this host rate the twice-rate mode would exceed what the filters
// and rings are laid out for; " FAT " stays off.
constexpr float kHighestFatRate = 100000.0f;

}  // namespace

Ambermill::Ambermill(vst::HostCallback callback) : Ambermill(callback, ambermill2Edition()) {}

Ambermill::Ambermill(vst::HostCallback callback, const Edition& edition, EditorFactory editorFactory)
    : CPresetSystemEffect(callback, edition.presets), editionInUse(edition), signalPath(edition, engine)
{
    // Neutral values until the settings and the first preset are applied;
    // only what is computed before then reads them.
    for (ParameterRole role :
         {ParameterRole::LowSat, ParameterRole::MidSat, ParameterRole::HighSat, ParameterRole::LowRelease,
          ParameterRole::MidRelease, ParameterRole::HighRelease})
        engine.keep(role, 0.5f);
    engine.sampleRate = sampleRate;

    readSettings();

    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing(true);
    canDoubleReplacing(true);
    setUniqueID(editionInUse.uniqueId);

    // " FAT " starts off, and being a session setting this clears it in
    // every preset of the factory bank too. An edition without the mode has
    // no switch to clear: the mode is simply off, and the place the switch
    // would hold in its presets keeps what the bank says.
    const int32_t fatIndex = editionInUse.indexOf(ParameterRole::Fat);
    if (editionInUse.hasOversampling && fatIndex >= 0)
        setParameter(fatIndex, 0.0f);
    else
        engine.fatOn = 0;

    // The editor object carries the stored defaults, memories and folders;
    // it registers itself, which sets the has-editor flag.
    createEditor(editorFactory, *this, *this, editionInUse.presetStateSubKey);
    loadStoredDefaults();
    selectPreset(0);

    // Leave the engine at rest, as a host expects of a new plug-in: its
    // first effMainsChanged resumes it.
    suspend();
}

Ambermill::~Ambermill() { writeSettings(); }

void Ambermill::storeSampleRate(float rate)
{
    sampleRate = rate;
    engine.sampleRate = rate;
}

void Ambermill::clampSampleRate()
{
    const float rate = sampleRate;
    if (!std::isfinite(rate))
        storeSampleRate(kDefaultRate);
    else if (rate < kLowestRate)
        storeSampleRate(kLowestRate);
    else if (rate > kHighestRate)
        storeSampleRate(kHighestRate);
    else
        storeSampleRate(rate);
}

void Ambermill::replaceSampleRateOutOfRange()
{
    const float rate = sampleRate;
    // Written so that a rate that is not a number fails the test too.
    storeSampleRate(rate >= kLowestRate && rate <= kHighestRate ? rate : kDefaultRate);
}

void Ambermill::suspend()
{
    clampSampleRate();
    resetEngine();
    suspended = true;
}

void Ambermill::resume()
{
    // A host that resumes without suspending first gets the suspend's rate
    // rule too.
    if (!suspended)
        clampSampleRate();
    replaceSampleRateOutOfRange();
    resetEngine();
    suspended = false;
}

void Ambermill::setSampleRate(float rate)
{
    // The engine sees the rate only once suspend has brought it in range.
    sampleRate = rate;
    suspend();
    resume();
}

void Ambermill::resetEngine()
{
    // What another thread asked for while the host was processing (a VU time
    // change, say) must not be lost with the rest of the reset.
    serviceResetRequests();
    setInitialDelay(getLatencySamples());
    // Above 100 kHz " FAT " is off whatever its switch says; at a rate that
    // allows it again, the switch counts again.
    if (engine.sampleRate > kHighestFatRate || !editionInUse.hasOversampling)
        engine.fatOn = 0;
    else
        engine.fatOn = engine.keptValue(ParameterRole::Fat) >= 0.5f ? 1 : 0;

    // The signal path from silence: rings, envelopes, filter histories,
    // oversamplers, meters. The write indices restart here; the read indices
    // follow once the time constants below have set the look-ahead.
    signalPath.resetToSilence(getRingSize(), getHalfRingSize());

    // Every coefficient for the rate, and the filter rates and read indices
    // they ask for.
    updateSplitFilters();
    updateTimeConstants();
    serviceResetRequests();

    if (EditorNotifications* notifications = getEditorNotifications())
        notifications->engineReset();
    latencyChanged();
}

int32_t Ambermill::getRingSize() { return editionInUse.ringSize(engine.sampleRate); }

int32_t Ambermill::getHalfRingSize() { return editionInUse.halfRingSize(engine.sampleRate); }

int32_t Ambermill::getLatencySamples() { return editionInUse.latencySamples(engine.sampleRate); }

float Ambermill::getLatencyMs()
{
    const float stored = engine.sampleRate;
    const float rate = stored >= 20000.0f && stored <= 200000.0f ? stored : kDefaultRate;
    return static_cast<float>(getLatencySamples()) * 1000.0f / rate;
}

}  // namespace qel
