/*
 * Tests how CommandLine turns typed text, clicks and Enter or Esc into point entries, values and
 * commands for the command-state stack. Each test puts a step on the fixture's stack, sets entry
 * options as bytes and integers in the image, types into the surface's command line and checks
 * where the result lands: the input point in image doubles 4 and 5, the last point in 2 and 3, the
 * top step's counter and points, and the calls recorded by the surface, the selection and
 * RecordingHooks. At idle, Enter runs the typed line through script hooks, and an empty Enter
 * repeats by the last command code. Invalid text leaves the step waiting with the text kept for
 * correction.
 */
#include "ui/command_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "drawing/entity_builders.h"
#include "ui/command_states_fixture.h"
#include "ui/step_kinds.h"

namespace linework {
namespace {

// A step of a caller's own kind: it keeps its points and stays until ended.
constexpr uint8_t kPointWait = 20;

// Counts or notes each hook call, so tests can check beeps, markers, key-wait answers and menu
// repeats; bandShown and entryOn are switches that tests flip.
struct RecordingHooks : CommandLineHooks {
    bool entryOn = true;
    int enterPressed = 0;
    std::vector<bool> keyWaits;
    std::vector<std::string> typedLines;
    int menuRepeats = 0;
    int beeps = 0;
    bool bandShown = false;
    std::vector<std::pair<Point, uint32_t>> markers;
    bool RubberBandShown() const override { return bandShown; }
    void DrawPointMarker(Point at, uint32_t colour) override { markers.emplace_back(at, colour); }
    bool CommandEntryOn() const override { return entryOn; }
    void NoteEnterPressed() override { ++enterPressed; }
    void AnswerKeyWait(bool escaped) override { keyWaits.push_back(escaped); }
    void SetTypedLine(std::string_view line) override { typedLines.emplace_back(line); }
    void RepeatMenuLine() override { ++menuRepeats; }
    void Beep() override { ++beeps; }
    // A view that turns z into an offset of x, so a projected point shows where it came from.
    bool ProjectPoint3D(double x, double y, double z, Point& out) const override {
        // Projection adds z to x and fails when z is negative, which is why "1,2,3" gives (4,2)
        // and "1,2,-3" is refused.
        out = {x + z, y};
        return z >= 0;
    }
};

class CommandLineTest : public test::CommandStatesTest {
protected:
    RecordingHooks hooks;
    // Declared after hooks, so hooks already exists when the command line is built from the
    // fixture's ports.
    CommandLine line{CommandLinePorts{states, surface, selection, hooks, image, drawing, grammar}};

    // Applies the coordinate-entry defaults before each test body changes any of them.
    CommandLineTest() { SetCoordinateEntryDefaults(image); }

    // Types the text into the command line and presses the key.
    void Type(const std::string& text, char key = '\r') {
        // EnterCommandLine reads its text from the surface, so the text is put there first and
        // then the key is pressed.
        surface.commandLine = text;
        line.EnterCommandLine(key);
    }
    void WaitForPoints(uint8_t kind = kPointWait) { ASSERT_EQ(Push(kind, 2, "wait"), PushResult::Pushed); }
    // Image doubles 4 and 5 hold the last entered point.
    Point InputPoint() const { return {image.Double(4), image.Double(5)}; }
};

TEST_F(CommandLineTest, EntryFormsGiveThesePoints) {
    struct Case {
        const char* typed;
        uint8_t swap = 0, negX = 0, negY = 0, relative = 0;
        Point expected;
    };
    const std::vector<Case> cases = {
        {"10,20", 0, 0, 0, 0, {10, 20}},
        {"10,20", 0, 0, 0, 1, {15, 25}},  // relative to the last point (5, 5)
        {" -1.5 , 2e1 ", 0, 0, 0, 0, {-1.5, 20}},
        {"10,20", 1, 0, 0, 0, {20, 10}},
        {"10,20", 0, 1, 0, 0, {-10, 20}},
        {"10,20", 0, 0, 1, 0, {10, -20}},
        {"10,20", 1, 1, 1, 0, {-20, -10}},  // swapped first, then negated
        {"10,20", 1, 1, 0, 0, {-20, 10}},   // one axis negated: the order shows
        {"10,20", 1, 0, 1, 0, {20, -10}},
        {"5<90", 0, 0, 0, 0, {0, 5}},
        {"5<90", 0, 0, 0, 1, {5, 10}},
        {"2<-90", 0, 0, 0, 0, {0, -2}},
        {"4<450", 0, 0, 0, 0, {0, 4}},  // a full turn more
        {"1,2,3", 0, 0, 0, 0, {4, 2}},  // projected: x + z
        {"3*2,1+1", 0, 0, 0, 0, {6, 2}},
    };
    // Image bytes 12, 10, 11 and 13 switch swapping, negating x, negating y and relative-to-last
    // entry; the last point is reset to (5,5) for each case. Worked cases: (10,20) relative gives
    // (15,25); swapped then with x negated gives (-20,10); "5<90" gives (0,5), and (5,10) when
    // relative.
    for (const Case& c : cases) {
        image.SetByte(12, c.swap);
        image.SetByte(10, c.negX);
        image.SetByte(11, c.negY);
        image.SetByte(13, c.relative);
        image.SetDouble(2, 5);
        image.SetDouble(3, 5);
        states.ResetCommandState();
        WaitForPoints();
        Type(c.typed);
        EXPECT_NEAR(InputPoint().x, c.expected.x, 1e-12) << c.typed;
        EXPECT_NEAR(InputPoint().y, c.expected.y, 1e-12) << c.typed;
        // An accepted point moves the step from 0 to 1, stores the point as the step's first, and
        // clears the typed line.
        EXPECT_EQ(states.Stack().Top().step, 1) << c.typed;
        EXPECT_NEAR(states.Stack().Top().first.x, c.expected.x, 1e-12) << c.typed;
        EXPECT_EQ(surface.commandLine, "") << c.typed;
        // The point becomes the last point (doubles 2 and 3).
        EXPECT_NEAR(image.Double(2), c.expected.x, 1e-12) << c.typed;
    }
}

TEST_F(CommandLineTest, TextsThatMeanNothingLeaveTheStepWaiting) {
    // Each text fails to parse, or, for "1,2,-3", fails to project, so the step stays at 0 and
    // double 4 keeps the preset 77.
    for (const char* typed : {"10,x", "5<east", "abc", "1,2,", "1,2,x", "1,,2", "<5", "1,2,-3"}) {
        states.ResetCommandState();
        WaitForPoints();
        image.SetDouble(4, 77);
        Type(typed);
        EXPECT_EQ(states.Stack().Top().step, 0) << typed;
        EXPECT_EQ(image.Double(4), 77) << typed;
        EXPECT_EQ(surface.commandLine, typed) << typed;  // left for the user to mend
    }
}

TEST_F(CommandLineTest, RelativePrefixAddsTheBasePointInEitherCase) {
    for (const char* typed : {"R10,20", "r10,20", "R5<0"}) {
        states.ResetCommandState();
        WaitForPoints();
        // The click becomes the first point and the base, so the typed entry is the second point:
        // (100,200) + (10,20) = (110,220), and "R5<0" adds (5,0). A last point of -1000 would
        // expose any use of relative-to-last.
        line.AcceptPoint({100, 200});  // a click: the base point
        image.SetByte(13, 1);          // relative prefix wins over relative-to-last
        image.SetDouble(2, -1000);
        image.SetDouble(3, -1000);
        Type(typed);
        const Point expected = std::string(typed) == "R5<0" ? Point{105, 200} : Point{110, 220};
        EXPECT_NEAR(states.Stack().Top().second.x, expected.x, 1e-12) << typed;
        EXPECT_NEAR(states.Stack().Top().second.y, expected.y, 1e-12) << typed;
    }
}

TEST_F(CommandLineTest, ChangedSeparatorAndPrefixes) {
    // Integers 303 and 304 change the polar separator to 'a' and the relative prefix to '@'; 3 at
    // 0 degrees from (1,1) gives (4,1).
    image.SetInteger(303, 'a');
    image.SetInteger(304, '@');
    WaitForPoints();
    line.AcceptPoint({1, 1});
    Type("@3A0");  // the polar separator found in upper case too
    EXPECT_NEAR(states.Stack().Top().second.x, 4, 1e-12);
    EXPECT_NEAR(states.Stack().Top().second.y, 1, 1e-12);
}

TEST_F(CommandLineTest, DirectDistanceAlongTheRubberBand) {
    PushRequest request = Step(kPointWait, 2, "band");
    // option5 1 turns on the rubber band, from the first point towards the cursor.
    request.option5 = 1;
    ASSERT_EQ(states.PushCommandState(request), PushResult::Pushed);
    line.AcceptPoint({10, 10});
    states.MoveCursor({10, 50});  // the band points straight up
    // The cursor lies straight above (10,10), so 7 along the band gives (10,17).
    Type("7");
    EXPECT_NEAR(states.Stack().Top().second.x, 10, 1e-12);
    EXPECT_NEAR(states.Stack().Top().second.y, 17, 1e-12);
}

TEST_F(CommandLineTest, APlainNumberWithoutABandIsNothingUnlessAValueIsWanted) {
    WaitForPoints();
    Type("7");
    EXPECT_EQ(states.Stack().Top().step, 0);
    // The circle takes a typed radius once it has its centre.
    ASSERT_EQ(Push(command_kind::kCircle, 2, "circle"), PushResult::Pushed);
    Type("3,4");
    // Once the centre is given, 2.5 is taken as the radius; integer 6 reads 0 after a value,
    // compared with 1 after a click and 2 after an ending Enter or Esc in the other tests.
    Type("2.5");
    ASSERT_EQ(EntityCount(), 1);
    ArcView circle(drawing[drawing.head]);
    EXPECT_TRUE(circle.IsCircle());
    EXPECT_DOUBLE_EQ(circle.Radius(), 2.5);
    EXPECT_EQ(circle.Centre(), (Point{3, 4}));
    EXPECT_EQ(image.Integer(6), 0);  // a value
}

// A typed number is a value only for the kinds that take one in place of their second point, and
// only once the first point is given; every other kind, and those kinds at their first point,
// read it as a coordinate entry (which a bare number without a band is not).
TEST_F(CommandLineTest, EachStepKindTakesATypedValueOnlyWhereItStandsForTheSecondPoint) {
    const std::set<uint8_t> takeAValue = {command_kind::kCircle, command_kind::kRotate, command_kind::kScale};
    for (const StepKind& kind : kStepKinds) {
        // The idle entry waits for nothing; Enter answers the key wait itself.
        if (kind.kind == command_kind::kIdle || kind.kind == command_kind::kWaitKey) continue;
        for (uint8_t step : {0, 1}) {
            SCOPED_TRACE("kind " + std::to_string(kind.kind) + " step " + std::to_string(step));
            states.ResetCommandState();
            // Depth is forced to 0 so that each kind is pushed onto an empty stack.
            states.Stack().SetDepth(0);
            PushRequest request = Step(kind.kind, 2, "k");
            request.option5 = 0;  // no band: a bare number is no distance along it
            ASSERT_EQ(states.PushCommandState(request), PushResult::Pushed);
            states.Stack().Top().step = step;
            const bool wanted = step >= 1 && takeAValue.contains(kind.kind);
            EXPECT_EQ(StepAcceptsValue(StepKindOf(kind.kind), states.Stack().Top()), wanted);
            // Status is preset to -1, so a typed "7" that is not taken leaves -1, and one taken as
            // a value writes 0.
            image.SetInteger(entry_variable::kPointStatus, -1);
            Type("7");
            EXPECT_EQ(image.Integer(entry_variable::kPointStatus), wanted ? 0 : -1);
        }
    }
    // A caller's step that asks for a value (option 6 bit 0) takes one before any point.
    PushRequest distance = Step(kPointWait, 2, "distance");
    // Bit 0 of option6 asks for a value, which is taken even at step 0.
    distance.option6 = 1;
    ASSERT_EQ(states.PushCommandState(distance), PushResult::Pushed);
    image.SetInteger(entry_variable::kPointStatus, -1);
    Type("7");
    EXPECT_EQ(image.Integer(entry_variable::kPointStatus), 0);
}

TEST_F(CommandLineTest, ObjectNamesFindTheFirstVisibleTextExactly) {
    PushEntity(drawing, MakeText("DOOR", {1, 2}, {.layer = 5}));
    PushEntity(drawing, MakeText("door", {3, 4}));
    EntityHandle erased = PushEntity(drawing, MakeText("DOOR", {9, 9}));
    // Sets the erased flag on the entity's kind byte, so this DOOR is skipped.
    drawing[erased].SetByte(entity_field::kKindAndFlags, drawing[erased].KindAndFlags() | entity_flag::kErased);
    PushEntity(drawing, MakeText("DOOR", {30, 40}, {.layer = 6}));
    PushEntity(drawing, MakeText("DOOR", {50, 60}, {.layer = 7}));  // newest, hidden
    LayerTable layers(image);
    layers.SetWord(7, layers.Word(7) | layer_flag::kHidden);
    layers.SetWord(6, layers.Word(6) | layer_flag::kLocked);  // locked still counts
    WaitForPoints();
    Type("$DOOR");
    // The match is case-exact. The hidden newest DOOR and the erased one are passed over, and the
    // locked one on layer 6 at (30,40) is taken ahead of the older one on layer 5.
    EXPECT_EQ(InputPoint(), (Point{30, 40}));
    Type("$door");
    EXPECT_EQ(InputPoint(), (Point{3, 4}));
    Type("$WINDOW");
    // A name that matches nothing takes no point, so the step stays at 2 and the input point keeps
    // (3,4).
    EXPECT_EQ(states.Stack().Top().step, 2);  // still two: nothing more was taken
    EXPECT_EQ(InputPoint(), (Point{3, 4}));
}

TEST_F(CommandLineTest, EmptyEnterEndsTheStep) {
    ASSERT_EQ(Push(command_kind::kPolyline, 1, "line"), PushResult::Pushed);
    Type("0,0");
    Type("10,0");
    Type("10,10");
    // An empty Enter after three points ends the step: the stack empties, integer 6 becomes 2, and
    // one polyline of three vertices is drawn.
    Type("");
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(image.Integer(6), 2);
    ASSERT_EQ(EntityCount(), 1);
    PolylineView drawn(drawing[drawing.head]);
    ASSERT_EQ(drawn.VertexCount(), 3);
    EXPECT_EQ(drawn.Vertex(2), (Point{10, 10}));
}

TEST_F(CommandLineTest, EscInAFreshSelectionClearsIt) {
    ASSERT_EQ(Push(command_kind::kObjectSelection, 1, "select"), PushResult::Pushed);
    ASSERT_TRUE(states.SelectionStepActive());
    selection.calls.clear();
    // Esc in a selection step that has just been opened first clears the selection.
    Type("", '\x1b');
    ASSERT_FALSE(selection.calls.empty());
    EXPECT_EQ(selection.calls.front(), "clear");
    EXPECT_EQ(image.Integer(6), 2);
}

TEST_F(CommandLineTest, IdleEnterRunsTheTypedCommandThroughItsHook) {
    // The hook answers true only for COMMAND. A line of more than one word goes straight to
    // COMMAND; a single word is first tried as its own script, and when that fails, COMMAND
    // follows.
    surface.runScript = [](std::string_view name) { return name == "COMMAND"; };
    Type("line 0 0 10 10");
    EXPECT_EQ(surface.scripts, (std::vector<std::string>{"COMMAND"}));  // not one word: no own hook
    EXPECT_EQ(hooks.typedLines, (std::vector<std::string>{"line 0 0 10 10"}));
    EXPECT_EQ(line.LastCommandCode(), last_command::kTyped);
    surface.scripts.clear();
    Type("zoom");
    EXPECT_EQ(surface.scripts, (std::vector<std::string>{"zoom", "COMMAND"}));  // no ZOOM.LKP
    surface.scripts.clear();
    // With no hook function set, every script counts as present, so "zoom" runs alone.
    surface.runScript = nullptr;  // every hook is there
    Type("zoom");
    EXPECT_EQ(surface.scripts, (std::vector<std::string>{"zoom"}));
    surface.scripts.clear();
    // Words with a path sign, a drive colon or a dot are not tried as script names.
    for (const char* path : {"..\\LK", "C:LK", "a.b", "/x"}) Type(path);
    EXPECT_EQ(surface.scripts, (std::vector<std::string>(4, "COMMAND")));
}

TEST_F(CommandLineTest, TypedLinesAreCleanedAndBounded) {
    // Runs of blanks and tabs collapse to one space, and blanks at either end are dropped.
    Type(std::string("  sv   100\t 7 "));
    EXPECT_EQ(line.LastTypedCommand(), "sv 100 7");
    // 6 + 120 + 1 = 127 characters, the longest line accepted; one more character is refused.
    const std::string longest = "5$ = \"" + std::string(120, 'x') + "\"";  // 127 characters
    ASSERT_EQ(longest.size(), 127u);
    Type(longest);
    EXPECT_EQ(line.LastTypedCommand(), longest);
    EXPECT_TRUE(surface.refusals.empty());
    EXPECT_TRUE(surface.errors.empty());
    const size_t ran = surface.scripts.size();
    Type(longest + "y");
    // The refused line runs nothing and stays on the command line.
    EXPECT_EQ(surface.scripts.size(), ran);
    // Its length once cleaned and the limit, then the line's start (the whole stays on the line).
    EXPECT_EQ(surface.errors, (std::vector<std::string>{"message 158128message 159127\r\n" + longest.substr(0, 60) +
                                                        "\x85"}));
    EXPECT_EQ(surface.commandLine, longest + "y");
    EXPECT_EQ(line.LastTypedCommand(), longest);  // the refused line is not remembered
    // Blanks do not count against the bound once cleaned.
    Type("sv 1 " + std::string(200, ' ') + "2");
    EXPECT_EQ(line.LastTypedCommand(), "sv 1 2");
}

TEST_F(CommandLineTest, EmptyEnterRepeatsByTheLastCode) {
    struct Case {
        uint8_t code;
        int button;
    };
    // Each of these last-command codes clicks its own button on an empty Enter; the codes in the
    // next loop click nothing.
    for (Case c : {Case{1, 11}, Case{2, 19}, Case{5, 57}, Case{11, 56}, Case{20, 62}, Case{25, 63}, Case{29, 61},
                   Case{30, 58}, Case{31, 60}, Case{32, 59}}) {
        surface.clicked.clear();
        line.SetLastCommandCode(c.code);
        Type("");
        EXPECT_EQ(surface.clicked, std::vector<int>{c.button}) << int(c.code);
    }
    for (uint8_t code : {0, 3, 4, 12, 26, 35}) {
        surface.clicked.clear();
        line.SetLastCommandCode(code);
        Type("");
        EXPECT_TRUE(surface.clicked.empty()) << int(code);
    }
    // The menu-line code repeats through the RepeatMenuLine hook instead of clicking a button.
    line.SetLastCommandCode(last_command::kMenuLine);
    Type("");
    EXPECT_EQ(hooks.menuRepeats, 1);
    Type("sv 1 2");
    surface.scripts.clear();
    surface.commandLine.clear();
    // After a typed command, an empty Enter puts the last typed line back and runs it through
    // COMMAND again.
    line.EnterCommandLine('\r');
    EXPECT_EQ(surface.commandLine, "sv 1 2");  // put back and run again
    EXPECT_EQ(surface.scripts, (std::vector<std::string>{"COMMAND"}));
}

TEST_F(CommandLineTest, IdleEscAndWaitsOfScripts) {
    // Esc at idle drops the typed line without running or noting it.
    Type("sv 1 2", '\x1b');
    EXPECT_TRUE(surface.scripts.empty());
    EXPECT_TRUE(hooks.typedLines.empty());
    // With command entry off, Enter is only reported to NoteEnterPressed.
    hooks.entryOn = false;
    Type("sv 1 2");
    EXPECT_EQ(hooks.enterPressed, 1);
    EXPECT_TRUE(surface.scripts.empty());
    hooks.entryOn = true;
    // A line is not run while a script is running.
    surface.scriptRunning = true;
    Type("sv 1 2");
    EXPECT_TRUE(surface.scripts.empty());
    surface.scriptRunning = false;
    // In a script's key wait, Enter answers false and Esc true, and the typed text is never taken
    // as a point.
    ASSERT_EQ(Push(script_wait_kind::kKey, 0, "key"), PushResult::Pushed);
    Type("10,10");
    Type("", '\x1b');
    EXPECT_EQ(hooks.keyWaits, (std::vector<bool>{false, true}));
    EXPECT_EQ(image.Double(4), 0);  // no point was taken
}

TEST_F(CommandLineTest, AcceptPointBeepsWhenAsked) {
    WaitForPoints();
    line.AcceptPoint({1, 2});
    EXPECT_EQ(hooks.beeps, 0);
    // Byte 24 switches on the beep for each accepted point.
    image.SetByte(24, 1);
    line.AcceptPoint({3, 4});
    EXPECT_EQ(hooks.beeps, 1);
    EXPECT_EQ(image.Integer(6), 1);
}

TEST_F(CommandLineTest, APointGetsAMarkerWhileMarkersAreOnAndNoRubberBandShows) {
    struct Case {
        uint8_t markersOn;
        bool bandShown;
        bool marked;
    };
    // A marker is drawn only when markers are on and no rubber band is shown.
    const Case cases[] = {{0, false, false}, {1, false, true}, {1, true, false}, {0, true, false}};
    image.SetInteger(entry_variable::kPointMarkerColour, 0x12345678);
    for (const Case& c : cases) {
        WaitForPoints();
        hooks.markers.clear();
        image.SetByte(entry_variable::kPointMarkers, c.markersOn);
        hooks.bandShown = c.bandShown;
        Type("10,20");
        ASSERT_EQ(hooks.markers.size(), c.marked ? 1u : 0u) << int(c.markersOn) << " " << c.bandShown;
        if (c.marked) {
            EXPECT_EQ(hooks.markers[0].first, (Point{10, 20}));
            // The marker colour 0x12345678 loses its top byte and arrives as 0x345678.
            EXPECT_EQ(hooks.markers[0].second, 0x345678u) << "the colour's RGB part";
        }
        // Clears the stack so the next case pushes its wait step afresh.
        states.ResetCommandState();
    }
}

TEST_F(CommandLineTest, AClickedPointGoesThroughTheEntryLikeATypedOne) {
    WaitForPoints();
    image.SetByte(entry_variable::kBeepOnPoint, 1);
    // A click takes the same path as a typed point: it sets the input point, the last point,
    // status 1 and the beep, and becomes the step's first point.
    line.AcceptPoint({7, 8});
    EXPECT_EQ(InputPoint(), (Point{7, 8}));
    EXPECT_EQ(image.Double(entry_variable::kLastPointX), 7);
    EXPECT_EQ(image.Double(entry_variable::kLastPointX + 1), 8);
    EXPECT_EQ(image.Integer(entry_variable::kPointStatus), 1);
    EXPECT_EQ(hooks.beeps, 1);
    EXPECT_EQ(states.Stack().Top().first, (Point{7, 8}));
}

}  // namespace
}  // namespace linework
