// The script functions that wait for the user through a command step of the drawing view
// ("getd", "fptp"), answered as a person would: clicks in the drawing, a number typed on the
// command line, Esc.
#include <cmath>

#include "ui/form_script_services.h"
#include "ui/main_form_fixture.h"
#include "drawing/entity_builders.h"
#include "drawing/entity_views.h"
#include "ui/simple_drafting.h"

namespace linework::test {
namespace {

using winplat::host::ModalKind;
using winplat::host::ModalLoop;
using winplat::test::Harness;

// Each Answer helper queues one handler on the harness h for the next modal form loop named
// kStepWaitName, so the order in which answers are queued is the order in which the step's waits
// get them. Each handler returns std::nullopt rather than a value.
class FormScriptStepsTest : public MainFormTest {
protected:
    // Writes the lines to T.LKP with a closing "stop" line, runs script "T" (named without its
    // extension), and returns the engine's last error text, which the tests expect to be empty
    // after a run without errors.
    std::string RunLines(const std::string& lines) {
        WriteFile("T.LKP", lines + "\r\nstop\r\n");
        EXPECT_TRUE(form->RunScriptFile("T"));
        return form->Engine().LastError();
    }
    double Var(char letter) { return form->Engine().variables.Letter(letter); }
    // A dynamic_cast to a reference throws std::bad_cast when the form's drafting is not a
    // SimpleDrafting, so a test using Side fails at once rather than reading another object.
    SimpleDrafting& Side() { return dynamic_cast<SimpleDrafting&>(form->Drafting()); }
    CommandStates& Commands() { return Side().Commands(); }

    // The drawing point a click at pixel (x, y) of the paint box gives.
    Point PointAt(int x, int y) { return Side().TrackedPointAt(x, y); }

    // Answers the next wait of the step by clicking at (x, y), keeping the prompt shown then.
    void AnswerClick(int x, int y, std::string* prompt = nullptr) {
        // The caption is read before the click, so the prompt kept is the one shown during this
        // wait; the paint-box client point is converted to screen coordinates because the harness
        // clicks on the screen.
        h.answer(ModalKind::Form, kStepWaitName, [this, x, y, prompt](const ModalLoop&) -> std::optional<INT_PTR> {
            if (prompt) *prompt = form->Label1().Caption();
            const POINT at = form->PaintBox1().ClientToScreen({x, y});
            h.click(at.x, at.y);
            return std::nullopt;
        });
    }
    // Queues an answer that types text into the command-line edit and presses Enter.
    void AnswerTyped(const std::string& text) {
        h.answer(ModalKind::Form, kStepWaitName, [this, text](const ModalLoop&) -> std::optional<INT_PTR> {
            form->Edit1().SetText(text);
            h.key(VK_RETURN);
            return std::nullopt;
        });
    }
    // Queues an answer that presses a single key, such as VK_ESCAPE to cancel the step.
    void AnswerKey(UINT key) {
        h.answer(ModalKind::Form, kStepWaitName, [this, key](const ModalLoop&) -> std::optional<INT_PTR> {
            h.key(key);
            return std::nullopt;
        });
    }
};

// The expected point goes through the same pixel-to-drawing mapping as the click, so the test does
// not depend on the view's scale. "getd 0 X" fills X and the letter after it, Y, and sets A to 1;
// the prompt is shown with a trailing space.
TEST_F(FormScriptStepsTest, GetdGivesTheClickedPointToTheTargetAndTheOneAfterIt) {
    Start();
    const Point expected = PointAt(40, 30);
    std::string prompt;
    AnswerClick(40, 30, &prompt);
    EXPECT_EQ(RunLines("A = getd 0 X \"Zadej bod\""), "");
    // Zero answers left shows that the step used exactly the one queued answer.
    EXPECT_EQ(h.answersQueued(), 0u);
    EXPECT_EQ(prompt, "Zadej bod ");
    EXPECT_EQ(Var('A'), 1);
    EXPECT_DOUBLE_EQ(Var('X'), expected.x);
    EXPECT_DOUBLE_EQ(Var('Y'), expected.y);
    EXPECT_EQ(form->Drafting().CommandDepth(), 0) << "the step is gone once answered";
}

// Mode 1 asks for a distance: the first click is taken under the first prompt and the second under
// the second, and D gets their straight-line length; clicks mapping to (0,0) and (3,4) would give
// 5.
TEST_F(FormScriptStepsTest, GetdOfADistanceTakesTwoClicksWithTheSecondPrompt) {
    Start();
    const Point a = PointAt(20, 20);
    const Point b = PointAt(80, 100);
    std::string first, second;
    AnswerClick(20, 20, &first);
    AnswerClick(80, 100, &second);
    EXPECT_EQ(RunLines("A = getd 1 D \"Od\" \"Do\""), "");
    EXPECT_EQ(h.answersQueued(), 0u) << "one click is not a distance";
    EXPECT_EQ(first, "Od ");
    EXPECT_EQ(second, "Do ");
    EXPECT_EQ(Var('A'), 1);
    EXPECT_DOUBLE_EQ(Var('D'), std::hypot(b.x - a.x, b.y - a.y));
    EXPECT_EQ(form->Drafting().CommandDepth(), 0);
}

// A typed number answers a distance step outright, with no clicks.
TEST_F(FormScriptStepsTest, GetdOfADistanceTakesATypedNumber) {
    Start();
    AnswerTyped("12.5");
    EXPECT_EQ(RunLines("A = getd 1 D \"Delka\""), "");
    EXPECT_EQ(Var('A'), 1);
    EXPECT_DOUBLE_EQ(Var('D'), 12.5);
}

// For a point step the lone "7" is refused and the step waits again; the second queued answer
// "10,20" then gives X = 10 and Y = 20.
TEST_F(FormScriptStepsTest, ALoneNumberIsNoPointButTypedCoordinatesAre) {
    Start();
    AnswerTyped("7");
    AnswerTyped("10,20");
    EXPECT_EQ(RunLines("A = getd 0 X \"Bod\""), "");
    EXPECT_EQ(h.answersQueued(), 0u) << "the step still waited after the lone number";
    EXPECT_EQ(Var('A'), 1);
    EXPECT_DOUBLE_EQ(Var('X'), 10);
    EXPECT_DOUBLE_EQ(Var('Y'), 20);
}

// Escape makes getd set A to 0 and leave X and Y as they were; the run stops, so the next line's
// "L = 3" never runs.
TEST_F(FormScriptStepsTest, EscCancelsTheStepAndTheScriptSeesIt) {
    Start();
    AnswerKey(VK_ESCAPE);
    EXPECT_EQ(RunLines("X = 3; Y = 4; L = 1; A = getd 0 X \"Bod\"; L = 2\r\nL = 3"), "");
    EXPECT_EQ(Var('A'), 0);
    EXPECT_EQ(Var('X'), 3) << "the targets keep their values";
    EXPECT_EQ(Var('Y'), 4);
    EXPECT_NE(Var('L'), 3) << "the run stopped";
    EXPECT_EQ(form->Drafting().CommandDepth(), 0) << "the cancelled step is gone";
}

// fptp gives the number of command states waiting: 0 on a fresh start, then 2 after pushing a
// two-point zoom window and a pan copied from it.
TEST_F(FormScriptStepsTest, FptpCountsTheStepsWaiting) {
    Start();
    EXPECT_EQ(RunLines("F = fptp"), "");
    EXPECT_EQ(Var('F'), 0);
    PushRequest zoom;
    zoom.kind = command_kind::kZoomWindow;
    zoom.pointsNeeded = 2;
    // ASSERT ends the test if a push is refused, since the count checked later would then say
    // nothing.
    ASSERT_EQ(Commands().PushCommandState(zoom), PushResult::Pushed);
    PushRequest pan = zoom;
    pan.kind = command_kind::kPan;
    ASSERT_EQ(Commands().PushCommandState(pan), PushResult::Pushed);
    EXPECT_EQ(RunLines("F = fptp"), "");
    EXPECT_EQ(Var('F'), 2);
}

// The polyline runs from a to b along y 60, then from b to c up x 200; the click at (200,120) lies
// on the second segment, not the first.
TEST_F(FormScriptStepsTest, GetlGivesTheSegmentOfThePolylineUnderTheClick) {
    Start();
    const Point a = PointAt(40, 60), b = PointAt(200, 60), c = PointAt(200, 160);
    ScriptVariables& v = form->Engine().variables;
    // The comma operator chains the assignments into one statement; pline then reads its three
    // vertices from these six letters.
    v.Letter('P') = a.x, v.Letter('Q') = a.y, v.Letter('R') = b.x, v.Letter('S') = b.y;
    v.Letter('T') = c.x, v.Letter('U') = c.y;
    ASSERT_EQ(RunLines("pline P Q R S T U"), "");
    const EntityHandle line = form->Engine().drawing.head;
    ASSERT_NE(line, 0u);
    std::string prompt;
    AnswerClick(200, 120, &prompt);
    // getl joins its two prompt strings and shows them with a trailing space.
    EXPECT_EQ(RunLines("A = getl 0 \"Vyber\" \" caru\""), "");
    EXPECT_EQ(h.answersQueued(), 0u);
    EXPECT_EQ(prompt, "Vyber caru ");
    EXPECT_EQ(Var('A'), 1);
    // The picked segment's ends land in four consecutive stored-value slots from kPickedSegment on
    // (start x, start y, end x, end y), and the picked polyline becomes drawing.current.
    const auto& slots = form->Engine().storedValues.slots;
    EXPECT_DOUBLE_EQ(slots[StoredValues::kPickedSegment], b.x) << "the second segment, not the first";
    EXPECT_DOUBLE_EQ(slots[StoredValues::kPickedSegment + 1], b.y);
    EXPECT_DOUBLE_EQ(slots[StoredValues::kPickedSegment + 2], c.x);
    EXPECT_DOUBLE_EQ(slots[StoredValues::kPickedSegment + 3], c.y);
    EXPECT_EQ(form->Engine().drawing.current, line);
    EXPECT_EQ(form->Drafting().CommandDepth(), 0);
}

// The click at (300,300) falls on an empty drawing, finds nothing, and the step waits again;
// Escape then ends it with A set to 0, replacing the earlier 5.
TEST_F(FormScriptStepsTest, GetlWaitsWhileTheClickFindsNothingAndEscGivesNoLine) {
    Start();
    AnswerClick(300, 300);
    AnswerKey(VK_ESCAPE);
    EXPECT_EQ(RunLines("A = 5; A = getl 0 \"Vyber\""), "");
    EXPECT_EQ(h.answersQueued(), 0u) << "the empty click did not end the pick";
    EXPECT_EQ(Var('A'), 0);
    EXPECT_EQ(form->Drafting().CommandDepth(), 0);
}

// insert is given scales 2 and 3 and angle 0 but no point, so it waits for a click; the new
// BlockInsert becomes drawing.head with its insertion point at the clicked point.
TEST_F(FormScriptStepsTest, InsertWithoutAPointPlacesTheBlockWhereTheUserClicks) {
    Start();
    Drawing& drawing = form->Engine().drawing;
    const BlockHandle door = AddBlockDef(drawing, "DOOR", {0, 0});
    const Point leaf[] = {{0, 0}, {0, 10}};
    AppendToBlock(drawing, door, MakePolyline(leaf));
    const Point expected = PointAt(120, 90);
    AnswerClick(120, 90);
    ASSERT_EQ(RunLines("insert DOOR 2 3 0"), "");
    EXPECT_EQ(h.answersQueued(), 0u);
    ASSERT_NE(drawing.head, 0u);
    ASSERT_EQ(drawing[drawing.head].Kind(), EntityKind::BlockInsert);
    const InsertView insert(drawing[drawing.head]);
    EXPECT_DOUBLE_EQ(insert.Insertion().x, expected.x);
    EXPECT_DOUBLE_EQ(insert.Insertion().y, expected.y);
    EXPECT_EQ(form->Drafting().CommandDepth(), 0);
}

// While the step waits the insert follows the cursor with the scales and angle the script gave;
// the preview ends with the step.
TEST_F(FormScriptStepsTest, TheInsertFollowsTheCursorWhileItsStepWaits) {
    Start();
    Drawing& drawing = form->Engine().drawing;
    const BlockHandle door = AddBlockDef(drawing, "DOOR", {0, 0});
    const Point leaf[] = {{0, 0}, {0, 10}};
    AppendToBlock(drawing, door, MakePolyline(leaf));
    double xScale = 0, angle = 0;
    size_t drawn = 0;
    // The handler moves the mouse and pumps messages so that the tracker builds its preview, and
    // reads the previewed insert's x scale, rotation and drawn count while the step still waits.
    // If there is no preview the values stay 0 and the checks below fail.
    h.answer(ModalKind::Form, kStepWaitName, [&](const ModalLoop&) -> std::optional<INT_PTR> {
        const POINT at = form->PaintBox1().ClientToScreen({120, 90});
        h.mouseMove(at.x, at.y);
        h.pump();
        if (const DragPreview* preview = Side().Tracker().preview; preview && preview->placing) {
            xScale = InsertView(preview->placing).XScale();
            angle = InsertView(preview->placing).Rotation();
            drawn = preview->Drawn();
        }
        h.click(at.x, at.y);
        return std::nullopt;
    });
    ASSERT_EQ(RunLines("insert DOOR 2 3 0.5"), "");
    EXPECT_EQ(xScale, 2);
    EXPECT_EQ(angle, 0.5);
    EXPECT_EQ(drawn, 1u);
    // Once the click ends the step, the tracker's preview pointer is null.
    EXPECT_EQ(Side().Tracker().preview, nullptr);
    ASSERT_NE(drawing.head, 0u);
    EXPECT_EQ(drawing[drawing.head].Kind(), EntityKind::BlockInsert);
}

// The sketch adds a line for each move of the cursor while its step waits; the click ends it, and
// one undo takes the whole sketch back.
TEST_F(FormScriptStepsTest, TheSketchDrawsLinesAsTheCursorMovesUntilTheClick) {
    // The cursor is placed at (100,100) before the sketch starts, so that point starts the first
    // line.
    Start();
    const POINT start = form->PaintBox1().ClientToScreen({100, 100});
    h.mouseMove(start.x, start.y);
    h.pump();
    std::string prompt;
    h.answer(ModalKind::Form, kStepWaitName, [&](const ModalLoop&) -> std::optional<INT_PTR> {
        prompt = form->Label1().Caption();
        // Each of the three moves adds one line, from the previous cursor point to the new one.
        for (POINT to : {POINT{120, 100}, POINT{120, 80}, POINT{140, 80}}) {
            const POINT at = form->PaintBox1().ClientToScreen(to);
            h.mouseMove(at.x, at.y);
            h.pump();
        }
        h.click(form->PaintBox1().ClientToScreen({140, 80}).x, form->PaintBox1().ClientToScreen({140, 80}).y);
        return std::nullopt;
    });
    ASSERT_EQ(RunLines("sketch 0 \"Kresli\""), "");
    EXPECT_EQ(prompt, "Kresli ");
    const Drawing& drawing = form->Engine().drawing;
    std::vector<std::pair<Point, Point>> lines;
    // The walk starts at drawing.head, the newest entity, so the expected list puts the last
    // move's line first.
    ForEachEntity(drawing, drawing.head, [&](EntityHandle at) {
        const PolylineView line(drawing[at]);
        lines.emplace_back(line.Vertex(0), line.Vertex(1));
    });
    const auto world = [&](int x, int y) { return PointAt(x, y); };
    const std::vector<std::pair<Point, Point>> expected{{world(120, 80), world(140, 80)},
                                                        {world(120, 100), world(120, 80)},
                                                        {world(100, 100), world(120, 100)}};
    EXPECT_EQ(lines, expected);
    // The mouse moves on after the sketch: nothing more is added.
    const POINT later = form->PaintBox1().ClientToScreen({200, 200});
    h.mouseMove(later.x, later.y);
    h.pump();
    size_t count = 0;
    ForEachEntity(drawing, drawing.head, [&](EntityHandle) { ++count; });
    EXPECT_EQ(count, 3u);
    // A single "u" takes back all three lines; they stay in the list and are only marked erased.
    ASSERT_EQ(RunLines("u"), "");
    ForEachEntity(drawing, drawing.head, [&](EntityHandle at) { EXPECT_TRUE(drawing[at].Erased()); });
}

// Escape at the insert's point wait leaves drawing.head at 0 and L at 1, because the run stops
// before "L = 2".
TEST_F(FormScriptStepsTest, EscDuringTheInsertStepAddsNothingAndStopsTheRun) {
    Start();
    Drawing& drawing = form->Engine().drawing;
    AddBlockDef(drawing, "DOOR", {0, 0});
    AnswerKey(VK_ESCAPE);
    ASSERT_EQ(RunLines("L = 1; insert DOOR 1 1 0\r\nL = 2"), "");
    EXPECT_EQ(drawing.head, 0u) << "no point, no insert";
    EXPECT_EQ(Var('L'), 1);
    EXPECT_EQ(form->Drafting().CommandDepth(), 0) << "the step went with the stop";
}

}  // namespace
}  // namespace linework::test
