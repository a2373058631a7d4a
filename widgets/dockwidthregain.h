#ifndef DOCKWIDTHREGAIN_H
#define DOCKWIDTHREGAIN_H

#include <QList>
#include <QObject>

class QDockWidget;
class QMainWindow;

// A main window that shrinks takes width from its docks once the central
// widget is at its minimum; growing again, it gives all it gains to the
// central widget, and a dock whose page scrolls sideways stays so narrow
// that its controls lie out of sight. Here, as the window grows, such a
// dock takes back the width its page needs, as far as the central widget
// keeps its minimum. A dock whose page fits is left as it is.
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
    void regain();

    QMainWindow *window;
    QList<QDockWidget *> docks;
};

#endif // DOCKWIDTHREGAIN_H
