#ifndef DECIMALSIGNVALIDATOR_H
#define DECIMALSIGNVALIDATOR_H

#include <QPointer>
#include <QValidator>

class QAbstractSpinBox;

// Lets a number box take a typed point or comma alike as its decimal sign,
// whatever its locale's: a user on a decimal-comma desktop who types "0.5"
// means one half, not a grouped 05. Either sign becomes the locale's before
// the box's own validation sees the text, so no group separator gets into
// a typed number; the box shows its value as before, in its locale's
// convention.
class DecimalSignValidator : public QValidator
{
    Q_OBJECT

public:
    // Goes between the editor of the box (a QSpinBox or QDoubleSpinBox) and
    // the box's own validation for as long as the box lives.
    static void install(QAbstractSpinBox *box);

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    DecimalSignValidator(QAbstractSpinBox *box, const QValidator *boxValidator);

    QAbstractSpinBox *box;
    QPointer<const QValidator> boxValidator;
};

#endif // DECIMALSIGNVALIDATOR_H
