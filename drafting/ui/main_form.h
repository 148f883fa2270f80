// TForm1, the drafting program's main form: the paint box with the drawing, the top panel, the
// command line, the left and right panels with their tool, icon and panel controls, the status
// bar, the main menu of 12 x 32 items and the popup menu, two timers, media players and common
// dialogs. Everything the user does arrives here and is handed on: menu items, icon buttons and
// panel controls run a line of their menu file, keys and clicks run hook scripts, the rest goes
// to the drawing side (DraftingOperations).
#ifndef LINEWORK_UI_MAIN_FORM_H
#define LINEWORK_UI_MAIN_FORM_H

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/engine_selection_edits.h"
#include "script/script_commands.h"
#include "script/script_engine.h"
#include "script/script_functions.h"
#include "script/script_services.h"
#include "ui/drafting_operations.h"
#include "ui/form_view_host.h"
#include "ui/hot_keys.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "ui/prompt_line.h"
#include "winforms/forms.h"

namespace linework {

class FormCommandLine;
class FormCommandSurface;
class FormScriptServices;
class PickerForm;
class ScriptDialog;
class SimpleDrafting;
class SystemDialog;

// The numbers of the main form's parts.
inline constexpr int kTopMenus = 12;
inline constexpr int kMenuItems = 32;
inline constexpr int kPopupItems = 32;
inline constexpr int kToolButtons = 80;
inline constexpr int kRightIcons = 60;
inline constexpr int kLeftIcons = 108;
inline constexpr int kPanelControlsEach = 16;
inline constexpr int kFirstPanelLabelChild = 156;  // right panel child index of PanelLabel1
inline constexpr int kLastPanelClickChild = 219;   // ... of PanelCheckBox16

inline constexpr int kIdlePromptMessage = 8;
inline constexpr int kNoFurtherViewMessage = 33;
inline constexpr int32_t kInputOptions = 365;      // integer: input option bits
inline constexpr int32_t kHotKeyEscape = 305;      // integer: the hot-key escape character
inline constexpr int32_t kFirstToggleKey = 306;    // integers 306..311: mode toggle keys
inline constexpr int32_t kKeysSwallowed = 50;      // byte: keys do nothing while no command is active
inline constexpr int32_t kRightButtonEnter = 49;   // byte
inline constexpr int32_t kHideLeftPanel = 45;      // byte: an icon line of the left panel hides it

// A window message a script keeps ("msg sendmsg"), sent when "end" or "quit" ends the program.
struct StoredWindowMessage {
    int64_t window = 0;
    uint32_t message = 0;
    int64_t wParam = 0;
    int64_t lParam = 0;
};

// The modifier keys held when a tool button is clicked.
struct ToolModifiers {
    bool alt = false;
    bool ctrl = false;
};
ToolModifiers ToolModifiersNow();

struct MainFormSetup {
    std::string programFolder;          // Windows path ending in "\"
    DraftingOperations* drafting = nullptr;  // null: the simple drawing side
};

class MainForm : public winforms::Form, private ScriptHost, private SystemVariableEffects {
public:
    MainForm(winforms::Component* owner, MainFormSetup setup);
    ~MainForm() override;

    // The program block hands over the message box's form once it has made it.
    void SetPickerForm(PickerForm& picker);
    // ... and the system dialog, in which the tool buttons ask for values.
    void SetSystemDialog(SystemDialog& dialog) { systemDialog_ = &dialog; }
    // ... and the script dialog: its controls run lines of DLG.LKM, the "dlg" words act on it
    // (main_form_dialog.cpp).
    void SetScriptDialog(ScriptDialog& dialog);
    // Runs line n of DLG.LKM, unless a script runs.
    void RunDialogLine(int line);
    // The "dlg" words, added as the form is made (before the words that extend them); they act
    // on the script dialog once it is handed over.
    void ConnectDialogWords();

    // --- the parts other code and tests reach by their program names
    winforms::PaintBox& PaintBox1() { return *paintBox_; }
    winforms::Edit& Edit1() { return *edit1_; }
    winforms::Label& Label1() { return *label1_; }
    winforms::StatusBar& StatusBar1() { return *statusBar_; }
    winforms::MenuItem& TopMenu(int top) { return *topMenus_.at(static_cast<size_t>(top)); }
    winforms::MenuItem& MenuItemAt(int top, int item) { return *menuItems_.at(static_cast<size_t>(top * kMenuItems + item)); }
    winforms::SpeedButton& SpeedButton(int n) { return *speedButtons_.at(static_cast<size_t>(n - 1)); }
    winforms::Panel& RightPanel() { return *rightPanel_; }
    winforms::Panel& LeftPanel() { return *leftPanel_; }
    winforms::Panel& TopPanel() { return *topPanel_; }
    winforms::Panel& BottomPanel() { return *bottomPanel_; }
    winforms::Timer& Timer1() { return *timer1_; }
    winforms::Timer& Timer2() { return *timer2_; }
    winforms::Control& PanelControl(int childIndex) { return rightPanel_->Controls(static_cast<size_t>(childIndex)); }
    winforms::OpenDialog& OpenDialog1() { return *openDialog_; }
    winforms::SaveDialog& SaveDialog1() { return *saveDialog_; }
    winforms::PopupMenu& PopupMenu1() { return *popupMenu_; }
    // Popup item i (1..32).
    winforms::MenuItem& PopupItem(int i) { return *popupItems_.at(static_cast<size_t>(i - 1)); }

    ScriptEngine& Engine() { return *engine_; }
    ScriptCommands& Commands() { return *commands_; }
    const MessageTable& Texts() const { return texts_; }
    MessageBoxes& Boxes() { return *boxes_; }
    // The message boxes exist once the picker form is handed over.
    bool HasBoxes() const { return boxes_ != nullptr; }
    // Sent before the program ends by a script's "end" or "quit".
    std::optional<StoredWindowMessage> quitMessage;
    PromptLine& Prompts() { return *prompts_; }
    // Null when another drawing side takes the input.
    FormCommandLine* CommandLineInput() { return commandLine_.get(); }
    HotKeyTable& HotKeys() { return hotKeys_; }
    DraftingOperations& Drafting() { return *drafting_; }
    // The simple drawing side when it takes the input, else null.
    SimpleDrafting* SimpleSide() { return simpleDrafting_.get(); }
    // The script word "pick": the click that ran the hook MKEY1 (without one, the cursor) selects
    // what lies under the pick box there, or begins a window (CommandStates::StartClickSelection).
    void PickAtClick();
    const std::string& ProgramFolder() const { return programFolder_; }

    // --- the form's entries
    bool RunScriptFile(std::string_view name);
    // Asks message n with a preset answer; the answer (1 yes).
    int AskQuestion(int message, int preset);
    void ShowScriptStatus(bool running);
    void EnableMenusAndIcons(bool on);
    void RunMenuLine(int top, int item);
    void RunIconLine(int line);
    void RunPanelLine(int childIndex);
    // A tool button that starts an interactive command (main_form_command_buttons.cpp).
    void CommandButtonClick(int n);
    // A fixed tool button that acts at once (main_form_tool_buttons.cpp), and the right button on
    // one; the modifiers are those held at the click.
    void ToolButtonClick(int n, ToolModifiers held);
    void ToolButtonRightClick(int n, ToolModifiers held);
    // Pick list 'kind' (0..6, picker_rules.h) at the mouse with its caption and hint from the
    // message table (main_form_pick_lists.cpp); the kind's current item afterwards (kind 6: the
    // width chosen, -1 none). The TIMER hook and the wheel zoom wait meanwhile.
    int ShowPickList(int kind, int rangeLow = 0, int rangeHigh = 0);
    // A pick list the user opens with the mouse: the list's hook script (TOPLAYER, TOPCOLOR, ...)
    // when the program folder has one, else the list itself.
    void OpenPickList(int kind);
    PickerForm* Picker() { return picker_; }
    // The popup item chosen last (1..32), read by scripts.
    int PopupAnswer() const { return popupAnswer_; }
    void ClearPopupAnswer() { popupAnswer_ = 0; }
    // The key pressed last on the command line; taking it clears it.
    WORD LastKey() const { return lastKey_; }
    WORD TakeLastKey() { return std::exchange(lastKey_, WORD{0}); }
    int LastPanelButton() const { return lastPanelButton_; }
    bool TimerHookSwitch() const { return timerHookSwitch_; }
    bool FirstPaintPending() const { return firstPaint_; }
    bool Closing() const { return closing_; }
    // Whether keys, menus and the mouse were enabled last (EnableMenusAndIcons).
    bool MenusEnabled() const { return menusEnabled_; }
    // Sizes the right panel's tool and icon buttons so that every one shows in the panel: on a
    // resize and when a script shows or hides an icon button there.
    void LayOutRightButtons();

protected:
    // The end of the session (logging off, a termination signal) closes the program without a
    // question: it may save, but it never waits on the user.
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void EndSession();

    // Building the component tree (main_form_build.cpp).
    void BuildTopPanel();
    void BuildBottomPanel();
    void BuildLeftPanel();
    void BuildRightPanel();
    void BuildMenus();
    void ShowUncaptionedMenus();
    // The fixed buttons' pictures of the size that fits the button pitch, cut from the strips of
    // the program folder (BMP\TOOLS24.BMP, BMP\TOOLS16.BMP); without them the numbers stay.
    void ApplyToolPictures(int pitch);
    void BuildNonVisual();
    void ApplyHints();

    // The fixed tool buttons (main_form_tool_buttons.cpp).
    void SwitchButtonClick(int n, ToolModifiers held);
    void StoredViewClick(int n);
    void WindowSelectionClick();
    void EraseAllClick();
    void UndoClick();
    // The buttons that open the picker, and the property presets (main_form_pick_lists.cpp);
    // false for other buttons.
    bool PickerButtonClick(int n);
    bool PickerButtonRightClick(int n, ToolModifiers held);
    void ConnectPickLists();
    // The top panel's status fields open their pick lists; the layer field also switches the
    // current layer's lock (Alt) and visibility (Ctrl).
    void ConnectTopPanelPickLists();
    void LayerFieldClick(bool alt, bool ctrl, bool shift);
    // The right button's value dialogs (main_form_tool_values.cpp): each asks in the system
    // dialog and changes nothing when the answer does not parse or is refused.
    std::optional<std::pair<double, double>> AskNumbers(int caption, int label1, int label2, double value1,
                                                        double value2);
    void AskPickBoxSize();
    // The selection buttons 66..79 and the right button's selection, ortho-angle and line values
    // (main_form_selection_buttons.cpp); false for other buttons.
    bool SelectionButtonClick(int n);
    bool SelectionButtonRightClick(int n, ToolModifiers held);
    bool FilterPickLists(int filter);
    // Selection-step key 1..14: keys 1..5 act as buttons 66..70, 6..11 as the filter buttons (with
    // Ctrl the filter flips), 12..14 as 77..79.
    void SelectionKeyPressed(int key, bool ctrl);
    void SelectOnce(uint16_t method);
    void StartWindowMethod(int button);
    void SinglePickClick();
    std::optional<std::pair<double, double>> AskTexts(const std::string& caption, const std::string& label1,
                                                      const std::string& label2, double value1, double value2);
    void AskLevelRange();
    void AskKindFilter();
    void AskOrthoAngle();
    void AskLineSegments();
    // The top panel's label clicks and the status bar's (main_form_panel_clicks.cpp).
    void ConnectPanelClicks();
    int StatusPanelAt(int x) const;
    std::string StatusPanelHint(int panel) const;
    void StatusPanelClick(int panel, bool right);
    void AskGridSpacing(bool snap);
    void SystemVariableDialog();

    // Start-up and timers (main_form.cpp).
    void FormCreate();
    void FormPaint();
    void Timer1Timer();
    void Timer2Timer();
    void FormResize();
    bool FormCloseQuery();
    void HandleApplicationMessage(MSG& message, bool& handled);
    void FormMouseWheel(winforms::ShiftState shift, int delta, bool& handled);
    void RunAndRestore(const std::function<void()>& run);
    void SendQuitMessage();
    void ConnectDrawingSide();

    // Keys and the mouse (main_form_input.cpp).
    void Edit1KeyDown(WORD& key, winforms::ShiftState shift);
    void Edit1KeyPress(char& key);
    void Edit1KeyUp(WORD key);
    void ModeToggleKeys(WORD key);
    bool SelectionStepKeys(WORD key, winforms::ShiftState shift);
    bool PickWindowKeys(WORD key);
    void NavigationKeys(WORD key, winforms::ShiftState shift);
    void StepStoredViews(int step);
    void PaintBox1MouseDown(winforms::MouseButton button, winforms::ShiftState shift, int x, int y);
    void PaintBox1MouseUp(winforms::MouseButton button, int x, int y);
    void WheelZoom(int delta, bool ctrl);

    // ScriptHost.
    void ShowError(std::string_view text) override;
    void ShowInfo(std::string_view text) override;
    void ShowPrompt(std::string_view text) override;
    bool PumpMessages() override;
    void SetMenusEnabled(bool on) override { EnableMenusAndIcons(on); }
    void SetCommandText(std::string_view text) override;
    void ResetCommandState() override { drafting_->ResetCommandState(); }
    void QuitProgram() override { quitAfterRun_ = true; }
    int AskSaveDrawing() override;
    bool DrawingModified() const override { return drafting_->DrawingModified(); }
    void DrawingSaved() override { drafting_->DrawingSaved(); }
    void SetCommandPrompt(std::string_view text) override;
    void ShowStatusPrompt(std::string_view text) override;
    void RefreshPanels() override { drafting_->RefreshPanels(); }
    std::optional<std::string> ChoosePrinter(bool setup, const std::string& current) override;
    HWND MediaDisplay(int place) override;
    std::optional<Point> RunInsertStep(std::string_view block, double xScale, double yScale, double angle) override;
    bool WaitForCommandStep() override;
    void StartEditStep(EditStep step, int editMode) override;
    void StartSketchStep(double value, std::string_view text) override;

    // SystemVariableEffects.
    void TimerChanged(int timer, bool enabled, uint32_t intervalMs) override;
    void Changed(SystemVariableEffect effect) override;

    std::string programFolder_;
    MessageTable texts_;
    HotKeyTable hotKeys_;
    std::unique_ptr<ScriptEngine> engine_;
    // The script functions, with the form's dialogs, pop-up menu and key waits.
    std::unique_ptr<FormScriptServices> scriptServices_;
    std::unique_ptr<ScriptFunctions> functions_;
    // The drawing commands, with the drawing side's draw hook and selection engine (without the
    // drawing side: a selection engine of their own).
    std::unique_ptr<ScriptCommands> commands_;
    std::unique_ptr<FormViewHost> viewHost_;  // the screen of the view, layer and display commands
    std::unique_ptr<QuietSelection> quietSelection_;
    std::unique_ptr<DrawingMessages> drawingMessages_;  // the drawing loader's messages
    std::unique_ptr<FormCommandSurface> commandSurface_;
    std::unique_ptr<SimpleDrafting> simpleDrafting_;
    // The command line's Enter and Esc, with the simple drawing side's steps.
    std::unique_ptr<FormCommandLine> commandLine_;
    DraftingOperations* drafting_ = nullptr;
    std::unique_ptr<PromptLine> prompts_;
    std::unique_ptr<MessageBoxes> boxes_;
    PickerForm* picker_ = nullptr;
    SystemDialog* systemDialog_ = nullptr;
    ScriptDialog* scriptDialog_ = nullptr;
    int lastAskedVariable_ = 0;
    int toolPictureSize_ = 0;  // the size the fixed buttons' pictures have (0: none)  // the system variable dialog's default number

    winforms::PaintBox* paintBox_ = nullptr;
    winforms::Panel* topPanel_ = nullptr;
    winforms::Panel* bottomPanel_ = nullptr;
    winforms::Panel* leftPanel_ = nullptr;
    winforms::Panel* rightPanel_ = nullptr;
    winforms::Label* label1_ = nullptr;
    winforms::Edit* edit1_ = nullptr;
    winforms::StatusBar* statusBar_ = nullptr;
    std::vector<winforms::Control*> topPanelHinted_;  // Label1..Image3 in the message table's order
    std::vector<winforms::SpeedButton*> speedButtons_;  // SpeedButton1..248
    std::vector<winforms::MenuItem*> topMenus_;
    std::vector<winforms::MenuItem*> menuItems_;
    std::vector<winforms::MenuItem*> popupItems_;
    winforms::MainMenu* mainMenu_ = nullptr;
    winforms::PopupMenu* popupMenu_ = nullptr;
    winforms::OpenDialog* openDialog_ = nullptr;
    winforms::SaveDialog* saveDialog_ = nullptr;
    winforms::Timer* timer1_ = nullptr;
    winforms::Timer* timer2_ = nullptr;
    winforms::MediaPlayer* soundPlayer_ = nullptr;

    bool firstPaint_ = true;
    bool timerHookSwitch_ = false;
    bool keyConsumed_ = false;
    bool ctrlHeld_ = false;
    // The click the hook MKEY1 runs for, while it runs: where, in the paint box, and Shift.
    struct HookClick {
        int x = 0, y = 0;
        bool shift = false;
    };
    std::optional<HookClick> hookClick_;
    // Where the press was whose pick began a window: released away from it, the drag is the window.
    std::optional<POINT> windowPressedAt_;
    bool menusEnabled_ = true;
    bool blinkPhase_ = false;
    bool closing_ = false;
    bool quitAfterRun_ = false;
    bool sketching_ = false;  // a script's sketch step runs: the tracker adds lines as the cursor moves
    bool pickListOpen_ = false;
    bool fineZoom_ = false;
    int popupAnswer_ = 0;
    // Property presets A..J: layer, colour, width, line style and line type; a negative first
    // word is an empty preset.
    std::array<std::array<int32_t, 5>, 10> presets_ = [] {
        std::array<std::array<int32_t, 5>, 10> empty{};
        for (auto& preset : empty) preset[0] = -1;
        return empty;
    }();
    int lastPanelButton_ = 0;
    WORD lastKey_ = 0;
    uint64_t startTimeMs_ = 0;
};

}  // namespace linework

#endif
