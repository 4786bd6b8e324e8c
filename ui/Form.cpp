// The form: its members hold on every window system, the window being the
// backend's.
#include "ui/Form.h"

#include "ui/Button.h"
#include "ui/FormBackend.h"

TForm::TForm() : backend_(MakeFormBackend(*this))
{
}

TForm::~TForm() = default;

void TForm::SetBounds(int left, int top, int width, int height)
{
    backend_->SetBounds({left, top, width, height});
}

int TForm::Left() const
{
    return backend_->Bounds().left;
}

int TForm::Top() const
{
    return backend_->Bounds().top;
}

int TForm::Width() const
{
    return backend_->Bounds().width;
}

int TForm::Height() const
{
    return backend_->Bounds().height;
}

void TForm::SetCaption(std::string_view caption)
{
    backend_->SetCaption(caption);
}

std::string TForm::Caption() const
{
    return backend_->Caption();
}

void TForm::SetColor(TColor colour)
{
    backend_->SetColor(colour);
}

void TForm::SetFont(std::string_view name, int pixelHeight, TColor colour)
{
    backend_->SetFont(name, pixelHeight, colour);
}

void TForm::Close()
{
    backend_->Close();
}

void TForm::WindowClosed()
{
    if (closed_)
        closed_();
}

void TForm::DestroyControls()
{
    for (TButton* control : controls_)
        control->DestroyControl();
}
