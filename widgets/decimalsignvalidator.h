#ifndef DECIMALSIGNVALIDATOR_H
#define DECIMALSIGNVALIDATOR_H

#include <QPointer>
#include <QValidator>

class QAbstractSpinBox;
class QLineEdit;

// Lets a number box take what is typed as the user means it, whatever the
// desktop's convention. A typed point or comma alike is the decimal sign: a
// user on a decimal-comma desktop who types "0.5" means one half, not a
// grouped 05. Either sign becomes the locale's before the box's own
// validation sees the text, so no group separator gets into a typed number.
// The box's own validation refuses, or reads as other digits, a decimal in a
// whole-number box and a number beyond the range; such a number is let
// through while typed and taken when the entry ends (Return, leaving the box,
// a step): a whole-number box rounds it, halves away from zero, and a number
// beyond the range becomes the range's nearest end. The box shows its value
// as before, in its locale's convention.
class DecimalSignValidator : public QValidator
{
    Q_OBJECT

public:
    // Goes between the editor of the box (a QSpinBox or QDoubleSpinBox) and
    // the box's own validation for as long as the box lives.
    static void install(QAbstractSpinBox *box);

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A typed number the box's own validation does not take as it is.
    struct Typed
    {
        bool digits = false; // none: only a sign or a decimal sign so far
        double number = 0;
        int fractionDigits = 0;
    };

    DecimalSignValidator(QAbstractSpinBox *box, QLineEdit *editor, const QValidator *boxValidator);
    // False when the text between prefix and suffix is no plain number:
    // a sign, digits, at most one of the locale's decimal signs.
    bool readTyped(const QString &text, Typed &typed) const;
    bool takenAtTheEnd(const Typed &typed) const;
    void takeTypedNumber();

    QAbstractSpinBox *box;
    QLineEdit *editor;
    QPointer<const QValidator> boxValidator;
};

#endif // DECIMALSIGNVALIDATOR_H
