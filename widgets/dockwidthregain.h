#ifndef DOCKWIDTHREGAIN_H
#define DOCKWIDTHREGAIN_H

#include <QHash>
#include <QList>
#include <QObject>
#include <QSize>

class QDockWidget;
class QMainWindow;

// A main window that shrinks takes width from its docks once the central
// widget is at its minimum; growing again, it gives all it gains to the
// central widget, and a dock whose page scrolls sideways stays so narrow
// that its controls lie out of sight. Here, as the window grows, such a
// dock takes back the width its page needs, as far as the central widget
// keeps its minimum, but never more than the width it was last given: the
// one it had when it was resized while the window kept its size (its first
// layout, or the user's drag of a separator), so that a dock the user
// narrowed stays narrow. A dock whose page fits is left as it is.
class DockWidthRegain : public QObject
{
    Q_OBJECT

public:
    // Docks whose widget is a scroll area, for as long as the window lives.
    static void install(QMainWindow *window, const QList<QDockWidget *> &docks);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DockWidthRegain(QMainWindow *window, const QList<QDockWidget *> &docks);
    void noteGivenWidth(QDockWidget *dock, bool firstLayout);
    void regain();

    QMainWindow *window;
    QList<QDockWidget *> docks;
    // The width each dock was last given; a dock missing here has none yet.
    QHash<const QDockWidget *, int> givenWidths;
    // The window's size as of its last resize.
    QSize windowSize;
    bool regaining = false;
};

#endif // DOCKWIDTHREGAIN_H
