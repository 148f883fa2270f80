// TForm3, "LKP dialog": the form scripts build their own dialogs on. It holds, hidden until a
// script shows them, 16 each of bevels, labels, edits, buttons, check boxes and radio buttons,
// 9 radio groups, 16 combo boxes and a media player, in that child order. A control's event runs
// the line of DLG.LKM its child index names (label k line 15 + k, edit k 31 + k, button k 47 + k,
// check box k 63 + k, radio button k 79 + k, radio group k 95 + k, combo box k 104 + k); closing
// the form runs line 1, moving it line 2, a click on its free area line 3. A button outside
// event mode only closes the form, so a script waiting on the dialog reads which one it was.
#ifndef LINEWORK_UI_SCRIPT_DIALOG_H
#define LINEWORK_UI_SCRIPT_DIALOG_H

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "script/runtime_services.h"
#include "winforms/forms.h"

namespace linework {

// The control kinds as scripts number them.
enum class DialogKind : int {
    Bevel = 1,
    Label = 2,
    Edit = 3,
    Button = 4,
    CheckBox = 5,
    RadioButton = 6,
    RadioGroup = 7,
    Form = 8,  // the dialog itself, index 1
    ComboBox = 9,
};

class ScriptDialog : public winforms::Form {
public:
    static constexpr int kEach = 16;
    static constexpr int kRadioGroups = 9;
    static constexpr int kDesignWidth = 540;
    static constexpr int kDesignHeight = 553;
    // Child indices of the first control of each kind.
    static constexpr int kFirstLabel = 16;
    static constexpr int kFirstEdit = 32;
    static constexpr int kFirstButton = 48;
    static constexpr int kFirstCheckBox = 64;
    static constexpr int kFirstRadioButton = 80;
    static constexpr int kFirstRadioGroup = 96;
    static constexpr int kFirstComboBox = 105;
    static constexpr int kLastComboBox = 120;
    // The lines of DLG.LKM the form's own events run.
    static constexpr int kCloseLine = 1;
    static constexpr int kMoveLine = 2;
    static constexpr int kFreeAreaLine = 3;
    // The key code of the numeric pad's decimal key.
    static constexpr WORD kKeypadDecimal = 110;

    ScriptDialog(winforms::Component* owner, ScriptRuntime& runtime);
    ~ScriptDialog() override;

    // How many controls a kind has (0: no such kind); the child index of control 'index' (1..)
    // of a kind, or nullopt when either is out of range.
    static int CountOf(int kind);
    static std::optional<int> ChildOf(int kind, int index);

    // Runs line n of DLG.LKM (the main form does it, and only while no script runs).
    std::function<void(int line)> runLine;
    // Shows the mouse cursor where the drawing had hidden it.
    std::function<void()> showMouseCursor;

    winforms::Bevel& BevelAt(int k) { return *bevels_.at(Slot(k)); }
    winforms::Label& LabelAt(int k) { return *labels_.at(Slot(k)); }
    winforms::Edit& EditAt(int k) { return *edits_.at(Slot(k)); }
    winforms::Button& ButtonAt(int k) { return *buttons_.at(Slot(k)); }
    winforms::CheckBox& CheckBoxAt(int k) { return *checkBoxes_.at(Slot(k)); }
    winforms::RadioButton& RadioButtonAt(int k) { return *radioButtons_.at(Slot(k)); }
    winforms::RadioGroup& RadioGroupAt(int k) { return *radioGroups_.at(Slot(k)); }
    winforms::ComboBox& ComboBoxAt(int k) { return *comboBoxes_.at(Slot(k)); }
    winforms::MediaPlayer& MediaPlayer1() { return *player_; }

    // The event-mode switch: on, the controls' events run their lines of DLG.LKM and the form
    // stays; off, a button closes it.
    bool EventMode() const { return eventMode_; }
    void SetEventMode(bool on) { eventMode_ = on; }
    // The button pressed last (1..16), 0 after a close in event mode, -1 after a forced close.
    int LastButton() const { return lastButton_; }

    // Shows the form at (left, top) (a negative one centres it on that axis), or where it was
    // last when 'place' is empty; a time-out of n seconds (0 none) closes it with result -1.
    void ShowDialog(std::optional<POINT> place, int32_t timeoutSeconds);
    // Waits, letting window messages through, until the form is closed or 'stop' says so.
    void WaitClosed(const std::function<bool()>& stop);
    // Closes the form with result -1 (no line runs).
    void ForceClose();
    // Closed by force, the picture freed, the font, caption and size as made, every control
    // hidden and event mode off.
    void Reset();
    // The background picture at (x, y); false when the file does not load (the old one stays).
    bool LoadPicture(int x, int y, const std::string& path);
    bool HasPicture() const { return !picture_.Empty(); }
    // The font of the form and all its controls: style bits (0 bold, 1 italic, 2 underline,
    // 3 strike-out), size in points, text colour.
    void ApplyFont(std::optional<uint8_t> style, std::optional<int> size, std::optional<COLORREF> colour);
    void RestoreFont() { ApplyFont(savedFont_.Style(), savedFont_.Size(), savedFont_.Color()); }

    // The handlers, public for the tests that play the user.
    void ControlEvent(int childIndex);
    void FormDeactivate();

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static constexpr UINT kLeaveMessage = WM_APP + 79;
    static size_t Slot(int k) { return static_cast<size_t>(k - 1); }
    void Build();
    template <typename T>
    T& Made(const std::string& name, int left, int top, int width, int height);
    void FormClose();
    void FormKeyDown(WORD& key);
    void EditKeyPress(char& key);
    void FormShow();
    void FormPaint();
    void FocusFirst();
    void TimerTick();
    void Run(int line);

    ScriptRuntime& runtime_;
    std::array<winforms::Bevel*, kEach> bevels_{};
    std::array<winforms::Label*, kEach> labels_{};
    std::array<winforms::Edit*, kEach> edits_{};
    std::array<winforms::Button*, kEach> buttons_{};
    std::array<winforms::CheckBox*, kEach> checkBoxes_{};
    std::array<winforms::RadioButton*, kEach> radioButtons_{};
    std::array<winforms::RadioGroup*, kRadioGroups> radioGroups_{};
    std::array<winforms::ComboBox*, kEach> comboBoxes_{};
    winforms::MediaPlayer* player_ = nullptr;
    winforms::Timer* timer_ = nullptr;
    winforms::Bitmap picture_;
    POINT pictureAt_{0, 0};
    winforms::Font savedFont_;
    std::vector<COLORREF> madeColours_;  // each control's background as made, for "null"
    POINT shownAt_{0, 0};
    bool eventMode_ = false;
    bool keypadDecimal_ = false;
    bool forced_ = false;
    int lastButton_ = 0;
    // The lines events asked for while a line of the dialog ran (the mouse-up of a button runs
    // inside the line that leaving an edit started); they run after it, in order.
    static constexpr size_t kMaxPending = 8;
    std::vector<int> pending_;
    bool runningLine_ = false;
    bool focusing_ = false;
};

}  // namespace linework

#endif
