// Shared ownership of views and bitmaps by count: whoever keeps an object
// calls remember(), whoever is done with it forget(); the last forget
// deletes it. A new object starts with one reference, its creator's.
// Editor thread only.
#pragma once

#include <cstdint>

namespace VSTGUI {

class CBaseObject {
public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;

    void remember() { ++references; }
    void forget()
    {
        if (--references <= 0)
            delete this;
    }
    int32_t getNbReference() const { return references; }

protected:
    virtual ~CBaseObject() = default;

private:
    int32_t references = 1;
};

}  // namespace VSTGUI
