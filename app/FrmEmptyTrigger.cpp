#include "app/FrmEmptyTrigger.h"

#include "ui/Application.h"

TFormEmptyTrigger* FormEmptyTrigger = nullptr;

namespace {

// A run holds the thread, so it asks between its statements whether the
// user's session is ending; it then stops, and the application ends.
class StopAtSessionEnd : public RemovalObserver {
public:
    bool StopRequested() const override { return Application->SessionEnding(); }
};

}  // namespace

TFormEmptyTrigger::TFormEmptyTrigger() : Button1(*this)
{
    SetCaption("FormEmptyTrigger");
    SetBounds(248, 162, 360, 201);
    SetColor(clBtnFace);
    // Laid out for an 11-pixel "MS Sans Serif".
    SetFont("MS Sans Serif", 11, clWindowText);

    Button1.SetBounds(88, 32, 161, 81);
    Button1.SetCaption("Empty Trigger");
    Button1.SetTabOrder(0);
    Button1.OnClick = [this](TObject* sender) { Button1Click(sender); };
}

bool TFormEmptyTrigger::IsTriggerAbsent(std::string_view relation, std::string_view trigger)
{
    return Session.Removal.IsTriggerAbsent(relation, trigger);
}

void TFormEmptyTrigger::DropTrigger(std::string_view trigger)
{
    Session.Removal.DropTrigger(trigger);
}

void TFormEmptyTrigger::Button1Click(TObject* /*Sender*/)
{
    StopAtSessionEnd untilSessionEnd;
    // A run stopped as the session ends leaves the closing to the
    // application's end.
    if (Session.Removal.RemoveListedTriggers(untilSessionEnd) == RunOutcome::Completed)
        Close();
}
