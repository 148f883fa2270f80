// TForm4, "System dialog": the small modal form in which the tool buttons ask for values — a
// caption, two labels and two edits with their present values. Enter in the first edit moves to
// the second, Enter in the second accepts, Esc gives up. The form shows at the mouse cursor.
#ifndef LINEWORK_UI_SYSTEM_DIALOG_H
#define LINEWORK_UI_SYSTEM_DIALOG_H

#include <optional>
#include <string>

#include "winforms/forms.h"

namespace linework {

struct AskedValues {
    std::string caption;
    std::string label1, label2;   // label2 empty: one value only, the second edit hidden
    std::string value1, value2;
};

class SystemDialog : public winforms::Form {
public:
    explicit SystemDialog(winforms::Component* owner);
    ~SystemDialog() override;

    winforms::Label& Label1() { return *label1_; }
    winforms::Label& Label2() { return *label2_; }
    winforms::Edit& Edit1() { return *edit1_; }
    winforms::Edit& Edit2() { return *edit2_; }

    // Shows the form modally with the texts; the edits' texts when accepted, none on Esc.
    std::optional<AskedValues> AskValues(const AskedValues& asked);

private:
    static constexpr WORD kKeypadDecimal = 110;
    void FormShow();
    void Edit1KeyDown(WORD& key);
    void Edit2KeyDown(WORD& key);

    winforms::Label* label1_;
    winforms::Label* label2_;
    winforms::Edit* edit1_;
    winforms::Edit* edit2_;
    bool keypadDecimal_ = false;
};

}  // namespace linework

#endif
