// The main form's side of the script dialog: the lines of DLG.LKM its controls run, and the
// "dlg" words, which act on the dialog once the program block has made it and handed it over;
// the windows the scripts' media players show their pictures in.
#include "ui/dialog_commands.h"
#include "ui/main_form.h"
#include "ui/script_dialog.h"

namespace linework {

void MainForm::SetScriptDialog(ScriptDialog& dialog) {
    scriptDialog_ = &dialog;
    dialog.runLine = [this](int line) { RunDialogLine(line); };
    dialog.showMouseCursor = [this] { viewHost_->ShowMouseCursor(true); };
}

void MainForm::ConnectDialogWords() {
    AddDialogCommands(*engine_, DialogCommandSetup{[this] { return scriptDialog_; }, programFolder_,
                                                   engine_->AddedCommand("dlg")});
}

void MainForm::RunDialogLine(int line) {
    if (engine_->Running()) return;
    RunAndRestore([&] {
        if (engine_->LoadTextTable(LoadMode::OneLine, line, "DLG.LKM")) engine_->RunProgram();
    });
}

// The scripts' players show their pictures on the main form, the right button panel and the
// script dialog; the dialog's one plays without a picture until the dialog is made.
HWND MainForm::MediaDisplay(int place) {
    switch (place) {
        case 0: return Handle();
        case 1: return rightPanel_->Handle();
        case 2: return scriptDialog_ ? scriptDialog_->Handle() : nullptr;
        default: return nullptr;
    }
}

}  // namespace linework
