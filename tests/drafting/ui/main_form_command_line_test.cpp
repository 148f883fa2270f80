// The command line of the main form, driven by keystrokes: typed commands through the kit's
// COMMAND hook, and coordinates for a waiting step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "drawing/entity_dump.h"
#include "files/drawing_file_reader.h"
#include "winplat/controls.h"
#include "ui/form_command_line.h"
#include "ui/main_form_fixture.h"
#include "ui/simple_drafting.h"

namespace linework::test {
namespace {

// Adds command-line helpers to the main-form fixture; every case types into the form's Edit1 box
// as a user would and then reads the engine's state.
class MainFormCommandLineTest : public MainFormTest {
protected:
    // Clears and focuses the box first, so the keystrokes land on the command line and replace any
    // line an earlier Enter left there selected. The pump lets the form handle Enter before the
    // caller checks anything.
    void TypeLine(std::string_view text) {
        form->Edit1().SetText("");
        form->Edit1().SetFocus();
        h.type(text);
        h.key(VK_RETURN);
        h.pump();
    }
    // The reference dynamic_cast throws std::bad_cast if the form's drafting side is not a
    // SimpleDrafting, such as a RecordingDrafting passed to Start.
    SimpleDrafting& Drafting() { return dynamic_cast<SimpleDrafting&>(form->Drafting()); }
    void CloseAndSave(bool interactive);
};

TEST_F(MainFormCommandLineTest, ATypedLineRunsThroughTheKitsCommandHook) {
    CopyKit();
    Start();
    TypeLine("sv 100 42");
    EXPECT_EQ(form->Engine().LastError(), "");
    // Integer system variables are stored from kFirstIntegerNumber up, so variable 100 is read at
    // index 100 minus that number.
    EXPECT_EQ(form->Engine().image.Integer(100 - SystemVariableImage::kFirstIntegerNumber), 42);
    EXPECT_EQ(form->Engine().store.GetTextLine(0), "sv 100 42");
}

TEST_F(MainFormCommandLineTest, TypingLineDrawsALine) {
    CopyKit();
    Start();
    TypeLine("line 0 0 10 10");
    EXPECT_EQ(form->Engine().store.GetTextLine(3), "line 0 0 10 10") << "the hook runs the typed line as its own";
    EXPECT_EQ(form->Engine().LastError(), "");
    const std::string dump = DumpDrawing(form->Engine().drawing);
    // A head of 0 would mean the drawing holds no entity, so nothing was drawn.
    ASSERT_NE(form->Engine().drawing.head, 0u) << dump;
    PolylineView drawn(form->Engine().drawing[form->Engine().drawing.head]);
    ASSERT_EQ(drawn.VertexCount(), 2) << dump;
    EXPECT_EQ(drawn.Vertex(0), (Point{0, 0})) << dump;
    EXPECT_EQ(drawn.Vertex(1), (Point{10, 10})) << dump;
}

// Enter leaves the typed line on the command line selected: the next typing replaces it instead of
// running on from its end, and an emptied line still repeats it.
TEST_F(MainFormCommandLineTest, EnterLeavesTheLineSelectedSoTheNextTypingReplacesIt) {
    CopyKit();
    Start();
    winforms::Edit& edit = form->Edit1();
    edit.SetText("");
    edit.SetFocus();
    auto selection = [&] {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageA(edit.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return std::pair<DWORD, DWORD>{start, end};
    };
    auto enter = [&](std::string_view text) {
        h.type(text);
        h.key(VK_RETURN);
        h.pump();
        EXPECT_EQ(form->Engine().LastError(), "") << text;
    };
    enter("line 0 0 500 300");
    EXPECT_EQ(edit.Text(), "line 0 0 500 300") << "the line stays for the user to see and run again";
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 16})) << "the whole line is selected";
    enter("circle 200 150 80");
    EXPECT_EQ(form->Engine().store.GetTextLine(3), "circle 200 150 80");
    edit.SetText("");
    enter("");
    EXPECT_EQ(form->Engine().store.GetTextLine(3), "circle 200 150 80") << "an empty Enter runs the last line again";
    EXPECT_EQ(edit.Text(), "circle 200 150 80");
    std::vector<std::string> drawn;
    const Drawing& drawing = form->Engine().drawing;
    // Walks every entity from the head. Sorting the dumps makes the check independent of the order
    // of the walk.
    ForEachEntity(drawing, drawing.head, [&](EntityHandle at) { drawn.push_back(DumpEntity(drawing, drawing[at])); });
    std::sort(drawn.begin(), drawn.end());
    // The start and end points lie one radius from the centre on the x axis: 200 + 80 gives 280.
    const std::string circle = "circle flags=0x00 layer=0 colour=0 width=0 centre=(200,150) start=(280,150) "
                               "end=(280,150) type=0";
    // The circle appears twice, once for the typed line and once for the empty Enter that repeated
    // it.
    EXPECT_EQ(drawn, (std::vector<std::string>{
                         circle, circle,
                         "line flags=0x00 layer=0 colour=0 width=0 aux=0 end=0 style=0 vertices=2 (0,0) (500,300)"}));
}

TEST_F(MainFormCommandLineTest, TypedCoordinatesReachTheWaitingStep) {
    CopyKit();
    Start();
    PushRequest request;
    request.kind = command_kind::kPolyline;
    request.pointsNeeded = 1;
    ASSERT_EQ(Drafting().Commands().PushCommandState(request), PushResult::Pushed);
    TypeLine("10,20");
    // The R prefix makes the pair relative to the last point: (10,20) + (5,0) gives the (15,20)
    // checked below.
    TypeLine("R5,0");
    // Length 5 at 90 degrees gives (0,5), as vertex 2 shows. The trig result is why that vertex is
    // compared with a tolerance.
    TypeLine("5<90");
    // With byte 13 of the image set to 1, a plain pair counts from the last point: (0,5) + (1,1)
    // gives (1,6).
    form->Engine().image.SetByte(13, 1);
    TypeLine("1,1");
    // The empty line ends the step, so the command stack is left with depth 0.
    TypeLine("");
    EXPECT_EQ(Drafting().Commands().Stack().Depth(), 0);
    const Drawing& drawing = form->Engine().drawing;
    ASSERT_NE(drawing.head, 0u);
    PolylineView drawn(drawing[drawing.head]);
    ASSERT_EQ(drawn.VertexCount(), 4) << DumpDrawing(drawing);
    EXPECT_EQ(drawn.Vertex(0), (Point{10, 20}));
    EXPECT_EQ(drawn.Vertex(1), (Point{15, 20}));
    EXPECT_NEAR(drawn.Vertex(2).x, 0, 1e-12);
    EXPECT_NEAR(drawn.Vertex(2).y, 5, 1e-12);
    EXPECT_NEAR(drawn.Vertex(3).x, 1, 1e-12);  // relative to the last point (0, 5)
    EXPECT_NEAR(drawn.Vertex(3).y, 6, 1e-12);
}

TEST_F(MainFormCommandLineTest, ACommandButtonSetsTheCodeThatAnEmptyEnterRepeats) {
    Start();
    struct Case {
        int button;
        uint8_t code;
        uint8_t kind;
    };
    // Each case gives a speed button, the code the command line should keep for it, and the kind
    // of command it pushes.
    const Case cases[] = {{56, 11, command_kind::kPolyline}, {19, 2, command_kind::kPan}, {11, 1, command_kind::kZoomWindow}};
    for (const Case& c : cases) {
        form->SpeedButton(c.button).Click();
        h.pump();
        ASSERT_TRUE(Drafting().Commands().CommandActive()) << c.button;
        EXPECT_EQ(Drafting().Commands().Stack().Top().kind, c.kind);
        EXPECT_EQ(form->CommandLineInput()->Line().LastCommandCode(), c.code);
        // Resetting clears the active command, but the command line keeps its last code. That is
        // why the empty Enter below can start the same button's command again.
        Drafting().Commands().ResetCommandState();
        TypeLine("");
        ASSERT_TRUE(Drafting().Commands().CommandActive()) << "an empty Enter starts button " << c.button << " again";
        EXPECT_EQ(Drafting().Commands().Stack().Top().kind, c.kind);
        Drafting().Commands().ResetCommandState();
    }
    // Zoom window sets its code only from the idle state.
    form->SpeedButton(56).Click();
    h.pump();
    form->SpeedButton(11).Click();
    h.pump();
    EXPECT_EQ(form->CommandLineInput()->Line().LastCommandCode(), 11);
}

// A drawing changed by typing (a script's line) or by an interactive step is modified; closing
// asks to save it, the save writes it under its name and the program closes without asking more.
void MainFormCommandLineTest::CloseAndSave(bool interactive) {
    CopyKit();
    Start();
    ASSERT_FALSE(form->Engine().DrawingModified());
    if (interactive) {
        PushRequest request;
        request.kind = command_kind::kPolyline;
        request.pointsNeeded = 1;
        ASSERT_EQ(Drafting().Commands().PushCommandState(request), PushResult::Pushed);
        // Two points followed by an empty line finish the polyline, which marks the drawing
        // modified just as a typed line does.
        TypeLine("10,20");
        TypeLine("30,40");
        TypeLine("");
    } else {
        TypeLine("line 10 20 30 40");
    }
    ASSERT_TRUE(form->Engine().DrawingModified());
    // Presses the first button of the save question. The box's text is then checked against
    // message 133.
    BoxSeen& seen = AnswerBox(1);
    form->Close();
    EXPECT_EQ(seen.text, form->Texts().Message(133));
    EXPECT_TRUE(form->Closing()) << "saved: no question after it";
    EXPECT_FALSE(form->Engine().DrawingModified());

    // Reads the saved file back through a context of its own, apart from the form. The save wrote
    // it as NONAME.LKD in the program folder.
    Drawing drawing;
    SystemVariableImage variables;
    DrawingTables tables;
    UndoRecorder undo;
    DrawingFileContext context{.drawing = drawing, .variables = variables, .tables = tables, .undo = undo,
                               .programFolder = WindowsFolder(folder.path())};
    LoadRequest request;
    request.fileName = "NONAME.LKD";
    // LoadDrawing returns 0 when the file loads.
    ASSERT_EQ(LoadDrawing(context, request), 0);
    ASSERT_NE(drawing.head, 0u);
    PolylineView saved(drawing[drawing.head]);
    ASSERT_EQ(saved.VertexCount(), 2) << DumpDrawing(drawing);
    EXPECT_EQ(saved.Vertex(0), (Point{10, 20}));
    EXPECT_EQ(saved.Vertex(1), (Point{30, 40}));
}

TEST_F(MainFormCommandLineTest, ClosingADrawingChangedByATypedLineSavesItWhenTheUserSaysSo) { CloseAndSave(false); }

TEST_F(MainFormCommandLineTest, ClosingADrawingChangedByAnInteractiveStepSavesItWhenTheUserSaysSo) {
    CloseAndSave(true);
}

}  // namespace
}  // namespace linework::test
