// The drawing side behind the main form: the cursor and readout follow the mouse over the paint
// box, the wheel zooms about the centre, a middle-button drag pans, zooms that would leave the
// limits and extents of an empty drawing are refused with their messages, and the status panel
// and stored-view buttons follow the settings.
#include <gtest/gtest.h>

#include <cmath>

#include "display/tracking_settings.h"
#include "drawing/entity_builders.h"
#include "drawing/entity_views.h"
#include "ui/main_form_fixture.h"
#include "ui/real_time_pan.h"
#include "ui/coordinate_entry.h"
#include "ui/simple_drafting.h"
#include "ui/status_panel.h"

namespace linework {
namespace {

using test::MainFormTest;

// Pixel rows run down while drawing y runs up, so the tests write a drawing y as Bottom() - y;
// MoveTo pumps so the form has handled each move before anything is read.
struct ViewTrackingTest : MainFormTest {
    SystemVariableImage& Image() { return form->Engine().image; }
    ViewTransform View() { return *ReadView(Image(), kCurrentViewDouble); }
    POINT OnScreen(int x, int y) { return form->PaintBox1().ClientToScreen({x, y}); }
    void MoveTo(int x, int y) {
        const POINT at = OnScreen(x, y);
        h.mouseMove(at.x, at.y);
        h.pump();
    }
    std::string Readout() { return form->StatusBar1().Panels(2).text; }
    int Bottom() { return form->PaintBox1().Height() - 1; }
};

TEST_F(ViewTrackingTest, TheReadoutFollowsTheMouse) {
    Start();
    MoveTo(100, 50);
    // In the starting view one drawing unit is one pixel from the box's bottom-left, so pixel
    // (100, 50) reads as 100 and Bottom() - 50.
    EXPECT_EQ(Readout(), "G100.0," + std::to_string(Bottom() - 50) + ".0,st");
    Image().SetByte(tracking_var::kRelative, 1);
    Image().SetDouble(tracking_var::kUserOriginX, 40);
    MoveTo(101, 50);
    // With the relative readout on, G becomes U and x counts from the user origin: 101 - 40 = 61.
    EXPECT_EQ(Readout(), "U61.0," + std::to_string(Bottom() - 50) + ".0,st");
}

TEST_F(ViewTrackingTest, GridSnapPullsTheCursorAndATooFineGridIsReported) {
    Start();
    Image().SetByte(tracking_var::kGridSnap, 1);
    Image().SetDouble(tracking_var::kGridSpacingX, 20);
    Image().SetDouble(tracking_var::kGridSpacingY, 20);
    // Pixel (109, Bottom() - 31) is drawing point (109, 31); the nearest points of a 20 grid are
    // 100 and 40.
    MoveTo(109, Bottom() - 31);
    EXPECT_EQ(Readout(), "G100.0,40.0,st");
    Image().SetDouble(tracking_var::kGridSpacingX, 4);
    // Button 30 is made a toggle and put down first, so that the refusal can be seen to raise it.
    form->SpeedButton(30).SetGroupIndex(30);
    form->SpeedButton(30).SetAllowAllUp(true);
    form->SpeedButton(30).SetDown(true);
    BoxSeen& seen = AnswerBox(1);
    MoveTo(120, 60);
    EXPECT_EQ(seen.text, form->Texts().Message(11));
    EXPECT_EQ(Image().Byte(tracking_var::kGridSnap), 0);
    EXPECT_FALSE(form->SpeedButton(30).Down());
}

TEST_F(ViewTrackingTest, TheWheelZoomsAboutTheCentre) {
    Start();
    const ViewTransform before = View();
    const double width = form->PaintBox1().Width(), height = form->PaintBox1().Height();
    form->Edit1().SetFocus();
    winplat::testing::keyDown(VK_CONTROL);
    h.wheel(120);
    winplat::testing::keyUp(VK_CONTROL);
    h.pump();
    const ViewTransform after = View();
    // Scale is drawing units per pixel (x = originX + pixel * scale), so one wheel notch of 120
    // doubles what a pixel covers.
    EXPECT_DOUBLE_EQ(after.scale, before.scale * 2);
    // The centre, origin plus half the box times the scale, stays put: for a box 600 wide going
    // from scale 1 to 2 the origin drops by 300.
    EXPECT_DOUBLE_EQ(after.originX + width * after.scale / 2, before.originX + width * before.scale / 2);
    EXPECT_DOUBLE_EQ(after.originY + height * after.scale / 2, before.originY + height * before.scale / 2);
}

TEST_F(ViewTrackingTest, AMiddleButtonDragPansTheView) {
    Start();
    MoveTo(200, 200);
    const ViewTransform before = View();
    winplat::testing::mouseButton(winplat::host::MouseButton::Middle, true);
    h.pump();
    // From (200, 200) to (260, 180) the mouse goes 60 pixels right and 20 rows up, the two amounts
    // the checks scale by scale / divisor.
    MoveTo(230, 190);
    MoveTo(260, 180);
    winplat::testing::mouseButton(winplat::host::MouseButton::Middle, false);
    h.pump();
    MoveTo(300, 300);  // no longer panning
    const ViewTransform after = View();
    // The pan drags the view by the move over the pan divisor of the input options.
    const double divisor = PanDivisorsFrom(static_cast<uint32_t>(Image().Integer(365))).pan;
    // For scale 1 and a divisor of 2 the origin would grow by 30 in x and 10 in y.
    EXPECT_DOUBLE_EQ(after.originX, before.originX + 60 * before.scale / divisor);
    EXPECT_DOUBLE_EQ(after.originY, before.originY + 20 * before.scale / divisor);
}

TEST_F(ViewTrackingTest, ShiftAndTheRightButtonCentreTheViewOnTheCursorAndTheMouseFollows) {
    Start();
    MoveTo(100, 50);
    const ViewTransform before = View();
    // The drawing point under pixel (100, 50), worked out from the view before the click.
    const double x = before.originX + 100 * before.scale, y = before.originY + (Bottom() - 50) * before.scale;
    winplat::testing::keyDown(VK_SHIFT);
    winplat::testing::mouseButton(winplat::host::MouseButton::Right, true);
    h.pump();
    const ViewTransform after = View();
    const double width = form->PaintBox1().Width(), height = form->PaintBox1().Height();
    EXPECT_DOUBLE_EQ(after.originX + width * after.scale / 2, x);
    EXPECT_DOUBLE_EQ(after.originY + height * after.scale / 2, y);
    EXPECT_EQ(after.scale, before.scale);
    POINT pointer{};
    GetCursorPos(&pointer);
    const POINT centre = form->PaintBox1().ClientToScreen(
        {static_cast<int>(std::lround(width / 2)), static_cast<int>(std::lround(Bottom() - height / 2))});
    // The pointer is moved to the box's centre as well; a pixel of slack covers the rounding of
    // half the width and height.
    EXPECT_NEAR(pointer.x, centre.x, 1);
    EXPECT_NEAR(pointer.y, centre.y, 1);
    winplat::testing::mouseButton(winplat::host::MouseButton::Right, false);
    winplat::testing::keyUp(VK_SHIFT);
    h.pump();
}

TEST_F(ViewTrackingTest, RefusedZoomsAndAnEmptyDrawingSayWhy) {
    CopyKit();
    Start();
    BoxSeen& empty = AnswerBox(1);
    // An empty drawing has no extents, so the zoom stops with message 20.
    form->Drafting().ZoomExtents();
    EXPECT_EQ(empty.text, form->Texts().Message(20));
    ViewTransform huge = View();
    huge.scale = 1e17;
    WriteView(Image(), kCurrentViewDouble, huge);
    // The drafting is told to take up the view just written, so the zoom below starts from scale
    // 1e17 and is refused.
    form->Drafting().UpdateViewTransform();
    BoxSeen& tooLarge = AnswerBox(1);
    form->Drafting().ZoomByFactor(2);
    EXPECT_EQ(tooLarge.text, form->Texts().Message(17));
    EXPECT_EQ(View().scale, 1e17);
}

TEST_F(ViewTrackingTest, ZoomExtentsShowsTheDrawingAndAsksAboutHiddenLayers) {
    CopyKit();
    Start();
    const Point line[] = {{0, 0}, {100, 10}};
    PushEntity(form->Engine().drawing, MakePolyline(line, {.layer = 2}));
    LayerTable layers(Image());
    // Layer 2, the first line's layer, gets the hidden flag on top of the flags it has.
    layers.SetWord(2, layers.Word(2) | layer_flag::kHidden);
    const Point shown[] = {{-50, -5}, {50, 5}};
    PushEntity(form->Engine().drawing, MakePolyline(shown));
    BoxSeen& question = AnswerBox(2);
    form->Drafting().ZoomExtents();
    EXPECT_EQ(question.text, form->Texts().Message(30));
    const double width = form->PaintBox1().Width();
    // After answer 2 only the shown line counts: it is 100 wide, so the scale is 105 units over
    // the box width; with the hidden line too the x extent would be 150.
    EXPECT_DOUBLE_EQ(View().scale, 1.05 * 100 / width);
}

TEST_F(ViewTrackingTest, TheStatusPanelAndViewButtonsFollowTheSettings) {
    CopyKit();
    Start();
    Image().SetDouble(tracking_var::kDrawingScale, 0.01);
    // The stored view at +30 copies the current one and the one at +50 differs in scale;
    // regeneration brings the labels and buttons up to date.
    WriteView(Image(), kCurrentViewDouble + 30, View());
    ViewTransform other = View();
    other.scale = 3;
    WriteView(Image(), kCurrentViewDouble + 50, other);
    form->Drafting().RegenerateDrawing();
    auto label = [&](const char* name) { return dynamic_cast<winforms::Label*>(form->FindComponent(name)); };
    // A drawing scale of 0.01 shows as 1:100, the same text ScaleCaption gives below.
    EXPECT_EQ(label("Label2")->Caption(), "1:100");
    // rfind from position 0 tests that the caption begins with message 39, then 0 and a line
    // break.
    EXPECT_EQ(label("Label7")->Caption().rfind(form->Texts().Message(39) + std::string("0\n"), 0), 0u);
    EXPECT_TRUE(form->SpeedButton(3).Down());
    EXPECT_EQ(form->SpeedButton(3).GetFont().Style(), winforms::FontBold);
    EXPECT_FALSE(form->SpeedButton(5).Down());
    EXPECT_EQ(form->SpeedButton(5).GetFont().Style(), winforms::FontBold);
    EXPECT_FALSE(form->SpeedButton(4).Down());
    EXPECT_EQ(form->SpeedButton(4).GetFont().Color(), 0x808080u);
}

TEST_F(ViewTrackingTest, StatusPicturesFollowTheCurrentWidthAndAMissingOneLeavesTheOld) {
    Start();
    std::filesystem::create_directories(folder.path() + "/BMP");
    winforms::Bitmap picture(6, 5);
    ASSERT_TRUE(picture.SaveToFile(WindowsFolder(folder.path()) + "BMP\\WIDTH3.BMP"));
    ASSERT_TRUE(winforms::Bitmap(7, 7).SaveToFile(WindowsFolder(folder.path()) + "BMP\\WIDTH10.BMP"));
    auto* width = dynamic_cast<winforms::Image*>(form->FindComponent("Image1"));
    ASSERT_NE(width, nullptr);
    CurrentProperties current(Image());
    // Sets the current width in the image, regenerates so the panel takes it up, and gives the
    // width of the picture now shown.
    auto shownWidth = [&](int value) {
        current.Set(CurrentProperties::Width, value);
        form->Drafting().RegenerateDrawing();
        return width->Picture().Width();
    };
    EXPECT_EQ(shownWidth(3), 6);
    EXPECT_EQ(shownWidth(4), 6);   // no WIDTH4.BMP: the old picture stays
    EXPECT_EQ(shownWidth(12), 7);  // wider than the largest picture: WIDTH10.BMP
    EXPECT_EQ(shownWidth(3), 6);
}

// --- the command steps under the cursor

struct TrackedStepsTest : ViewTrackingTest {
    // A dynamic_cast on a reference throws std::bad_cast if the drafting behind the form is
    // anything else.
    SimpleDrafting& Drafting() { return dynamic_cast<SimpleDrafting&>(form->Drafting()); }
    void Click(int x, int y) {
        MoveTo(x, y);
        winplat::testing::mouseButton(winplat::host::MouseButton::Left, true);
        h.pump();
        winplat::testing::mouseButton(winplat::host::MouseButton::Left, false);
        h.pump();
    }
    void PushStep(uint8_t kind, uint8_t points, uint8_t option5 = 0) {
        PushRequest request;
        request.kind = kind;
        request.pointsNeeded = points;
        request.option5 = option5;
        // As with any ASSERT in a helper, a failed push only leaves PushStep and the test carries
        // on.
        ASSERT_EQ(Drafting().Commands().PushCommandState(request), PushResult::Pushed);
    }
    // Removes the overlay from the screen, through the paint box's canvas as it is now.
    void HideOverlay() {
        winforms::PaintBox& box = form->PaintBox1();
        Drafting().Tracker().SetCanvas(&box.GetCanvas(), {box.Width(), box.Height()});
        Drafting().Tracker().HideAll();
    }
    // Whether the paint box, the overlay hidden, shows what a fresh regeneration of the drawing
    // shows: a move or click that left a trace on the screen makes the two differ.
    bool PaintBoxShowsAsRedrawn() {
        // Both shots are taken with the overlay hidden, so the cursor's own marks never count;
        // only the paint box's part is compared.
        HideOverlay();
        const winplat::test::Image traced = h.screenshot();
        form->Drafting().RegenerateDrawing();
        HideOverlay();
        const winplat::test::Image fresh = h.screenshot();
        const RECT paintBox = ScreenRect(form->PaintBox1());
        return winplat::test::crop(traced, paintBox) == winplat::test::crop(fresh, paintBox);
    }
    void GridSnap(double spacing) {
        Image().SetByte(tracking_var::kGridSnap, 1);
        Image().SetDouble(tracking_var::kGridSpacingX, spacing);
        Image().SetDouble(tracking_var::kGridSpacingY, spacing);
    }
};

TEST_F(TrackedStepsTest, AClickTakesTheSnappedPointThroughThePointEntryAndTheBandFollowsTheCursor) {
    Start();
    GridSnap(20);
    PushStep(command_kind::kPolyline, 1);
    Image().SetByte(entry_variable::kBeepOnPoint, 0);
    Click(109, Bottom() - 31);  // snaps to (100, 40)
    // The taken point lands in the image as the input point, its y in the double after x, and as
    // the last point, with point status 1.
    EXPECT_EQ(Image().Double(entry_variable::kInputPointX), 100);
    EXPECT_EQ(Image().Double(entry_variable::kInputPointX + 1), 40);
    EXPECT_EQ(Image().Double(entry_variable::kLastPointX), 100);
    EXPECT_EQ(Image().Integer(entry_variable::kPointStatus), 1);
    CursorTracker& tracker = Drafting().Tracker();
    // 149 rounds to 140 and 72 to 80 on the 20 grid, so the band runs from the first point to
    // (140, 80).
    MoveTo(149, Bottom() - 72);  // snaps to (140, 80)
    EXPECT_TRUE(tracker.Shown().rubberBand) << "the polyline waits for its next point";
    EXPECT_EQ(tracker.step.reference, (Point{100, 40}));
    EXPECT_EQ(Drafting().Commands().Stack().Top().bandEnd, (Point{140, 80}));
    // Row Bottom() - 79 also snaps to 80, so the second vertex is the same (140, 80) the band
    // showed.
    Click(149, Bottom() - 79);
    const Drawing& drawing = form->Engine().drawing;
    ASSERT_NE(drawing.head, 0u);
    const PolylineView drawn(drawing[drawing.head]);
    ASSERT_EQ(drawn.VertexCount(), 2);
    EXPECT_EQ(drawn.Vertex(0), (Point{100, 40}));
    EXPECT_EQ(drawn.Vertex(1), (Point{140, 80}));
}

TEST_F(TrackedStepsTest, AnObjectSnapModeOfTheStepsMovesTheClickOntoTheEntity) {
    Start();
    const Point line[] = {{100, 100}, {200, 100}};
    PushEntity(form->Engine().drawing, MakePolyline(line));
    PushStep(command_kind::kPolyline, 1);
    // Under mode 3 the click at (197, 101) is moved to (200, 100), the line's end.
    Drafting().Tracker().SetObjectSnapMode(3);
    Click(197, Bottom() - 101);
    EXPECT_EQ(Image().Double(entry_variable::kInputPointX), 200);
    EXPECT_EQ(Image().Double(entry_variable::kInputPointX + 1), 100);
    EXPECT_TRUE(Drafting().Tracker().Shown().aperture);
}

TEST_F(TrackedStepsTest, TheWindowOfAnEmptyPickFollowsTheDragAndItsBandShowsTheMethod) {
    Start();
    PushStep(command_kind::kObjectSelection, 1);
    DrawingSelection& selection = Drafting().Selection();
    CursorTracker& tracker = Drafting().Tracker();
    MoveTo(100, Bottom() - 100);
    EXPECT_TRUE(tracker.Shown().pickBox);
    Click(100, Bottom() - 100);  // nothing there: the first corner of a window
    // The cursor rests on the corner: at it counts as below it, a fence.
    ASSERT_EQ(selection.Method(), selection_method::kFence);
    MoveTo(150, Bottom() - 150);
    // Up and right of the corner gives crossing while crossingByDefault is still untouched.
    EXPECT_EQ(selection.Method(), selection_method::kCrossing);
    MoveTo(150, Bottom() - 60);  // below: a fence, drawn as a dotted line
    EXPECT_EQ(selection.Method(), selection_method::kFence);
    // A fence is drawn as a dotted line, not a rectangle, and the fence method button goes down
    // with it.
    EXPECT_TRUE(tracker.step.dotted);
    EXPECT_FALSE(tracker.step.rectangle);
    EXPECT_TRUE(tracker.Shown().rubberBand);
    EXPECT_TRUE(form->SpeedButton(step_button::kFenceMethod).Down());
    // With crossingByDefault off, left of the corner gives a window and right of it crossing.
    Drafting().Commands().settings.crossingByDefault = false;
    MoveTo(60, Bottom() - 150);  // above and left: a window, a solid rectangle
    EXPECT_EQ(selection.Method(), selection_method::kWindow);
    EXPECT_FALSE(tracker.step.dotted);
    EXPECT_TRUE(tracker.step.rectangle);
    MoveTo(160, Bottom() - 150);  // above and right: crossing, dotted
    EXPECT_EQ(selection.Method(), selection_method::kCrossing);
    EXPECT_TRUE(tracker.step.dotted);
    EXPECT_FALSE(form->SpeedButton(step_button::kFenceMethod).Down());
}

TEST_F(TrackedStepsTest, ClicksAndMovesOfALineLeaveNoTraceOnceTheOverlayIsHidden) {
    Start();
    form->SpeedButton(step_button::kPolyline).Click();
    h.pump();
    MoveTo(120, 90);
    Click(120, 90);
    MoveTo(200, 150);
    MoveTo(360, 270);
    Click(360, 270);
    MoveTo(300, 100);
    // Moves and clicks with the band shown must leave nothing once the overlay is hidden, and the
    // two clicks make one two-vertex polyline.
    EXPECT_TRUE(PaintBoxShowsAsRedrawn());
    const PolylineView drawn(form->Engine().drawing[form->Engine().drawing.head]);
    EXPECT_EQ(drawn.VertexCount(), 2);
}

TEST_F(TrackedStepsTest, ALineDraggedAndClickedLeavesNoTraceOnceTheOverlayIsHidden) {
    Start();
    form->SpeedButton(step_button::kPolyline).Click();
    h.pump();
    const POINT a = OnScreen(120, 90), b = OnScreen(360, 270);
    h.drag(a.x, a.y, b.x, b.y);
    h.advance(800);
    h.click(b.x, b.y);
    h.advance(600);
    CursorTracker& tracker = Drafting().Tracker();
    EXPECT_EQ(tracker.step.reference, (Point{form->Engine().image.Double(2), form->Engine().image.Double(3)}));
    // The same check as above, reached here by a drag and a click with the host's clock moved on
    // between them.
    EXPECT_TRUE(PaintBoxShowsAsRedrawn());
    const PolylineView drawn(form->Engine().drawing[form->Engine().drawing.head]);
    EXPECT_EQ(drawn.VertexCount(), 2);
}

TEST_F(TrackedStepsTest, APreviewCutShortByTheNextMoveStartsAgainFromItBeforeTheMoveEnds) {
    Start();
    Drawing& drawing = form->Engine().drawing;
    constexpr int kSelected = 40;  // more than one stride of the preview's look at the queue
    for (int k = 0; k < kSelected; ++k) {
        const Point line[] = {{10.0 + k, 10}, {10.0 + k, 50}};
        EntityRecord record = MakePolyline(line);
        // Each line is marked selected in its kind-and-flags byte, so the move has 40 entities to
        // preview.
        record.SetByte(entity_field::kKindAndFlags, static_cast<uint8_t>(record.KindAndFlags() | entity_flag::kSelected));
        PushEntity(drawing, std::move(record));
    }
    PushStep(command_kind::kMove, 2);
    // The first of the move's two points is given directly, and from here the preview must exist.
    Drafting().Commands().AcceptPoint({10, 10});  // the base point: the preview starts
    CursorTracker& tracker = Drafting().Tracker();
    ASSERT_NE(tracker.preview, nullptr);
    MoveTo(15, 100);
    std::vector<std::string> readouts;
    Drafting().hooks.setReadout = [&](std::string_view text) { readouts.emplace_back(text); };
    const POINT next = OnScreen(40, 100);
    // This move is put on the host's queue with no pump, so it is waiting while TrackMouse runs.
    winplat::testing::mouseMove(next.x, next.y);  // the mouse goes on while the move to (20, 100) is tracked
    form->Drafting().TrackMouse(20, 100);
    // The preview at (20, 100) gave up; before the move returned, the waiting one was tracked and
    // its preview drawn whole.
    ASSERT_EQ(readouts.size(), 2u);
    // The second readout starts with R, the tracker sits at the waiting move's x of 40, and all 40
    // selected entities were drawn.
    EXPECT_EQ(readouts[1].rfind("R", 0), 0u);
    EXPECT_EQ(tracker.Pixel().x, 40);
    EXPECT_EQ(tracker.preview->Drawn(), static_cast<size_t>(kSelected));
    h.pump();
    EXPECT_EQ(readouts.size(), 2u) << "nothing was left for the loop";
    // A pass a click asks for lets nothing through: the click lands where it was given.
    Drafting().hooks.setReadout = nullptr;
    const POINT later = OnScreen(70, 10);
    winplat::testing::mouseMove(later.x, later.y);
    // The result is (55, Bottom() - 10) though a move to x 70 waits: one pixel is one unit in the
    // starting view, y counted up from the bottom row.
    EXPECT_EQ(Drafting().TrackedPointAt(55, 10), (Point{55, static_cast<double>(Bottom() - 10)}));
    h.pump();
}

// The entities of the drawing, newest first: "S" selected, "e" erased, "-" neither.
std::string SelectionMarks(const Drawing& drawing) {
    std::string marks;
    ForEachEntity(drawing, drawing.head, [&](EntityHandle at) {
        const EntityView entity(drawing[at]);
        // Erased is tested first, so an entity both erased and selected shows as e.
        marks += entity.Erased() ? 'e' : entity.Selected() ? 'S' : '-';
    });
    return marks;
}

TEST_F(TrackedStepsTest, AClickOrAWindowOfTheObjectSelectionMarksWhatItTakes) {
    struct Case {
        const char* what;
        bool crossingByDefault;
        POINT first, second;  // pixels; the second click only when the first found nothing
        const char* marks;    // the line from (100,100) to (200,100), the older one across the window's edge
    };
    // A crossing window from x 90 to 250 reaches the older line, which starts at 240; a window
    // from 90 to 190 holds nothing whole, as the newer line runs to 200.
    const Case cases[] = {
        {"a click on the line", true, {150, 100}, {-1, -1}, "S-"},
        {"a click on nothing, then a crossing window over the line", true, {90, 80}, {210, 120}, "S-"},
        {"a crossing window that takes both", true, {90, 80}, {250, 120}, "SS"},
        {"a window that holds the line only", false, {210, 80}, {90, 120}, "S-"},
        {"a window that holds nothing whole", false, {190, 80}, {90, 120}, "--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts a fresh application, so no selection or setting from the case before
        // carries over.
        TearDown();
        app.emplace();
        Start();
        Drawing& drawing = form->Engine().drawing;
        const Point across[] = {{240, 110}, {300, 110}};
        // The line across the edge is pushed first, so the newer line gives the first mark and
        // this one the second.
        PushEntity(drawing, MakePolyline(across));
        const Point line[] = {{100, 100}, {200, 100}};
        PushEntity(drawing, MakePolyline(line));
        Drafting().Commands().settings.crossingByDefault = c.crossingByDefault;
        PushStep(command_kind::kObjectSelection, 1);
        Drafting().Commands().SetEditButtonsMode(1);
        Click(c.first.x, Bottom() - c.first.y);
        if (c.second.x >= 0) Click(c.second.x, Bottom() - c.second.y);
        EXPECT_EQ(SelectionMarks(drawing), c.marks);
    }
}

TEST_F(TrackedStepsTest, AnEraseWaitingBelowTheSelectionErasesWhatWasPicked) {
    Start();
    Drawing& drawing = form->Engine().drawing;
    const Point other[] = {{100, 200}, {200, 200}};
    PushEntity(drawing, MakePolyline(other));
    const Point line[] = {{100, 100}, {200, 100}};
    PushEntity(drawing, MakePolyline(line));
    // The erase is pushed first, so it waits under the selection step on top.
    PushStep(command_kind::kErase, 0);
    PushStep(command_kind::kObjectSelection, 1);
    Click(150, Bottom() - 100);
    ASSERT_EQ(SelectionMarks(drawing), "S-");
    // Ending the selection step hands the picked line to the erase below, which leaves nothing
    // selected.
    Drafting().Commands().EndStep();
    EXPECT_EQ(SelectionMarks(drawing), "e-");
    EXPECT_EQ(Drafting().Selection().Count(), 0) << "nothing stays selected";
}

TEST_F(TrackedStepsTest, AScriptOfTheProgramSelectsAndErases) {
    Start();
    // Semicolons part the commands on one line; of the two lines, the older, (0, 0) to (1, 0),
    // ends up selected and the newer not.
    WriteFile("T.LKP", "line 0 0 1 0; line 5 5 6 6; sel 2 -1 -1 2 2\r\nstop\r\n");
    ASSERT_TRUE(form->RunScriptFile("T"));
    EXPECT_EQ(SelectionMarks(form->Engine().drawing), "-S");
    // A second script, run with the selection kept from the first, erases the selected line only.
    WriteFile("T.LKP", "erase\r\nstop\r\n");
    ASSERT_TRUE(form->RunScriptFile("T"));
    EXPECT_EQ(SelectionMarks(form->Engine().drawing), "-e");
}

TEST_F(TrackedStepsTest, EachEditDragsTheSelectionItsOwnWay) {
    struct Case {
        uint8_t kind;
        PreviewKind preview;
    };
    const Case cases[] = {{command_kind::kRotate, PreviewKind::Rotate},
                          {command_kind::kScale, PreviewKind::Scale},
                          {command_kind::kMove, PreviewKind::Move},
                          {command_kind::kStretch, PreviewKind::Move},
                          {command_kind::kCopy, PreviewKind::Move}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        PushStep(c.kind, 2);
        // The base point alone starts a preview even with nothing selected; stretch and copy use
        // the move preview.
        Drafting().Commands().AcceptPoint({10, 10});
        ASSERT_NE(Drafting().Tracker().preview, nullptr);
        EXPECT_EQ(Drafting().Tracker().preview->kind, c.preview);
        Drafting().Commands().EndStep();
    }
}

TEST_F(TrackedStepsTest, APointMarkerIsLeftWhereAPointWasTaken) {
    Start();
    Image().SetByte(entry_variable::kPointMarkers, 1);
    Image().SetInteger(entry_variable::kPointMarkerColour, static_cast<int32_t>(RGB(0, 255, 0)));
    PushStep(30, 2);  // a caller's step: it keeps its points
    Click(120, 80);
    MoveTo(300, 200);  // the cross-hair away from the marker; the band starts at its centre
    const POINT at = form->PaintBox1().ClientToScreen({120, 80});
    const winplat::test::Image shot = h.screenshot();
    // The marker is a plus whose arms reach 3 pixels from the centre, all green; & 0xFFFFFF drops
    // the top byte of the screen pixel.
    for (POINT arm : {POINT{0, -3}, POINT{0, 3}, POINT{-3, 0}, POINT{3, 0}, POINT{0, -1}, POINT{-1, 0}}) {
        EXPECT_EQ(shot.at(at.x + arm.x, at.y + arm.y) & 0xFFFFFF, 0x00FF00u) << arm.x << "," << arm.y;
    }
    // A pixel 4 out along an arm and one on the diagonal are not green, so the plus goes no
    // further and no square is filled.
    EXPECT_NE(shot.at(at.x + 4, at.y) & 0xFFFFFF, 0x00FF00u);
    EXPECT_NE(shot.at(at.x + 2, at.y + 2) & 0xFFFFFF, 0x00FF00u);
}

TEST(StatusPanelTextTest, ScaleCaptions) {
    // A scale s below 1 shows as 1:(1/s), above 1 as s:1, so 0.4 gives 1:2.5; zero and negatives
    // give 1:?, and a tiny scale prints its inverse in exponent form.
    EXPECT_EQ(ScaleCaption(0.01), "1:100");
    EXPECT_EQ(ScaleCaption(0.4), "1:2.5");
    EXPECT_EQ(ScaleCaption(1), "1:1");
    EXPECT_EQ(ScaleCaption(2.5), "2.5:1");
    EXPECT_EQ(ScaleCaption(0), "1:?") << "a file without a scale";
    EXPECT_EQ(ScaleCaption(-1), "1:?");
    EXPECT_EQ(ScaleCaption(1e-300), "1:1e+300");
    EXPECT_EQ(StatusPictureName("WIDTH", 3), "BMP\\WIDTH3.BMP");
}

TEST(StatusPanelTextTest, TheLayerNameIsShortenedToFit) {
    // Every character 5 pixels wide; the widest line counts.
    const auto width = [](std::string_view text) {
        const size_t line = text.find('\n');
        // The measure takes the longer of the parts before and after the first line break, and
        // each text it is given here has one.
        return static_cast<int>(5 * std::max(line, text.size() - line - 1));
    };
    // Room 44: 40 pixels of text at most, 8 characters.
    EXPECT_EQ(FitLayerText("V", 12, "ABCDEFGH", width, 44), "V12\nABCDEFGH");
    EXPECT_EQ(FitLayerText("V", 12, "ABCDEFGHI", width, 44), "V12\nABCDEFGH");
    // At room 43 eight characters (40 pixels) no longer fit, so the checks leave 4 pixels of the
    // room unused.
    EXPECT_EQ(FitLayerText("V", 12, "ABCDEFGHI", width, 43), "V12\nABCDEFG");
    EXPECT_EQ(FitLayerText("V", 1, "", width, 0), "V1\n");
}

}  // namespace
}  // namespace linework
