#ifndef KEYBOARDFOCUSINVIEW_H
#define KEYBOARDFOCUSINVIEW_H

#include <QObject>

// Where the keyboard moves the focus (Tab, Shift+Tab, a shortcut), the
// control it lands on is scrolled into view in every scroll area that holds
// it, the innermost first; one wider or taller than the view from its start,
// where a check box has its tick box. A scroll area does that by itself only
// when the focus moves between its own controls, not when it comes in from
// outside, and it centres a control larger than its view.
// A click does not scroll: the control would move away under the pointer.
class KeyboardFocusInView : public QObject
{
    Q_OBJECT

public:
    // For every window of the application; once is enough, later calls
    // change nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyboardFocusInView(QObject *parent);
};

#endif // KEYBOARDFOCUSINVIEW_H
