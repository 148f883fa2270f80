// The progress window, the text size dialog and the document information dialog as they look,
// against golden pictures.
#include <gtest/gtest.h>

#include "shell/info_window.h"
#include "store/system/store_parts.h"
#include "shell/shell_dialogs.h"
#include <string>

#include "winplat/controls.h"
#include "winplat/dialogs.h"
#include "winplat_harness/harness.h"
#include "../store/store_parts_in_force.h"

namespace shell_snapshot_test {

class ShellSnapshotTest : public ::testing::Test {
protected:
    winplat::test::Harness h{{.width = 640, .height = 480, .goldenFolder = SHELL_GOLDEN_DIR, .diffFolder = "", .startMs = 1000}};
};

TEST_F(ShellSnapshotTest, TheProgressWindowHalfWay) {
    lect32::InfoWindow info;
    ASSERT_TRUE(info.Create(lect32::StorePartsInForce(), nullptr, "Prob\xEDh\xE1 kop\xEDrov\xE1n\xED souboru...", true));
    info.SetProgressRange(200);
    info.SetProgress(90);
    h.pump();
    EXPECT_TRUE(h.expectImage(h.windowImage(info.window(), false), "info_window"));
}

TEST_F(ShellSnapshotTest, TheTextSizeDialog) {
    h.expectDialog(lect32::kTextZoomDialog)
        .call([this](HWND dialog) { EXPECT_TRUE(h.expectImage(h.windowImage(dialog, false), "text_zoom_dialog")); })
        .press(IDCANCEL);
    int zoom = 135;
    lect32::AskTextZoom(lect32::StorePartsInForce(), nullptr, false, &zoom);
}

TEST_F(ShellSnapshotTest, TheDocumentInformationDialog) {
    h.expectDialog(lect32::kDocumentInfoDialog)
        .call([this](HWND dialog) { EXPECT_TRUE(h.expectImage(h.windowImage(dialog, false), "document_info_dialog")); })
        .press(IDOK);
    lect32::ShowDocumentInfoDialog(lect32::StorePartsInForce().languageTables, nullptr, {"Uk\xE1zka", "C:\\DOKUMENTY\\UKAZKA.LCN", 24});
}

}  // namespace shell_snapshot_test

namespace shell_snapshot_test {

// The About box: the build number after the version, the spare texts hidden, both pictures
// painted through their masks (the dialog's face shows round the emblem's disc), as the golden.
TEST_F(ShellSnapshotTest, TheAboutBox) {
    std::string version;
    bool hidden = true;
    h.expectDialog(lect32::kAboutDialog)
        .call([&](HWND dialog) {
            char text[64] = {};
            GetDlgItemTextA(dialog, lect32::kAboutVersion, text, sizeof text);
            version = text;
            for (int id = 2001; id <= 2007; ++id) hidden = hidden && !IsWindowVisible(GetDlgItem(dialog, id));
            // The bold title wraps in the dialog font: its control has room for both lines.
            const HWND title = GetDlgItem(dialog, 172);
            RECT box{};
            GetClientRect(title, &box);
            const HDC dc = GetDC(title);
            const HGDIOBJ was = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(title, WM_GETFONT, 0, 0)));
            TEXTMETRICA metrics{};
            GetTextMetricsA(dc, &metrics);
            SelectObject(dc, was);
            ReleaseDC(title, dc);
            EXPECT_GE(box.bottom - box.top, 2 * metrics.tmHeight) << "the title's second line is cut";
            const winplat::test::Image face = h.windowImage(dialog, true);
            const uint32_t button = face.at(2, face.height - 3);
            EXPECT_EQ(face.at(178 + 1, 15 + 1), button) << "the emblem's corner lets the face show";
            EXPECT_NE(face.at(178 + 20, 15 + 20), button) << "the emblem is drawn";
            EXPECT_NE(face.at(50 + 30, 15 + 20), button) << "the logo is drawn";
            EXPECT_TRUE(h.expectImage(h.windowImage(dialog, false), "about_dialog"));
        })
        .press(IDOK);
    lect32::ShowAboutDialog(lect32::StorePartsInForce().languageTables, nullptr);
    EXPECT_EQ(version, "Verze 4.0.114");
    EXPECT_TRUE(hidden);
}

}  // namespace shell_snapshot_test
