#include "app/FrmEmptyTrigger.h"

#include <QFont>

TFormEmptyTrigger* FormEmptyTrigger = nullptr;

namespace {

// The window was laid out for an 11-pixel "MS Sans Serif"; where that face is
// missing, the system's sans-serif face of the same pixel height stands in.
QFont WindowFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

}  // namespace

TFormEmptyTrigger::TFormEmptyTrigger()
    : TriggerRemoval(SQLQuery1), Button1(*this), SQLConnection1("SQLConnection1"),
      SQLQuery1(SQLConnection1, "SQLQuery1")
{
    SetCaption("FormEmptyTrigger");
    SetBounds(248, 162, 360, 201);
    SetColor(QPalette::Button);
    setFont(WindowFont());

    Button1.SetBounds(88, 32, 161, 81);
    Button1.SetCaption("Empty Trigger");
    Button1.SetTabOrder(0);
    Button1.OnClick = [this](TObject* sender) { Button1Click(sender); };
}

void TFormEmptyTrigger::Button1Click(TObject* /*Sender*/)
{
    RemoveListedTriggers();
    Close();
}
