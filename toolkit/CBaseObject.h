// Shared ownership of views and bitmaps by count: whoever keeps an object
// calls remember(), whoever is done with it forget(); the last forget
// deletes it. A new object starts with one reference, its creator's.
// Counted atomically: the predefined fonts are shared by the editors of
// every instance, each on its own thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace VSTGUI {

class CBaseObject {
public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;

    void remember() { references.fetch_add(1, std::memory_order_relaxed); }
    void forget()
    {
        if (references.fetch_sub(1, std::memory_order_acq_rel) <= 1)
            delete this;
    }
    int32_t getNbReference() const { return references.load(std::memory_order_relaxed); }

protected:
    virtual ~CBaseObject() = default;

private:
    std::atomic<int32_t> references{1};
};

}  // namespace VSTGUI
