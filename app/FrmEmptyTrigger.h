#pragma once

#include "app/TriggerRemoval.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "ui/Button.h"
#include "ui/Form.h"

// The main window: one button that removes the listed triggers from the
// database, then closes the window and with it the program.
class TFormEmptyTrigger : public TForm, public TriggerRemoval {
public:
    TFormEmptyTrigger();

    // Created in this order and destroyed the other way round, so that the
    // query closes before the connection it runs on.
    TButton Button1;
    TSQLConnection SQLConnection1;
    TSQLQuery SQLQuery1;

    // Removes every listed trigger that is present, then closes the window.
    // Catches nothing: a failure ends the run where it happens and is shown
    // by the application, and what was removed before it stays removed.
    void Button1Click(TObject* Sender);
};

// The program's main window while it exists.
extern TFormEmptyTrigger* FormEmptyTrigger;
