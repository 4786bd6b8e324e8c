/*
 * Ends a form's controls on the window system's side, in creation order.
 */
#include "ui/Form.h"

#include "ui/Button.h"

void TForm::DestroyControls()
{
    for (TButton* control : controls_)
        control->DestroyControl();
}
