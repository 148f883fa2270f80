// A form shown modally returns its modal result, answered through the harness like every modal
// loop: a button with a modal result clicked, the close box, an answer ending the loop, Close.
#include "forms_fixture.h"

namespace {

using namespace winforms;
using formstest::FormsTest;
using winplat::host::ModalKind;
using winplat::host::ModalLoop;

class ModalForm : public FormsTest {
protected:
    void SetUp() override {
        // The form made first becomes the main form, and the dialog comes after it.
        main = &plainForm(0, 0, 400, 300);
        dialog = &app->CreateForm<Form>();
        // The harness matches its answers to a modal loop by this name.
        dialog->SetName("Form4");
        dialog->SetCaption("System dialog");
        dialog->SetBorderStyle(BorderStyle::Dialog);
        dialog->SetBounds(100, 100, 200, 120);
        ok = &dialog->Add<Button>();
        ok->SetCaption("OK");
        ok->SetBounds(10, 10, 75, 25);
        // Clicking this button sets the dialog's modal result to mrOk, which ends its modal loop.
        ok->SetModalResult(mrOk);
        ok->SetParent(dialog);
    }

    // The screen point of a control's centre.
    static POINT centre(const Control& control) {
        // For the 75 by 25 OK button this gives client point (37,12), since integer division
        // rounds down, then converts it to screen coordinates.
        return control.ClientToScreen({control.Width() / 2, control.Height() / 2});
    }

    Form* main = nullptr;
    Form* dialog = nullptr;
    Button* ok = nullptr;
};

TEST_F(ModalForm, AButtonWithAModalResultEndsTheLoopWithIt) {
    bool mainEnabledMeanwhile = true;
    // The answer runs inside the dialog's modal loop. Returning nullopt leaves the loop to end by
    // what the callback did, here the click.
    h.answer(ModalKind::Form, "Form4", [&](const ModalLoop& loop) -> std::optional<INT_PTR> {
        EXPECT_EQ(loop.window, dialog->Handle());
        // The main form's state is recorded here because its being disabled can only be seen while
        // the loop runs.
        mainEnabledMeanwhile = IsWindowEnabled(main->Handle()) != FALSE;
        const POINT at = centre(*ok);
        h.click(at.x, at.y);
        return std::nullopt;
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_FALSE(mainEnabledMeanwhile) << "the other forms are disabled while the modal form shows";
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(dialog->Modal());
    // Each queued answer is used once.
    EXPECT_EQ(h.answersQueued(), 0u);
}

// A form that a modal one disabled keeps its controls from the focus, so that what draws or
// focuses itself there (a paint handler) cannot pull the keyboard away from the modal form.
TEST_F(ModalForm, TheFormsItDisabledCannotTakeTheFocusMeanwhile) {
    Edit& edit = main->Add<Edit>();
    edit.SetBounds(10, 10, 100, 21);
    edit.SetParent(main);
    main->ShowForm();
    ASSERT_TRUE(edit.CanFocus());
    h.answer(ModalKind::Form, "Form4", [&](const ModalLoop&) -> std::optional<INT_PTR> {
        EXPECT_FALSE(edit.CanFocus());
        EXPECT_TRUE(ok->CanFocus());
        ok->SetFocus();
        // The edit's form is disabled, so this request is ignored.
        edit.SetFocus();
        EXPECT_EQ(h.focus(), ok->Handle()) << "the focus stays on the modal form";
        EXPECT_EQ(h.activeWindow(), dialog->Handle());
        // Returning a result ends the loop directly with that result.
        return mrOk;
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(edit.CanFocus()) << "enabled again with its form";
    edit.SetFocus();
    EXPECT_EQ(h.focus(), edit.Handle());
}

TEST_F(ModalForm, TheCloseBoxAndCloseEndItWithCancel) {
    h.answer(ModalKind::Form, "Form4", [&](const ModalLoop&) -> std::optional<INT_PTR> {
        // A close message posted to the dialog is handled inside the loop and ends it with
        // mrCancel.
        PostMessageA(dialog->Handle(), WM_CLOSE, 0, 0);
        return std::nullopt;
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    h.answer(ModalKind::Form, "Form4", [&](const ModalLoop&) -> std::optional<INT_PTR> {
        dialog->Close();
        return std::nullopt;
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

TEST_F(ModalForm, ACloseQueryThatSaysNoKeepsItOpen) {
    int asked = 0;
    // The first query sets canClose false because asked is 1. The second sets it true because
    // asked is 2.
    dialog->OnCloseQuery = [&](Component&, bool& canClose) { canClose = ++asked > 1; };
    h.answer(ModalKind::Form, "Form4", [&](const ModalLoop&) -> std::optional<INT_PTR> {
        dialog->Close();
        EXPECT_TRUE(dialog->Visible()) << "the first close is refused";
        dialog->Close();
        return std::nullopt;
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(asked, 2);
}

TEST_F(ModalForm, AnAnswerMayEndTheLoopWithAResultOfItsOwn) {
    h.answer(ModalKind::Form, "Form4", [](const ModalLoop&) -> std::optional<INT_PTR> { return mrYes; });
    EXPECT_EQ(dialog->ShowModal(), mrYes);
    // The answer's result is also kept as the form's modal result.
    EXPECT_EQ(dialog->GetModalResult(), mrYes);
}

TEST_F(ModalForm, AModalFormInsideAModalFormReturnsToTheFirst) {
    Form& second = app->CreateForm<Form>();
    second.SetName("Form2");
    // Both answers are queued at the start. The one for Form2 runs when the inner ShowModal starts
    // inside this callback.
    h.answer(ModalKind::Form, "Form4", [&](const ModalLoop&) -> std::optional<INT_PTR> {
        EXPECT_EQ(second.ShowModal(), mrNo);
        EXPECT_FALSE(IsWindowEnabled(main->Handle())) << "still disabled for the outer form";
        return mrOk;
    });
    h.answer(ModalKind::Form, "Form2", [&](const ModalLoop&) -> std::optional<INT_PTR> {
        // The level counts the modal loops that are open, here the outer one and the inner one.
        EXPECT_EQ(app->ModalLevel(), 2);
        EXPECT_FALSE(IsWindowEnabled(dialog->Handle()));
        return mrNo;
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(app->ModalLevel(), 0);
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
}

TEST_F(ModalForm, AShownFormIsRefused) {
    winplat::testing::DebugCapture debug;
    // A form that is already showing gets mrNone and a debug message, and no loop runs.
    dialog->ShowForm();
    EXPECT_EQ(dialog->ShowModal(), mrNone);
    EXPECT_TRUE(debug.contains("cannot be shown modally"));
}

}  // namespace
