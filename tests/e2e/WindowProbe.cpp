// A test-only program on the same entry and window layer as EmptyTrigger,
// with a main window chosen by its first argument:
//   unbuildable  a main window whose creation fails with the text in
//                PROBE_FAILURE, or "The main window cannot be created"
//                without it;
//   slow         a window whose button takes a second per press and appends
//                "start" and "end" lines to the file named by PROBE_LOG;
//   failing      the same window, whose press then fails with the text in
//                PROBE_FAILURE, or "The run failed" without it.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/Exception.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/ProgramEntry.h"

namespace {

std::string FailureText(const char* otherwise)
{
    const char* text = std::getenv("PROBE_FAILURE");
    return text != nullptr ? text : otherwise;
}

class UnbuildableWindow : public TForm {
public:
    UnbuildableWindow() { throw EDatabaseError(FailureText("The main window cannot be created")); }
};

void Log(const char* line)
{
    std::ofstream(std::getenv("PROBE_LOG"), std::ios::app) << line << '\n';
}

class SlowWindow : public TForm {
public:
    explicit SlowWindow(bool fails = false)
    {
        SetCaption("SlowWindow");
        SetBounds(248, 162, 360, 201);
        button.SetBounds(88, 32, 161, 81);
        button.SetCaption("Slow");
        button.OnClick = [fails](TObject*) {
            Log("start");
            std::this_thread::sleep_for(std::chrono::seconds(1));
            Log("end");
            if (fails)
                throw Exception(FailureText("The run failed"));
        };
    }

private:
    TButton button{*this};
};

class FailingWindow : public SlowWindow {
public:
    FailingWindow() : SlowWindow(true) {}
};

UnbuildableWindow* Unbuildable = nullptr;
SlowWindow* Slow = nullptr;
FailingWindow* Failing = nullptr;

}  // namespace

int main(int argc, char* argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "";
    return RunProgram(argc, argv, [&mode] {
        Application->Initialize();
        if (mode == "unbuildable")
            Application->CreateForm(Unbuildable);
        else if (mode == "failing")
            Application->CreateForm(Failing);
        else
            Application->CreateForm(Slow);
        Application->Run();
    });
}
