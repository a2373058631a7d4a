#ifndef WAITCURSOR_H
#define WAITCURSOR_H

#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <vector>

// The wait cursor over a main window that takes no input for a while: over
// its widgets and its docks, floating ones too (windows of their own), and
// over the widgets among them that set a cursor of their own (an edit line's
// I-beam). The other windows it owns (a console, a dialog) keep theirs.
class WaitCursor
{
public:
    void show(QWidget *window);
    // Gives each widget back the cursor it had, unless it was given another
    // one meanwhile.
    void restore();
    bool isShown() const { return !kept.empty(); }

private:
    struct Kept
    {
        QPointer<QWidget> widget;
        bool ownCursor;
        QCursor cursor;
    };
    std::vector<Kept> kept;
};

#endif // WAITCURSOR_H
