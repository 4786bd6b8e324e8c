#include "ui/qt/ClientArea.h"

#include "ui/TabOrder.h"

#include <QVariant>

namespace {

// The tab order travels with the control's widget as a property of its own,
// so that it goes when the control goes.
const char* const kTabOrderProperty = "tabOrderInForm";

std::vector<TabStop> TabStopsOf(const std::vector<QWidget*>& controls)
{
    std::vector<TabStop> stops;
    for (const QWidget* control : controls)
        stops.push_back({ClientArea::TabOrderOf(*control), control->isEnabled() && !control->isHidden()});
    return stops;
}

}  // namespace

QSize ClientArea::minimumSizeHint() const
{
    // The extent runs from the client area's origin, not from the nearest
    // control: the room to the left of and above the controls is theirs too.
    const QRect controls = childrenRect();
    if (controls.isEmpty())
        return QSize(0, 0);
    return QSize(controls.right() + 1, controls.bottom() + 1);
}

void ClientArea::SetTabOrder(QWidget& control, int order)
{
    control.setProperty(kTabOrderProperty, order);
    // Qt moves the focus along a chain of its own; it follows the tab order.
    const std::vector<QWidget*> controls = Controls();
    const std::vector<std::size_t> sequence = TabSequence(TabStopsOf(controls));
    for (std::size_t i = 1; i < sequence.size(); ++i)
        QWidget::setTabOrder(controls[sequence[i - 1]], controls[sequence[i]]);
}

int ClientArea::TabOrderOf(const QWidget& control)
{
    return control.property(kTabOrderProperty).toInt();
}

QWidget* ClientArea::FirstInTabOrder() const
{
    const std::vector<QWidget*> controls = Controls();
    const std::optional<std::size_t> first = ::FirstInTabOrder(TabStopsOf(controls));
    return first.has_value() ? controls[*first] : nullptr;
}

std::vector<QWidget*> ClientArea::Controls() const
{
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return std::vector<QWidget*>(children.begin(), children.end());
}
