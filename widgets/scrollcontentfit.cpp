#include "scrollcontentfit.h"

#include <QEvent>
#include <QScrollArea>
#include <QTabWidget>

void ScrollContentFit::install(QScrollArea *area, Floor floor)
{
    auto *fit = new ScrollContentFit(area, floor);
    if (area->widget())
        area->widget()->installEventFilter(fit);
    if (auto *tabs = qobject_cast<QTabWidget *>(area->widget()); tabs && floor == Floor::ShownPage)
        connect(tabs, &QTabWidget::currentChanged, fit, &ScrollContentFit::fit);
    fit->fit();
}

ScrollContentFit::ScrollContentFit(QScrollArea *area, Floor floor)
    : QObject(area)
    , area(area)
    , floor(floor)
    , givenMinimumWidth(area->widget() ? area->widget()->minimumWidth() : 0)
{
}

bool ScrollContentFit::eventFilter(QObject *watched, QEvent *event)
{
    // What the content asks for has changed. The filter also sees the events
    // of the scroll area's teardown, when the area is no longer one: it is
    // asked nothing until the event is this one.
    if (event->type() == QEvent::LayoutRequest && watched == area->widget())
        fit();
    return false;
}

void ScrollContentFit::fit()
{
    QWidget *content = area->widget();
    if (!content)
        return;
    // A minimum width the content was given overrides its layout's minimum
    // in the scroll area; where the texts need more, the layout's counts.
    const QSize minimum(qMax(givenMinimumWidth, content->minimumSizeHint().width()), floorHeight());
    if (content->minimumSize() != minimum)
        content->setMinimumSize(minimum);
}

int ScrollContentFit::floorHeight() const
{
    QWidget *content = area->widget();
    const int hint = content->sizeHint().height();
    auto *tabs = qobject_cast<QTabWidget *>(content);
    if (floor == Floor::SizeHint || !tabs || !tabs->currentWidget())
        return hint;
    // A tab widget asks for the room of its tallest page; the page shown may
    // ask for less, and no more is scrolled through than it shows.
    int tallest = 0;
    for (int index = 0; index < tabs->count(); ++index)
        tallest = qMax(tallest, tabs->widget(index)->sizeHint().height());
    return hint - tallest + tabs->currentWidget()->sizeHint().height();
}
