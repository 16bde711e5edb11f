// Shared by the first-edition tests: the engine built with the first
// edition, each test in a settings folder of its own (the Ambermill2 tests'
// fixture, whose instances are of the other edition).
#pragma once

#include <memory>

#include "ambermill/FirstEdition.h"
#include "ambermill2/AmbermillTestSupport.h"

namespace qel::test {

class FirstEditionTest : public Ambermill2ControlTest {
protected:
    ProbeAmbermill& makeFirstEdition()
    {
        effect = std::make_unique<ProbeAmbermill>(stubHostCallback, firstEdition());
        return *effect;
    }
};

}  // namespace qel::test
