#pragma once

#include "app/TriggerRemoval.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "ui/Button.h"
#include "ui/Form.h"

#include <string_view>

// The main window: one button that removes the listed triggers from the
// database, then closes the window and with it the program.
class TFormEmptyTrigger : public TForm {
public:
    TFormEmptyTrigger();

    // Created in this order and destroyed the other way round, so that the
    // query closes before the connection it runs on.
    TButton Button1;
    TSQLConnection SQLConnection1;
    TSQLQuery SQLQuery1;

    // The probe and the drop step, on SQLQuery1 (see TriggerRemoval).
    bool IsTriggerAbsent(std::string_view relation, std::string_view trigger);
    void DropTrigger(std::string_view trigger);

    // Removes every listed trigger that is present, then closes the window.
    // Catches nothing: a failure ends the run where it happens and is shown
    // by the application, and what was removed before it stays removed. When
    // the user's session ends, the run stops after the statement under way.
    void Button1Click(TObject* Sender);

private:
    // The removal run's steps; declared after SQLQuery1, which it is bound
    // to, so that the query exists before the steps refer to it.
    TriggerRemoval Removal{SQLQuery1};
};

// The program's main window while it exists.
extern TFormEmptyTrigger* FormEmptyTrigger;
