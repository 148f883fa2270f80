/*
 * Starts the program: a host session, a program folder filled from the kit, then the application
 * with its forms, run until it ends. CreateLineworkForms makes the main, picker, script and system
 * forms and hands the other three to the main form.
 */
#include "ui/program.h"

#include <cstdio>

#include "ui/main_form.h"
#include "ui/picker_form.h"
#include "ui/program_folder.h"
#include "ui/script_dialog.h"
#include "ui/system_dialog.h"
#include "winplat/host.h"

namespace linework {

LineworkForms CreateLineworkForms(winforms::Application& application, const std::string& programFolder) {
    application.SetTitle("Linework");
    LineworkForms forms;
    forms.main = &application.CreateForm<MainForm>(MainFormSetup{programFolder, nullptr});
    forms.picker = &application.CreateForm<PickerForm>();
    // The script dialog is built on the main form's engine runtime, so the main form has to be
    // created first.
    ScriptDialog& scriptDialog = application.CreateForm<ScriptDialog>(forms.main->Engine().runtime);
    forms.scriptDialog = &scriptDialog;
    SystemDialog& systemDialog = application.CreateForm<SystemDialog>();
    forms.systemDialog = &systemDialog;
    forms.main->SetPickerForm(*forms.picker);
    forms.main->SetSystemDialog(systemDialog);
    forms.main->SetScriptDialog(scriptDialog);
    return forms;
}

int RunLinework() {
    winplat::host::Session host;
    // Exit code 2 when the host session does not start. Exit code 1 when there is no program
    // folder, or when the kit cannot be installed into it (InstallKit below 0).
    if (!host.ok()) return 2;
    const std::string folder = ProgramFolderHostPath();
    if (folder.empty() || InstallKit(KitFolderHostPath(), folder) < 0) {
        std::fprintf(stderr, "Linework: no writable program folder (set LINEWORK_HOME)\n");
        return 1;
    }
    // SIGTERM and Ctrl+C in the terminal end the program as logging off would.
    winplat::host::EndSessionOnSignals endOnSignals;
    winforms::Application application;
    CreateLineworkForms(application, WindowsFolder(folder));
    application.Run();
    return 0;
}

}  // namespace linework
