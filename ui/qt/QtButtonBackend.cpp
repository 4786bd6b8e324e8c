// The button's control on Qt: a QPushButton in the form's client area.
#include "ui/qt/QtButtonBackend.h"

#include "ui/Button.h"
#include "ui/qt/DisplayText.h"
#include "ui/qt/QtFormBackend.h"

std::unique_ptr<ButtonBackend> MakeButtonBackend(TButton& owner, FormBackend& form)
{
    return std::make_unique<QtButtonBackend>(owner, static_cast<QtFormBackend&>(form).Client());
}

QtButtonBackend::QtButtonBackend(TButton& owner, ClientArea& client) : QPushButton(&client), client_(client)
{
    setAutoDefault(true);
    QObject::connect(this, &QPushButton::clicked, this, [&owner] { owner.Click(); });
}

void QtButtonBackend::SetBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    // The client area's extent, and with it the scroll range, follows its controls.
    client_.updateGeometry();
}

void QtButtonBackend::SetCaption(std::string_view caption)
{
    setText(DisplayText(caption));
}

std::string QtButtonBackend::Caption() const
{
    return ProgramText(text());
}

void QtButtonBackend::SetTabOrder(int order)
{
    client_.SetTabOrder(*this, order);
}

int QtButtonBackend::TabOrder() const
{
    return ClientArea::TabOrderOf(*this);
}
