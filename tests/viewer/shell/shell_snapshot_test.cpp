// The progress window, the text size dialog and the document information dialog as they look,
// against golden pictures.
#include <gtest/gtest.h>

#include "shell/info_window.h"
#include "shell/shell_dialogs.h"
#include "winplat/controls.h"
#include "winplat_harness/harness.h"

namespace shell_snapshot_test {

class ShellSnapshotTest : public ::testing::Test {
protected:
    winplat::test::Harness h{{.width = 640, .height = 480, .goldenFolder = SHELL_GOLDEN_DIR, .diffFolder = "", .startMs = 1000}};
};

TEST_F(ShellSnapshotTest, TheProgressWindowHalfWay) {
    lect32::InfoWindow info;
    ASSERT_TRUE(info.Create(nullptr, "Prob\xEDh\xE1 kop\xEDrov\xE1n\xED souboru...", true));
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
    lect32::AskTextZoom(nullptr, false, &zoom);
}

TEST_F(ShellSnapshotTest, TheDocumentInformationDialog) {
    h.expectDialog(lect32::kDocumentInfoDialog)
        .call([this](HWND dialog) { EXPECT_TRUE(h.expectImage(h.windowImage(dialog, false), "document_info_dialog")); })
        .press(IDOK);
    lect32::ShowDocumentInfoDialog(nullptr, {"Uk\xE1zka", "C:\\DOKUMENTY\\UKAZKA.LCN", 24});
}

}  // namespace shell_snapshot_test
