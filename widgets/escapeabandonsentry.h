#ifndef ESCAPEABANDONSENTRY_H
#define ESCAPEABANDONSENTRY_H

#include <QObject>

class QAbstractSpinBox;

// A number box that sends once the entry is finished (no keyboard tracking)
// would send what was typed when the user leaves it, Escape or not. Escape
// abandons the entry instead: while the box's text differs from its value,
// Escape gives back the value it had, and nothing is sent. Otherwise Escape
// passes on as before, so a dialog still closes on it.
class EscapeAbandonsEntry : public QObject
{
    Q_OBJECT

public:
    // Watches the box (a QSpinBox or QDoubleSpinBox) for as long as it lives.
    static void install(QAbstractSpinBox *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EscapeAbandonsEntry(QAbstractSpinBox *box);
};

#endif // ESCAPEABANDONSENTRY_H
