// A private X server for the GUI tests: Xvfb on a display number it picks
// itself (-displayfd), started once per test program and stopped at its
// end. DISPLAY points at it, so the code under test opens it like a host's.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <sys/types.h>

namespace qel::test {

class XvfbDisplay : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    // ":N", or empty when no server could be started.
    static const std::string& name();

private:
    pid_t server = -1;
};

// Skips the current test when the server is not there.
#define QEL_REQUIRE_DISPLAY()                                                                                \
    do {                                                                                                     \
        if (::qel::test::XvfbDisplay::name().empty())                                                        \
            GTEST_SKIP() << "Xvfb could not be started on this machine";                                     \
    } while (false)

}  // namespace qel::test
