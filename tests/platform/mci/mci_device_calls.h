// The MCI calls the device tests make again and again: an element opened (the device kept to be
// closed when the test ends), a status item read, and the devices still open closed.
#ifndef WINPLAT_TESTS_MCI_DEVICE_CALLS_H
#define WINPLAT_TESTS_MCI_DEVICE_CALLS_H

#include <gtest/gtest.h>

#include <vector>

#include "winplat/mci.h"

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

}  // namespace mcitest

#endif
