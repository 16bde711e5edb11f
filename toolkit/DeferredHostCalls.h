// The host callbacks raised by the user's edits in an open editor (begin
// and end edit, automate, size window), kept in order until a thread that
// may call the host sends them: the host's own idle call, or the editor's
// loop when the host never idles. Any thread may add; sending happens
// outside every editor lock, so a host that calls back into the plug-in
// from a callback finds nothing held.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "host/VstAbi.h"

namespace VSTGUI {

class DeferredHostCalls {
public:
    struct Call {
        int32_t opcode;
        int32_t index;
        intptr_t value;
        float opt;
    };

    void add(const Call& call);
    // Sends everything queued so far, in order, through `host` for `effect`.
    // Calls queued meanwhile (by the host's reactions) wait for the next send.
    void send(qel::vst::HostCallback host, qel::vst::AEffect* effect);
    void clear();
    bool empty() const;

private:
    mutable std::mutex lock;
    std::vector<Call> calls;
    // Only one thread sends at a time, so the order holds.
    std::mutex sending;
};

}  // namespace VSTGUI
