// The button on Qt: a QPushButton in the form's client area.
#include "ui/Button.h"

#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/qt/ButtonBackend.h"
#include "ui/qt/DisplayText.h"
#include "ui/qt/FormBackend.h"

TButton::TButton(TForm& owner) : owner_(owner), backend_(std::make_unique<ButtonBackend>(owner.Backend().Client()))
{
    owner_.controls_.push_back(this);
    QObject::connect(backend_.get(), &QPushButton::clicked, backend_.get(), [this] {
        Application->Dispatch([this] {
            if (OnClick)
                OnClick(this);
        });
    });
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
    backend_->setGeometry(left, top, width, height);
    // The client area's extent, and with it the scroll range, follows its controls.
    backend_->Client().updateGeometry();
}

void TButton::SetCaption(std::string_view caption)
{
    backend_->setText(DisplayText(caption));
}

std::string TButton::Caption() const
{
    return ProgramText(backend_->text());
}

void TButton::SetTabOrder(int order)
{
    backend_->Client().SetTabOrder(*backend_, order);
}

int TButton::TabOrder() const
{
    return ClientArea::TabOrderOf(*backend_);
}
