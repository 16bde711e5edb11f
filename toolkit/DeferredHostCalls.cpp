/*
 * Queues host calls under one mutex and sends them through a second one that keeps senders one at
 * a time.
 */
#include "toolkit/DeferredHostCalls.h"

namespace VSTGUI {

void DeferredHostCalls::add(const Call& call)
{
    std::lock_guard<std::mutex> guard(lock);
    calls.push_back(call);
}

void DeferredHostCalls::send(qel::vst::HostCallback host, qel::vst::AEffect* effect)
{
    // A send already running elsewhere makes this one return at once; the queue waits for a later
    // send.
    std::unique_lock<std::mutex> sender(sending, std::try_to_lock);
    if (!sender.owns_lock())
        return;
    std::vector<Call> due;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Swapping empties the queue under the lock, so the host is called with no lock held
        // except the sending one.
        due.swap(calls);
    }
    // Without a host the taken calls are dropped.
    if (host == nullptr)
        return;
    for (const Call& call : due)
        host(effect, call.opcode, call.index, call.value, nullptr, call.opt);
}

void DeferredHostCalls::clear()
{
    std::lock_guard<std::mutex> guard(lock);
    calls.clear();
}

bool DeferredHostCalls::empty() const
{
    std::lock_guard<std::mutex> guard(lock);
    return calls.empty();
}

}  // namespace VSTGUI
