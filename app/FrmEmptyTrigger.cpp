#include "app/FrmEmptyTrigger.h"

TFormEmptyTrigger* FormEmptyTrigger = nullptr;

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
    Session.Removal.RemoveListedTriggers();
    Close();
}
