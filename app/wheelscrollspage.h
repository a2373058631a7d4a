#ifndef WHEELSCROLLSPAGE_H
#define WHEELSCROLLSPAGE_H

#include <QObject>

class QWidget;

// On a page that scrolls, the wheel moves the page: a notch that lands on a
// value control (combo box, slider, spin box, tab bar) as the page moves
// must not change it and send it unseen. Such a control takes the wheel
// only while it has the keyboard focus (clicked or tabbed into), and the
// wheel no longer gives it the focus; otherwise the wheel goes on to what
// lies under it, the page. Other widgets (text views, lists, scroll bars)
// keep the wheel as before. The dialogs' pages, which do not scroll, follow
// the same rule, so that the wheel never changes a control the user has not
// chosen, wherever the pointer passes.
class WheelScrollsPage : public QObject
{
    Q_OBJECT

public:
    // For the value controls the page holds when installed, those of scroll
    // areas in it included; a page that scrolls is given as its scroll area.
    static void install(QWidget *page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WheelScrollsPage(QWidget *page);
};

#endif // WHEELSCROLLSPAGE_H
