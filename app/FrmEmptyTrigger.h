#pragma once

#include "removal/RemovalSession.h"
#include "ui/Button.h"
#include "ui/Form.h"

#include <string_view>

// The main window: one button that removes the listed triggers from the
// database, then closes the window and with it the program.
class TFormEmptyTrigger : public TForm {
public:
    TFormEmptyTrigger();

    // Created in this order and destroyed the other way round; the session
    // makes SQLConnection1, then SQLQuery1, so that the query closes before
    // the connection it runs on.
    TButton Button1;
    RemovalSession Session;

    // The probe and the drop step, on the session's SQLQuery1.
    bool IsTriggerAbsent(std::string_view relation, std::string_view trigger);
    void DropTrigger(std::string_view trigger);

    // Removes every listed trigger that is present, then closes the window.
    // Catches nothing: a failure ends the run where it happens and is shown
    // by the application, and what was removed before it stays removed. When
    // the user's session ends, the run stops after the statement under way.
    void Button1Click(TObject* Sender);
};

// The program's main window while it exists.
extern TFormEmptyTrigger* FormEmptyTrigger;
