// The main form's start-up, timers, resizing, closing and the hooks into the script engine.
#include "ui/main_form.h"

#include <algorithm>
#include <cstring>

#include "drawing/block_definitions.h"
#include "drawing/entity_builders.h"
#include "drawing/layer_table.h"
#include "ui/close_query.h"
#include "ui/form_command_line.h"
#include "ui/form_command_surface.h"
#include "ui/form_commands.h"
#include "ui/form_layout.h"
#include "ui/form_script_services.h"
#include "ui/menu_commands.h"
#include "ui/picker_form.h"
#include "ui/screen_factor.h"
#include "ui/simple_drafting.h"
#include "winplat/commdlg.h"
#include "winplat/debug.h"
#include "winplat/host.h"
#include "winplat/memory.h"
#include "winplat/owners.h"

namespace linework {

namespace {

// The form's first bounds, set before it is centred on the screen; FormResize later only grows the
// client area when the visible panels need more room.
constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 480;
constexpr COLORREF kFormGrey = RGB(192, 192, 192);
// Four status panels are added at start: panel 1 shows the script status text and panel 2 the
// readout, and FormResize sets the first three widths again from the form's width while the last
// keeps its own.
constexpr int kStatusPanelWidths[] = {400, 42, 175, 0};
// The mode buttons from 56 to 64, both ends included, are enabled and disabled together with the
// menus.
constexpr int kModeButtonFirst = 56;
constexpr int kModeButtonLast = 64;
constexpr int kTraceColumns = 8;
// The readout's panel; setReadout writes to it only when the status bar has more panels than this
// index.
constexpr size_t kReadoutPanel = 2;

// The close questions as the form answers them.
class FormCloseQuestions : public CloseQuestions {
public:
    explicit FormCloseQuestions(MainForm& form) : form_(form) {}
    // The preset comes back unchanged while the message boxes do not exist yet, since AskQuestion
    // falls back to it.
    int Ask(int message, int preset) override { return form_.AskQuestion(message, preset); }
    bool ScriptRunning() const override { return form_.Engine().Running(); }
    bool DrawingModified() const override { return form_.Engine().DrawingModified(); }
    // The engine reports a successful save with 0; any other result counts as not saved.
    bool SaveDrawing() override { return form_.Engine().SaveDrawing() == 0; }
    void ShowNotSaved() override { form_.Boxes().ShowErrorMessage(form_.Texts().Message(kDrawingNotSavedMessage)); }

private:
    MainForm& form_;
};

// What loading a drawing tells the user, through the form's boxes and message table.
class FormDrawingMessages : public DrawingMessages {
public:
    explicit FormDrawingMessages(MainForm& form) : form_(form) {}
    void ShowError(int message, std::string_view suffix) override {
        // The message table's text comes first and the suffix is appended, as in every message
        // this class shows.
        form_.Boxes().ShowErrorMessage(form_.Texts().Message(message) + std::string(suffix));
    }
    void ShowInfo(int message, std::string_view suffix) override {
        form_.Boxes().ShowInfoMessage(form_.Texts().Message(message) + std::string(suffix));
    }
    // A prompt goes through the engine's host, which is this form, so it reaches the same prompt
    // line as the scripts' prompts.
    void ShowPrompt(std::string_view text) override { form_.Engine().Host().ShowPrompt(text); }
    std::string MessageText(int message) override { return form_.Texts().Message(message); }
    bool AskQuestion(int message, std::string_view suffix, bool information) override {
        const std::string text = form_.Texts().Message(message) + std::string(suffix);
        // The information flag picks the box kind; both kinds answer yes or no.
        return information ? form_.Boxes().AskInfoQuestion(text) : form_.Boxes().AskSaveQuestion(text);
    }
    // The views, the grid and the panels follow the drawing's settings.
    void SettingsTaken() override {
        // The view transform is updated before the regeneration, so the drawing is regenerated
        // with the view the new settings give, and the panels are refreshed last.
        form_.Drafting().UpdateViewTransform();
        form_.Drafting().RegenerateDrawing();
        form_.Drafting().RefreshPanels();
    }

private:
    MainForm& form_;
};

}  // namespace

// The construction order is load-bearing: the panels, status bar and non-visual parts must exist
// before the prompt line takes them, the engine before the services, functions and commands that
// hold it, and the drafting side before the view host.
MainForm::MainForm(winforms::Component* owner, MainFormSetup setup)
    : winforms::Form(owner), programFolder_(std::move(setup.programFolder)) {
    SetName("Form1");
    SetCaption("Linework");
    SetColor(kFormGrey);
    SetPosition(winforms::Position::ScreenCenter);
    SetBounds(0, 0, kDesignWidth, kDesignHeight);
    // One slot for each speed button, sized before the panels are built so they can fill it: the
    // tool buttons first, then the right and left icons.
    speedButtons_.resize(kToolButtons + kRightIcons + kLeftIcons);
    BuildTopPanel();
    statusBar_ = &Add<winforms::StatusBar>();
    statusBar_->SetName("StatusBar1");
    statusBar_->SetParent(this);
    statusBar_->SetAlign(winforms::Align::Bottom);
    for (int width : kStatusPanelWidths) statusBar_->AddPanel(width);
    BuildBottomPanel();
    BuildLeftPanel();
    BuildRightPanel();
    paintBox_ = &Add<winforms::PaintBox>();
    paintBox_->SetName("PaintBox1");
    paintBox_->SetParent(this);
    paintBox_->SetAlign(winforms::Align::Client);
    paintBox_->SetCursor(winforms::Cursor::Cross);
    paintBox_->OnPaint = [this](winforms::Component&) { FormPaint(); };
    paintBox_->OnMouseDown = [this](winforms::Component&, winforms::MouseButton button, winforms::ShiftState shift,
                                    int x, int y) { PaintBox1MouseDown(button, shift, x, y); };
    paintBox_->OnMouseUp = [this](winforms::Component&, winforms::MouseButton button, winforms::ShiftState, int x,
                                  int y) { PaintBox1MouseUp(button, x, y); };
    // Every mouse move goes straight to the drafting side, which tracks the cursor for the readout
    // and for whatever step is waiting.
    paintBox_->OnMouseMove = [this](winforms::Component&, winforms::ShiftState, int x, int y) {
        drafting_->TrackMouse(x, y);
    };
    BuildMenus();
    BuildNonVisual();
    // edit1_ is made by the Build calls above, so its key handlers can only be bound after them.
    edit1_->OnKeyDown = [this](winforms::Component&, WORD& key, winforms::ShiftState shift) { Edit1KeyDown(key, shift); };
    edit1_->OnKeyPress = [this](winforms::Component&, char& key) { Edit1KeyPress(key); };
    edit1_->OnKeyUp = [this](winforms::Component&, WORD& key, winforms::ShiftState) { Edit1KeyUp(key); };
    OnResize = [this](winforms::Component&) { FormResize(); };
    OnMouseWheel = [this](winforms::Component&, winforms::ShiftState shift, int delta, POINT, bool& handled) {
        FormMouseWheel(shift, delta, handled);
    };
    OnCloseQuery = [this](winforms::Component&, bool& canClose) { canClose = FormCloseQuery(); };
    // The form itself is the engine's script host and its system-variable effects; the casts pick
    // those two base interfaces.
    engine_ = std::make_unique<ScriptEngine>(static_cast<ScriptHost&>(*this), static_cast<SystemVariableEffects&>(*this),
                                             programFolder_);
    scriptServices_ = std::make_unique<FormScriptServices>(*this);
    // The script functions reach the form only through the services object, which must outlive
    // them.
    functions_ = std::make_unique<ScriptFunctions>(*engine_, *scriptServices_);
    commands_ = std::make_unique<ScriptCommands>(*engine_);
    drawingMessages_ = std::make_unique<FormDrawingMessages>(*this);
    // Drawing loads report their errors, questions and prompts through the form's boxes and
    // message table.
    commands_->Files().SetMessages(*drawingMessages_);
    // The prompt line takes the status bar, the bottom panel, the label, the edit box and the
    // sound player, together with the engine's system-variable image.
    prompts_ = std::make_unique<PromptLine>(CommandLineParts{*statusBar_, *bottomPanel_, *label1_, *edit1_, *soundPlayer_},
                                            engine_->image, programFolder_);
    AddMenuCommands(*this);
    AddFormCommands(*this);
    // With a drafting side given from outside, no simple side, command surface or command line is
    // made; the later code checks simpleDrafting_, commandSurface_ and commandLine_ for null for
    // this reason.
    if (setup.drafting) {
        drafting_ = setup.drafting;
        // The quiet selection gives the script commands their selection edits when the outside
        // drafting side takes the input.
        quietSelection_ =
            std::make_unique<QuietSelection>(commands_->Adders(), programFolder_, &commands_->Files().Tables());
        commands_->SetSelectionEdits(quietSelection_->Edits());
    } else {
        commandSurface_ = std::make_unique<FormCommandSurface>(*this);
        // The simple side draws on the paint box and shares the engine's image, drawing, number
        // grammar, undo record and drawing tables.
        simpleDrafting_ = std::make_unique<SimpleDrafting>(*paintBox_, engine_->image, engine_->drawing,
                                                           *commandSurface_, engine_->numberInput.grammar, engine_->undo,
                                                           commands_->Files().Tables());
        drafting_ = simpleDrafting_.get();
        simpleDrafting_->SetFontFolder(programFolder_);
        simpleDrafting_->SetPictureFolder(programFolder_);
        simpleDrafting_->SetDrawingFiles(commands_->Files());
        commands_->SetDrawHook(simpleDrafting_->ScreenDrawHook());
        commands_->SetSelectionEdits(simpleDrafting_->Edits());
        // The hooks connect the simple side only, so this call stays in this branch; the command
        // line is made after it.
        ConnectDrawingSide();
        commandLine_ = std::make_unique<FormCommandLine>(*this, *simpleDrafting_, *commandSurface_);
    }
    // Made after either branch has set drafting_, so the view commands always reach the side in
    // use.
    viewHost_ = std::make_unique<FormViewHost>(*drafting_, *paintBox_);
    commands_->SetViewHost(*viewHost_);
    ConnectPanelClicks();
    // Runs last, as it needs the engine, the prompt line and the loaded parts above.
    FormCreate();
}

MainForm::~MainForm() {
    // The form's own destruction still sends messages (the menu goes, the size changes): none of
    // them may reach the handlers of a form that is half gone.
    if (winforms::Application::Exists()) winforms::Application::Current().OnMessage = nullptr;
    OnResize = nullptr;
    OnMouseWheel = nullptr;
    OnCloseQuery = nullptr;
    paintBox_->OnPaint = nullptr;
    paintBox_->OnMouseDown = nullptr;
    paintBox_->OnMouseUp = nullptr;
    paintBox_->OnMouseMove = nullptr;
    edit1_->OnKeyDown = nullptr;
    edit1_->OnKeyPress = nullptr;
    edit1_->OnKeyUp = nullptr;
    // The timers' handlers go too, so no tick runs a script while the form is being taken apart.
    timer1_->SetOnTimer(nullptr);
    timer2_->SetOnTimer(nullptr);
}

void MainForm::FormCreate() {
    // Installed here and cleared again in the destructor; the handler itself lets every message
    // through.
    winforms::Application::Current().OnMessage = [this](MSG& message, bool& handled) {
        HandleApplicationMessage(message, handled);
    };
    SystemVariableImage& image = engine_->image;
    ResetDrawingSettings(image);
    SetCoordinateEntryDefaults(image);
    // Six toggle keys in a row, F4 to F9, as the virtual-key codes of the function keys follow
    // each other.
    for (int k = 0; k < 6; ++k) image.SetInteger(kFirstToggleKey + k, VK_F4 + k);
    image.SetInteger(kInputOptions, 0x06000404);
    image.SetInteger(kBoxPositionPair, -1);
    image.SetInteger(kBoxPositionPair + 1, -1);
    image.SetByte(kBeepSwitch, 1);
    const LoadTextsResult loaded = LoadTexts(texts_, programFolder_);
    // Byte 5 records whether the loaded texts reported a mismatch: 1 when they did, 0 otherwise.
    image.SetByte(5, texts_.Mismatch() ? 1 : 0);
    // The load's I/O result is noted and then checked, so a failing text load is handled like any
    // other I/O result of the runtime.
    engine_->runtime.NoteIoResult(loaded.ioResult);
    engine_->runtime.CheckIOResult();
    ApplyHints();
    // One resize at creation applies the minimum client size, the edit box's width and the status
    // panel widths before the first paint.
    FormResize();
    ConnectDialogWords();
}

// The drawing side's messages, readout, panels and view buttons go through the form.
void MainForm::ConnectDrawingSide() {
    DraftingFormHooks& hooks = simpleDrafting_->hooks;
    hooks.showMessage = [this](int message) {
        // Before SetPickerForm has made the boxes, a message from the drawing side is dropped.
        if (boxes_) boxes_->ShowInfoMessage(texts_.Message(message));
    };
    // With no boxes yet, the question answers 1, the preset.
    hooks.askQuestion = [this](int message) { return AskQuestion(message, 1); };
    hooks.messageText = [this](int message) { return std::string(texts_.Message(message)); };
    hooks.setReadout = [this](std::string_view text) {
        // The panel is rewritten only when its text differs, and only when the status bar has the
        // readout panel at all.
        if (statusBar_->PanelCount() > kReadoutPanel && statusBar_->Panels(kReadoutPanel).text != text) {
            statusBar_->SetPanelText(kReadoutPanel, std::string(text));
        }
    };
    hooks.angleUnit = [this] { return engine_->numberInput.grammar.angleMode; };
    hooks.releaseButton = [this](int n) { SpeedButton(n).SetDown(false); };
    hooks.acceptPoint = [this](Point at, bool replace) {
        // commandLine_ is made only after this method runs in the constructor, so a point accepted
        // before then goes straight to the command states.
        if (commandLine_) {
            commandLine_->Line().AcceptPoint(at, replace);
        } else {
            simpleDrafting_->Commands().AcceptPoint(at, replace);
        }
    };
    StatusPanelParts parts;
    // Each part is looked up by component name; the dynamic_cast gives null when it is missing or
    // of another kind.
    auto part = [this](const char* name) { return FindComponent(name); };
    parts.scale = dynamic_cast<winforms::Label*>(part("Label2"));
    parts.swatch = dynamic_cast<winforms::Panel*>(part("Panel1"));
    parts.width = dynamic_cast<winforms::Image*>(part("Image1"));
    parts.endSymbol = dynamic_cast<winforms::Image*>(part("Image2"));
    parts.lineType = dynamic_cast<winforms::Image*>(part("Image3"));
    parts.layer = dynamic_cast<winforms::Label*>(part("Label7"));
    parts.programFolder = programFolder_;
    parts.layerCaption = [this] { return std::string(texts_.Message(kLayerCaptionMessage)); };
    ViewButtons buttons{};
    // View button n goes to slot n - 1: buttons 1 to kViewButtons fill the array from slot 0.
    for (int n = 1; n <= kViewButtons; ++n) buttons[static_cast<size_t>(n - 1)] = &SpeedButton(n);
    simpleDrafting_->SetPanels(std::move(parts), buttons);
}

void MainForm::SetPickerForm(PickerForm& picker) {
    picker_ = &picker;
    ConnectPickLists();
    // The message boxes exist only from here on; until then messages are dropped and questions
    // answer their preset.
    boxes_ = std::make_unique<MessageBoxes>(picker, texts_, engine_->image, programFolder_);
    boxes_->defaultCaption = Caption();
    // While a box is open the timer hook is off, so no TIMER script runs under it; closing the box
    // puts back the switch saved when it opened.
    boxes_->onOpenChanged = [this](bool open) {
        static bool savedSwitch = false;
        if (open) {
            savedSwitch = timerHookSwitch_;
            timerHookSwitch_ = false;
        } else {
            timerHookSwitch_ = savedSwitch;
        }
    };
}

void MainForm::FormPaint() {
    prompts_->FocusCommandLine();
    // The first paint starts timer 1 at 1 ms, and its first tick runs the start-up; the enabled
    // check keeps later paints before that tick from starting it again.
    if (firstPaint_ && !timer1_->Enabled()) {
        drafting_->UpdateViewTransform();
        startTimeMs_ = winplat::host::clock().nowMs();
        timerHookSwitch_ = true;
        timer1_->SetInterval(1);
        timer1_->SetEnabled(true);
    }
    // A paint that comes while a regeneration is already going on does not start another one.
    if (!drafting_->Regenerating()) drafting_->RegenerateDrawing();
}

void MainForm::Timer1Timer() {
    if (firstPaint_) {
        firstPaint_ = false;
        // Timer 1 stays off after the start-up until TimerChanged enables it again for the TIMER
        // hook.
        timer1_->SetEnabled(false);
        // Without a start-up script the stack is popped once: the idle prompt shows and the idle
        // hook runs.
        if (!RunScriptFile("LK")) drafting_->PopCommandState();
        ShowUncaptionedMenus();
        return;
    }
    // RunScriptFile returns at once while a script runs, so a tick during a run is skipped rather
    // than queued.
    if (timerHookSwitch_) RunScriptFile("TIMER");
}

void MainForm::Timer2Timer() {
    // The phase flips on each tick, so the blinking inserts alternate between their two states.
    blinkPhase_ = !blinkPhase_;
    drafting_->UpdateViewTransform();
    drafting_->BlinkInserts(blinkPhase_);
}

void MainForm::FormResize() {
    // Resize messages can come before the status bar and edit box exist; until then there is
    // nothing to lay out.
    if (!statusBar_ || !edit1_) return;
    PanelExtents panels;
    // A hidden panel takes no room, so it counts as zero in the minimum size.
    panels.left = leftPanel_->Visible() ? leftPanel_->Width() : 0;
    panels.right = rightPanel_->Visible() ? rightPanel_->Width() : 0;
    panels.top = topPanel_->Visible() ? topPanel_->Height() : 0;
    panels.commandLine = bottomPanel_->Height();
    panels.statusBar = statusBar_->Visible() ? statusBar_->Height() : 0;
    const ClientSize least = MinimumClientSize(panels);
    // The client area is only grown, never shrunk, to the least size the panels need.
    if (ClientWidth() < least.width) SetClientWidth(least.width);
    if (ClientHeight() < least.height) SetClientHeight(least.height);
    // The edit box stretches from its left edge to the bottom panel's right edge, and its width
    // never goes below zero.
    edit1_->SetWidth(std::max(0, bottomPanel_->ClientRect().right - edit1_->Left()));
    const std::array<int, 3> widths =
        StatusPanelWidths(Width(), GetWindowState() == winforms::WindowState::Maximized, ScreenFactor());
    // Only the first three panels get new widths; the fourth keeps the width it was added with.
    for (size_t k = 0; k < widths.size(); ++k) statusBar_->SetPanelWidth(k, widths[k]);
    LayOutRightButtons();
    if (drafting_) drafting_->UpdateViewTransform();
}

bool MainForm::FormCloseQuery() {
    FormCloseQuestions questions(*this);
    // When the user's answers forbid closing, the script files stay open and closing_ is not set.
    if (!linework::FormCloseQuery(questions)) return false;
    engine_->runtime.CloseAllScriptFiles();
    closing_ = true;
    return true;
}

LRESULT MainForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_QUERYENDSESSION: return TRUE;  // the close questions would hold the session's end
        case WM_ENDSESSION:
            // A nonzero wParam means the session really ends; otherwise nothing needs doing.
            if (wParam) EndSession();
            return 0;
        default: return Form::WndProc(message, wParam, lParam);
    }
}

// What closing does without its questions: a running script is stopped, a modified drawing saved
// where it can be, the script files closed. The loops then end on the session's WM_QUIT.
void MainForm::EndSession() {
    if (engine_->Running()) engine_->RequestStop();
    // A save is tried only for a modified drawing, and a failed save can only be logged, as no
    // question may hold the session's end.
    if (engine_->DrawingModified() && engine_->SaveDrawing() != 0) {
        OutputDebugStringA("Linework: the session ends with the drawing modified and not saved\n");
    }
    engine_->runtime.CloseAllScriptFiles();
    closing_ = true;
}

// Preset 0 is the answer when no message boxes exist yet.
int MainForm::AskSaveDrawing() { return AskQuestion(kSaveDrawingQuestion, 0); }

// The print dialog (or its setup form) over the platform's printers, starting at the printer the
// scripts use; the one chosen, none when cancelled.
std::optional<std::string> MainForm::ChoosePrinter(bool setup, const std::string& current) {
    // GHND gives a movable, zero-filled block, so the device name copied in below always keeps a
    // terminating zero.
    winplat::GlobalBlock mode(GlobalAlloc(GHND, sizeof(DEVMODEA)));
    if (!mode) return std::nullopt;
    if (const winplat::GlobalPin pin(mode.get()); auto* start = pin.as<DEVMODEA>()) {
        start->dmSize = sizeof(DEVMODEA);
        // At most CCHDEVICENAME - 1 bytes are copied: a 40-character name keeps its first 31 when
        // CCHDEVICENAME is 32.
        std::memcpy(start->dmDeviceName, current.c_str(), std::min<size_t>(current.size(), CCHDEVICENAME - 1));
    }
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Handle();
    // The block's ownership passes to the dialog structure; the wrappers below take back whatever
    // the dialog leaves there.
    dialog.hDevMode = mode.release();
    // PD_PRINTSETUP shows the print setup dialog instead of the print dialog.
    dialog.Flags = setup ? PD_PRINTSETUP : 0;
    const bool chose = PrintDlgA(&dialog);
    // The dialog may hand back other blocks than it was given: ours are whatever it leaves.
    const winplat::GlobalBlock chosenMode(dialog.hDevMode);
    const winplat::GlobalBlock chosenNames(dialog.hDevNames);
    // On cancel the wrappers still free both blocks the dialog left.
    if (!chose) return std::nullopt;
    const winplat::GlobalPin pin(chosenMode.get());
    const auto* taken = pin.as<const DEVMODEA>();
    if (!taken) return std::nullopt;
    const auto* name = reinterpret_cast<const char*>(taken->dmDeviceName);
    // strnlen bounds the name, as the device name may fill all CCHDEVICENAME bytes with no
    // terminating zero.
    return std::string(name, strnlen(name, CCHDEVICENAME));
}

void MainForm::SetCommandPrompt(std::string_view text) { prompts_->SetCommandPrompt(text); }

// A step waiting below the run keeps its own prompt.
void MainForm::ShowStatusPrompt(std::string_view text) {
    if (!drafting_->CommandActive()) prompts_->SetPrompt(text);
}

void MainForm::HandleApplicationMessage(MSG& message, bool& handled) {
    // No application-wide message needs the form's handling: the pointer is not hidden while
    // drawing, so every message goes on to its window.
    (void)message;
    (void)handled;
}

void MainForm::FormMouseWheel(winforms::ShiftState shift, int delta, bool& handled) {
    // The wheel is left alone during real-time panning, a script run, an open message box or an
    // open pick list; handled stays false, so the message goes on.
    if (drafting_->RealTimePanning() || engine_->Running() || (boxes_ && boxes_->Open()) || pickListOpen_) return;
    // Ctrl held down is passed along to the wheel zoom.
    WheelZoom(delta, shift.has(winforms::Shift::Ctrl));
    handled = true;
}

void MainForm::RunAndRestore(const std::function<void()>& run) {
    // The timer hook is off for the run, so a TIMER script cannot start in the middle of it; it is
    // switched back on after the prompts are restored.
    timerHookSwitch_ = false;
    ShowScriptStatus(true);
    // The commands the script starts stack above those that wait already.
    drafting_->SetCommandBottomMark(drafting_->CommandDepth());
    run();
    // Clearing the mark lets the commands that were waiting before the run take the stack bottom
    // again.
    drafting_->SetCommandBottomMark(0);
    // A step the script ended at the bottom leaves the prompt empty (the idle prompt waits for
    // the run's end): with nothing waiting now, the idle prompt shows again.
    if (commandSurface_ && !drafting_->CommandActive() && label1_->Caption().empty()) commandSurface_->ShowIdlePrompt();
    ShowScriptStatus(false);
    // The steps a script asked for empty the prompt label as they end, and while a script runs no
    // step shows the idle prompt: back in the idle state the user sees it again.
    if (!drafting_->CommandActive() && label1_->Caption().empty()) {
        prompts_->SetCommandPrompt(texts_.Message(kIdlePromptMessage));
    }
    timerHookSwitch_ = true;
    // The flag is cleared before the quit message is sent and the form closed, so the quit runs at
    // most once after a run.
    if (quitAfterRun_) {
        quitAfterRun_ = false;
        SendQuitMessage();
        Close();
    }
}

void MainForm::SendQuitMessage() {
    if (!quitMessage) return;
    // The exchange empties the stored message, so it is sent only once.
    const StoredWindowMessage sent = *std::exchange(quitMessage, std::nullopt);
    // The window handle and wParam are stored as 32-bit values and widened with zero extension
    // before sending.
    SendMessageA(reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<uint32_t>(sent.window))), sent.message,
                 static_cast<WPARAM>(static_cast<uint32_t>(sent.wParam)), static_cast<LPARAM>(sent.lParam));
}

bool MainForm::RunScriptFile(std::string_view name) {
    // Hook scripts never nest: while a script runs this returns false without running anything.
    if (engine_->Running()) return false;
    bool ran = false;
    RunAndRestore([&] { ran = engine_->RunHookScript(name); });
    return ran;
}

int MainForm::AskQuestion(int message, int preset) {
    // Any playing sound stops before a question is asked; the preset is only the answer when there
    // are no boxes.
    soundPlayer_->Stop();
    if (!boxes_) return preset;
    return boxes_->AskConfirmation(texts_.Message(message), Caption());
}

void MainForm::ShowScriptStatus(bool running) {
    // The script status goes to panel 1, so a status bar with fewer than two panels shows none.
    if (statusBar_->PanelCount() < 2) return;
    if (running) {
        std::string text = ":";
        if (engine_->Running() && engine_->image.Byte(sysvar::kStepMode) != 0) {
            // In step mode the panel shows the current line, as ":" followed by the number, cut to
            // kTraceColumns, and the remembered prompt is shown again.
            text = (":" + std::to_string(engine_->store.currentLine)).substr(0, kTraceColumns);
            prompts_->ShowPromptText(prompts_->RememberedPrompt());
        }
        if (statusBar_->Panels(1).text != text) statusBar_->SetPanelText(1, text);
        return;
    }
    prompts_->RestorePrompt();
    // "LKP" marks a script that still runs after this call; otherwise the panel is emptied.
    const std::string idle = engine_->Running() ? "LKP" : "";
    if (statusBar_->Panels(1).text != idle) statusBar_->SetPanelText(1, idle);
}

// The tops no script captioned keep their letters and show as they are.
void MainForm::ShowUncaptionedMenus() {
    for (size_t top = 0; top < topMenus_.size(); ++top) {
        winforms::MenuItem& head = *topMenus_[top];
        // The top at index i counts as uncaptioned while its caption is still the letter 'a' + i:
        // the third top shows as "c".
        if (head.Caption() == std::string(1, static_cast<char>('a' + top))) head.SetVisible(true);
    }
}

void MainForm::EnableMenusAndIcons(bool on) {
    // The switch is skipped when the state is unchanged, so repeated calls do not touch every
    // control.
    if (on == menusEnabled_) return;
    menusEnabled_ = on;
    for (winforms::MenuItem* top : topMenus_) top->SetEnabled(on);
    for (int n = kModeButtonFirst; n <= kModeButtonLast; ++n) SpeedButton(n).SetEnabled(on);
    // Every icon after the tool buttons, the right and left ones, follows the menus.
    for (int n = kToolButtons + 1; n <= kToolButtons + kRightIcons + kLeftIcons; ++n) SpeedButton(n).SetEnabled(on);
}

void MainForm::RunMenuLine(int top, int item) {
    if (engine_->Running()) return;
    const int line = kMenuItems * top + item + 1;
    RunAndRestore([&] {
        // Only that one line of the menu file is loaded, and nothing runs when it cannot be
        // loaded.
        if (engine_->LoadTextTable(LoadMode::OneLine, line, "PDMENU.LKM")) {
            if (commandLine_) commandLine_->NoteMenuLine(top, item);
            engine_->RunProgram();
        }
    });
}

void MainForm::RunIconLine(int line) {
    if (engine_->Running()) return;
    // Icon line n is speed button kToolButtons + n; a button left down is released before its line
    // runs.
    winforms::SpeedButton& button = SpeedButton(kToolButtons + line);
    if (button.Down()) button.SetDown(false);
    // Lines past the right icons belong to the left icons, whose panel hides before the run when
    // the switch byte is set.
    if (line > kRightIcons && engine_->image.Byte(kHideLeftPanel) != 0) leftPanel_->SetVisible(false);
    RunAndRestore([&] {
        if (engine_->LoadTextTable(LoadMode::OneLine, line, "ICONMENU.LKM")) engine_->RunProgram();
    });
}

void MainForm::RunPanelLine(int childIndex) {
    if (engine_->Running()) return;
    // Children outside the clickable range run nothing.
    if (childIndex < kFirstPanelLabelChild || childIndex > kLastPanelClickChild) return;
    const int firstButton = kFirstPanelLabelChild + 2 * kPanelControlsEach;
    // The buttons are the third group of kPanelControlsEach children after the first label child;
    // lastPanelButton_ counts them from 1.
    if (childIndex >= firstButton && childIndex < firstButton + kPanelControlsEach) {
        lastPanelButton_ = childIndex - firstButton + 1;
    }
    RunAndRestore([&] {
        if (engine_->LoadTextTable(LoadMode::OneLine, childIndex - 140, "PNL.LKM")) engine_->RunProgram();
    });
}

// --- ScriptHost

void MainForm::ShowError(std::string_view text) {
    // Without message boxes, errors and information are dropped.
    if (boxes_) boxes_->ShowErrorMessage(text);
}

void MainForm::ShowInfo(std::string_view text) {
    if (boxes_) boxes_->ShowInfoMessage(text);
}

void MainForm::ShowPrompt(std::string_view text) { prompts_->SetPrompt(text); }

bool MainForm::PumpMessages() {
    winforms::Application::Current().ProcessMessages();
    // Messages are processed once, and the result is always false.
    return false;
}

void MainForm::SetCommandText(std::string_view text) { prompts_->SetCommandEditText(text); }

// The block goes where the user clicks; its scales and angle wait for the add that follows.
// The insert follows the cursor, scaled and turned, while its step waits for the point. The step
// has no prompt of its own: it keeps the one the script showed for it ("print"), which an empty
// prompt would wipe while the user is asked for the point.
std::optional<Point> MainForm::RunInsertStep(std::string_view block, double xScale, double yScale, double angle) {
    // The prompt is read before the step begins, so the step can show the one the script set.
    const std::string prompt = prompts_->CommandPrompt();
    const BlockHandle shown = FindBlockDef(engine_->drawing, block);
    // Without the simple side, or for a block the drawing does not define (handle 0), the point is
    // asked for with no preview.
    if (!simpleDrafting_ || shown == 0) return scriptServices_->RunInsertStep(prompt);
    EntityRecord insert = MakeInsert(shown, {0, 0});
    InsertWriter placing(insert);
    placing.SetXScale(xScale);
    placing.SetYScale(yScale);
    placing.SetRotation(angle);
    // The insert is built at the origin; the preview carries it along with the cursor.
    simpleDrafting_->StartPlacementPreview(std::move(insert), {0, 0});
    const std::optional<Point> at = scriptServices_->RunInsertStep(prompt);
    // The preview ends whatever the step gave, a point, none or a stop.
    if (simpleDrafting_) simpleDrafting_->EndPlacementPreview();
    return at;
}

// The sketch draws from where the cursor is while its step waits; a click ends it, Esc too. The script's walk position, set after this, lets one "u" take the whole sketch back.
void MainForm::StartSketchStep(double /*value*/, std::string_view text) {
    // The value is not used; only the text becomes the step's prompt.
    if (!simpleDrafting_) return;
    PointStepRequest request;
    request.prompt1 = std::string(text);
    if (!scriptServices_->BeginPointStep(request)) return;
    simpleDrafting_->SetSketching(true);
    // sketching_ lets WaitForCommandStep switch the sketch off again once its step ends.
    sketching_ = true;
}

bool MainForm::WaitForCommandStep() {
    const bool stop = scriptServices_->WaitForCommandStep();
    // Sketching ends after the wait whether the step was answered or stopped.
    if (sketching_ && simpleDrafting_) simpleDrafting_->SetSketching(false);
    sketching_ = false;
    return stop;
}

// --- SystemVariableEffects

void MainForm::TimerChanged(int timer, bool enabled, uint32_t intervalMs) {
    // Timer 1 names timer1_, and any other number names timer2_.
    winforms::Timer* target = timer == 1 ? timer1_ : timer2_;
    if (!target) return;
    // The interval is set before the timer is enabled, so the first tick already uses it.
    target->SetInterval(intervalMs);
    target->SetEnabled(enabled);
}

void MainForm::Changed(SystemVariableEffect effect) {
    switch (effect) {
        case SystemVariableEffect::ScriptStatus:
            // A change to the script status shows the running status again, with the trace line in
            // step mode.
            ShowScriptStatus(true);
            break;
        case SystemVariableEffect::View:
            drafting_->UpdateViewTransform();
            break;
        case SystemVariableEffect::Background:
            // The background is repainted through the paint box's next paint.
            paintBox_->Invalidate();
            break;
        case SystemVariableEffect::SoundStop:
            soundPlayer_->Stop();
            break;
        // Any other effect needs nothing from the form.
        default:
            break;
    }
}

}  // namespace linework
