/*
 * Starts the program: initialises the application, creates its one form, then runs it.
 */
#include "app/FrmEmptyTrigger.h"
#include "ui/Application.h"
#include "ui/ProgramEntry.h"

int main(int argc, char* argv[])
{
    return RunProgram(argc, argv, [] {
        Application->Initialize();
        Application->CreateForm(FormEmptyTrigger);
        Application->Run();
    });
}
