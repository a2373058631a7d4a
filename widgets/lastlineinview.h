#ifndef LASTLINEINVIEW_H
#define LASTLINEINVIEW_H

#include <QObject>

class QPlainTextEdit;

// Scrolls a text view to its end, the last line at its bottom, and keeps it
// there until the user scrolls or types in it: the layouts above a page just
// shown may size the view anew, and wrapped text changes its number of lines
// with the width. A hidden view counts its scroll range in lines rather than
// in what it shows, so its end would come to its top, and being shown does
// not make it count again: there the scroll waits for the view's show. Once
// the user has scrolled, the view keeps the line scrolled to, taken back
// when a range that had shrunk below it grows again.
class LastLineInView : public QObject
{
    Q_OBJECT

public:
    static void bring(QPlainTextEdit *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class State { Idle, WaitsForShow, FollowsTheEnd, KeepsTheUsersPlace };

    explicit LastLineInView(QPlainTextEdit *view);
    void bringShown();
    void scroll();
    void followRange(int now);

    QPlainTextEdit *view;
    State state = State::Idle;
    // As last seen: once the range changes, the value is clamped to it.
    int value;
    int maximum;
    int usersPlace = 0;
};

#endif // LASTLINEINVIEW_H
