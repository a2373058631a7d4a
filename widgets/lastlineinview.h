#ifndef LASTLINEINVIEW_H
#define LASTLINEINVIEW_H

#include <QObject>

class QPlainTextEdit;

// Scrolls a text view to its end, the last line at its bottom. A hidden view
// counts its scroll range in lines rather than in what it shows, so its end
// would come to its top, and being shown does not make it count again. There
// the scroll waits for the view's show, and follows the view's resizes while
// its page settles, until the view is first drawn.
class LastLineInView : public QObject
{
    Q_OBJECT

public:
    static void bring(QPlainTextEdit *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class State { Idle, WaitsForShow, FollowsLayout };

    explicit LastLineInView(QPlainTextEdit *view);
    void bringShown();
    static void scroll(QPlainTextEdit *view);

    QPlainTextEdit *view;
    State state = State::Idle;
};

#endif // LASTLINEINVIEW_H
