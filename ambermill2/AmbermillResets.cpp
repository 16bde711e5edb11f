// The requests through which other threads ask the audio thread to reset
// parts of the signal path, and how they are carried out.
#include "ambermill2/Ambermill.h"

namespace qel {

void Ambermill::serviceResetRequests()
{
    const uint32_t requests = pendingResets.exchange(0, std::memory_order_relaxed);
    if (requests != 0)
        carryOutResets(requests);
}

void Ambermill::carryOutResets(uint32_t requests)
{
    if (requests & kRerateFilters)
        signalPath.rerateFilters(engine.filterRateHz);
    // A second-order low-pass at 700 / (VU time in ms) Hz gives the needle
    // its integration time.
    if (requests & kRetuneMeterFilters)
        signalPath.retuneMeterFilters(700.0 / engine.vuTimeMs);
    if (requests & kResetDetectors)
        signalPath.resetDetectors();
    if (requests & kClearRings)
        signalPath.clearRings();
    if (requests & kResetOversamplers)
        signalPath.resetOversamplers();
    if (requests & kRealignReadIndices)
        signalPath.realignReadIndices(getRingSize(), getHalfRingSize());
}

}  // namespace qel
