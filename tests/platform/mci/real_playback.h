// The fixture of the tests that play real files: sound goes to SDL's dummy audio driver, so no
// sound card is needed, through the decoding backend; the devices a test opened are closed after it.
#ifndef WINPLAT_TESTS_MCI_REAL_PLAYBACK_H
#define WINPLAT_TESTS_MCI_REAL_PLAYBACK_H

#include <gtest/gtest.h>

#include <cstdlib>

#include "../files/temp_drive.h"
#include "mci/media_backend.h"
#include "mci_device_calls.h"
#include "winplat_harness/harness.h"

namespace mcitest {

// Base is ::testing::Test or a ::testing::TestWithParam.
template <class Base = ::testing::Test>
class RealPlayback : public Base, protected DeviceCalls {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        winplat::mci::setMediaBackend(nullptr);
    }
    void TearDown() override { closeOpened(); }

    winplat::test::Harness h;
    filetest::TempDrive drive;
};

}  // namespace mcitest

#endif
