// The button: its members hold on every window system, the control being the
// backend's.
#include "ui/Button.h"

#include "ui/Application.h"
#include "ui/ButtonBackend.h"
#include "ui/Form.h"

TButton::TButton(TForm& owner) : owner_(owner), backend_(MakeButtonBackend(*this, owner.Backend()))
{
    owner_.controls_.push_back(this);
}

TButton::~TButton()
{
    std::erase(owner_.controls_, this);
}

void TButton::DestroyControl()
{
    backend_.reset();
}

void TButton::SetBounds(int left, int top, int width, int height)
{
    backend_->SetBounds(left, top, width, height);
}

void TButton::SetCaption(std::string_view caption)
{
    backend_->SetCaption(caption);
}

std::string TButton::Caption() const
{
    return backend_->Caption();
}

void TButton::SetTabOrder(int order)
{
    backend_->SetTabOrder(order);
}

int TButton::TabOrder() const
{
    return backend_->TabOrder();
}

void TButton::Click()
{
    // The handler may destroy the button: nothing of it is touched after.
    Application->Dispatch([this] {
        if (OnClick)
            OnClick(this);
    });
}
