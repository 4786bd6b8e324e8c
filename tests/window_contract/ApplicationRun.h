#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/window_contract/WindowProbe.h"
#include "ui/Button.h"
#include "ui/Form.h"

// An application of the test's own, made, run and destroyed as the
// program's entry does it, with what happened noted in a journal: for the
// tests of how the application ends, on every window system and on one.

// What happened, in order: the forms below and the tests note it here.
std::vector<std::string>& Journal();

// How a run of the application went.
struct RunOutcome {
    bool terminated = false;
    // The loop did not end within a few seconds and was ended by the test.
    bool endedByTheTest = false;
    // The message boxes that opened, each answered (see RunWith).
    std::vector<SeenBox> boxes;
    // The runs that the main form's button started (see RunPressed).
    int runs = 0;
};

// A form with a control and two parts made after it, as the main window
// has its button, then its connection and its query. Each part notes in the
// journal when it goes ("form <id>: <part> destroyed"), and says so when the
// form's control was still there.
class FormWithParts : public TForm {
public:
    explicit FormWithParts(int id);

    TButton button{*this};

private:
    class Part {
    public:
        Part(std::string name, const std::function<bool()>& controlExists);
        ~Part();

    private:
        std::string name_;
        const std::function<bool()>& controlExists_;
    };

    const std::function<bool()> controlExists_;
    Part connection_;
    Part query_;
};

// The journal's entries of two FormWithParts that went in order: the last
// created first, each part made last first, each after its form's control.
std::vector<std::string> FormsEndedInOrder();
// The journal's entries of the FormWithParts' parts, in their order.
std::vector<std::string> FormEnds();

// Runs `duringRun` from inside Run's loop, once the main form is active, in
// an application with two FormWithParts (1 the main form, 2 the other), and
// notes "run returned" when Run has returned. The message boxes that open
// meanwhile are noted and answered, unless told otherwise, once
// `whileBoxOpen` has run. A loop that the case does not end within a few
// seconds is ended by the test.
RunOutcome RunWith(const std::function<void(TForm& mainForm)>& duringRun,
                   const std::function<void()>& whileBoxOpen = {}, bool answerBoxes = true);

// A main form as the program's: a button that starts a run, whose body is
// the test's. A run notes "handler returned", the form "form destroyed".
class RunningForm : public TForm {
public:
    RunningForm();
    ~RunningForm() override;

    TButton button{*this};
    // The run fails at its end.
    bool failing = false;
    // The run closes the window at its end, as the program's does when it
    // has walked the whole list.
    bool closesAtEnd = false;
    // Runs inside the first run, before it takes a while.
    std::function<void(TForm& form)> duringRun;
    // Runs as the form is destroyed.
    std::function<void()> destroyed;
};

// Runs an application whose main form is a RunningForm, readied by `set`,
// whose button the user presses with Space once Run has shown it; notes
// "run returned" when Run has returned. Boxes and the bound as RunWith.
RunOutcome RunPressed(const std::function<void(RunningForm&)>& set, const std::function<void()>& whileBoxOpen = {},
                      bool answerBoxes = true);
