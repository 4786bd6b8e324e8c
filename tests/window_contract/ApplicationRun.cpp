#include "tests/window_contract/ApplicationRun.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <thread>

#include "platform/Exception.h"
#include "tests/window_contract/TestApplication.h"

namespace {

// The runs started in the application of RunPressed.
int runsStarted = 0;

// The forms of RunWith's application, made as the application makes forms.
template <int Id>
class NumberedFormWithParts : public FormWithParts {
public:
    NumberedFormWithParts() : FormWithParts(Id) {}
};

// Runs the application whose forms `makeForms` makes (the main form first)
// once the application object exists; `start` runs from Run's loop once
// `ready` holds.
RunOutcome RunApplication(const std::function<TForm&()>& makeForms, const std::function<bool(TForm&)>& ready,
                          const std::function<void(TForm&)>& start, const std::function<void()>& whileBoxOpen,
                          bool answerBoxes)
{
    Journal().clear();
    runsStarted = 0;
    RunOutcome outcome;
    {
        TestApplication application;
        const BoxProbe boxes(whileBoxOpen, answerBoxes);
        TForm& mainForm = makeForms();
        // Told when Run has returned, should what waits on the loop come later.
        const auto running = std::make_shared<bool>(true);
        RunOnceReady([&, running] { return !*running || ready(mainForm); },
                     [&, running] {
                         if (*running)
                             start(mainForm);
                     });
        RunAfter(10000, [running, &outcome] {
            if (!*running)
                return;
            outcome.endedByTheTest = true;
            Application->Terminate();
        });
        application->Run();
        *running = false;
        outcome.terminated = application->Terminated();
        outcome.boxes = boxes.Boxes();
        outcome.runs = runsStarted;
        Journal().push_back("run returned");
    }
    return outcome;
}

}  // namespace

std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

FormWithParts::FormWithParts(int id)
    : controlExists_(ControlExistsCheck(button)),
      connection_("form " + std::to_string(id) + ": connection", controlExists_),
      query_("form " + std::to_string(id) + ": query", controlExists_)
{
}

FormWithParts::Part::Part(std::string name, const std::function<bool()>& controlExists)
    : name_(std::move(name)), controlExists_(controlExists)
{
}

FormWithParts::Part::~Part()
{
    Journal().push_back(name_ + (controlExists_() ? " destroyed before the control" : " destroyed"));
}

std::vector<std::string> FormsEndedInOrder()
{
    return {"form 2: query destroyed", "form 2: connection destroyed", "form 1: query destroyed",
            "form 1: connection destroyed"};
}

std::vector<std::string> FormEnds()
{
    std::vector<std::string> ends;
    std::copy_if(Journal().begin(), Journal().end(), std::back_inserter(ends),
                 [](const std::string& entry) { return entry.rfind("form ", 0) == 0; });
    return ends;
}

RunOutcome RunWith(const std::function<void(TForm& mainForm)>& duringRun, const std::function<void()>& whileBoxOpen,
                   bool answerBoxes)
{
    return RunApplication(
        []() -> TForm& {
            NumberedFormWithParts<1>* mainForm = nullptr;
            NumberedFormWithParts<2>* second = nullptr;
            Application->CreateForm(mainForm);
            Application->CreateForm(second);
            return *mainForm;
        },
        [](TForm& mainForm) { return IsActive(mainForm); }, duringRun, whileBoxOpen, answerBoxes);
}

RunningForm::RunningForm()
{
    SetBounds(248, 162, 360, 201);
    button.SetBounds(88, 32, 161, 81);
    button.OnClick = [this](TObject*) {
        ++runsStarted;
        if (runsStarted == 1 && duringRun)
            duringRun(*this);
        // The run lasts a while; input given in it is stamped before its end.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Read before the run's last step, which may end the form.
        const bool fails = failing;
        if (!fails && closesAtEnd)
            Close();
        Journal().push_back("handler returned");
        if (fails)
            throw Exception("run failed");
    };
}

RunningForm::~RunningForm()
{
    if (destroyed)
        destroyed();
    Journal().push_back("form destroyed");
}

RunOutcome RunPressed(const std::function<void(RunningForm&)>& set, const std::function<void()>& whileBoxOpen,
                      bool answerBoxes)
{
    RunningForm* form = nullptr;
    return RunApplication(
        [&]() -> TForm& {
            Application->CreateForm(form);
            set(*form);
            return *form;
        },
        [&form](TForm& mainForm) { return IsActive(mainForm) && HasFocus(form->button); },
        [](TForm&) { GiveKey(Key::Space); }, whileBoxOpen, answerBoxes);
}
