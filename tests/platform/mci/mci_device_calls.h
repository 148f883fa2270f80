// The MCI calls the device tests make again and again: an element opened (the device kept to be
// closed when the test ends), a status item read, the devices still open closed, and an open that
// must fail.
#ifndef WINPLAT_TESTS_MCI_DEVICE_CALLS_H
#define WINPLAT_TESTS_MCI_DEVICE_CALLS_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "winplat/mci.h"
#include "winplat/testing.h"

namespace mcitest {

class DeviceCalls {
protected:
    // MCI_OPEN of the file 'path' with the 'extra' flags (MCI_OPEN_TYPE for 'type' to count).
    MCIERROR open(const char* path, MCIDEVICEID* id, DWORD extra = 0, const char* type = nullptr) {
        MCI_OPEN_PARMSA parms{};
        parms.lpstrElementName = path;
        parms.lpstrDeviceType = type;
        const MCIERROR error = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | extra, reinterpret_cast<DWORD_PTR>(&parms));
        if (!error) opened.push_back(*id = parms.wDeviceID);
        return error;
    }
    DWORD status(MCIDEVICEID id, DWORD item) {
        MCI_STATUS_PARMS parms{};
        parms.dwItem = item;
        EXPECT_EQ(mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&parms)), 0u);
        return static_cast<DWORD>(parms.dwReturn);
    }
    void closeOpened() {
        for (MCIDEVICEID id : opened) mciSendCommandA(id, MCI_CLOSE, 0, 0);
        opened.clear();
    }

    std::vector<MCIDEVICEID> opened;
};

// An open of 'path' that must fail with 'error' and leave no device; what the layer said of it.
inline std::string refusedOpen(const char* path, MCIERROR error) {
    winplat::testing::DebugCapture debug;
    MCI_OPEN_PARMSA parms{};
    parms.lpstrElementName = path;
    EXPECT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&parms)), error) << path;
    EXPECT_EQ(parms.wDeviceID, 0u) << path;
    EXPECT_EQ(mciSendCommandA(1, MCI_CLOSE, 0, 0), static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID))
        << path << ": a failed open leaves no device";
    return debug.text();
}

}  // namespace mcitest

#endif
