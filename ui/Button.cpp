#include "ui/Button.h"

#include "ui/Application.h"
#include "ui/DisplayText.h"
#include "ui/Form.h"

#include <algorithm>
#include <vector>

namespace {

// Chains the focus through the buttons of one client area by tab order;
// buttons of equal order keep the order in which they were created.
void ChainByTabOrder(QWidget& client)
{
    std::vector<TButton*> buttons;
    for (QObject* child : client.children()) {
        if (auto* button = dynamic_cast<TButton*>(child))
            buttons.push_back(button);
    }
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const TButton* a, const TButton* b) { return a->TabOrder() < b->TabOrder(); });
    for (std::size_t i = 1; i < buttons.size(); ++i)
        QWidget::setTabOrder(buttons[i - 1], buttons[i]);
}

}  // namespace

TButton::TButton(TForm& owner) : QPushButton(&owner.Client())
{
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] {
        Application->Dispatch([this] {
            if (OnClick)
                OnClick(this);
        });
    });
}

void TButton::SetBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    // The client area's extent, and with it the scroll range, follows its controls.
    parentWidget()->updateGeometry();
}

void TButton::SetCaption(std::string_view caption)
{
    setText(DisplayText(caption));
}

std::string TButton::Caption() const
{
    return text().toLocal8Bit().toStdString();
}

void TButton::SetTabOrder(int order)
{
    tabOrder_ = order;
    ChainByTabOrder(*parentWidget());
}
