#ifndef WHEELSCROLLSPAGE_H
#define WHEELSCROLLSPAGE_H

#include <QObject>

class QScrollArea;

// On a page that scrolls, the wheel moves the page: a notch that lands on a
// value control (combo box, slider, spin box, tab bar) as the page moves
// must not change it and send it unseen. Such a control takes the wheel
// only while it has the keyboard focus (clicked or tabbed into), and the
// wheel no longer gives it the focus; otherwise the wheel goes on to what
// lies under it, the page. Other widgets (text views, lists, scroll bars)
// keep the wheel as before.
class WheelScrollsPage : public QObject
{
    Q_OBJECT

public:
    // For the value controls the area's content holds when installed, those
    // of nested scroll areas included.
    static void install(QScrollArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WheelScrollsPage(QScrollArea *area);
};

#endif // WHEELSCROLLSPAGE_H
