#include "decimalsignvalidator.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <algorithm>

void DecimalSignValidator::install(QAbstractSpinBox *box)
{
    // The box's editor is its own child; the box validates through it.
    auto *editor = box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    if (!editor || !editor->validator())
        return;
    editor->setValidator(new DecimalSignValidator(box, editor->validator()));
}

DecimalSignValidator::DecimalSignValidator(QAbstractSpinBox *box, const QValidator *boxValidator)
    : QValidator(box),
      box(box),
      boxValidator(boxValidator)
{
}

QValidator::State DecimalSignValidator::validate(QString &input, int &pos) const
{
    if (!boxValidator)
        return Invalid;
    const QLocale locale = box->locale();
    const QChar decimal = locale.decimalPoint();
    // Only the number: a prefix or suffix keeps its own characters. Both
    // kinds of box name them alike.
    const QString prefix = box->property("prefix").toString();
    const QString suffix = box->property("suffix").toString();
    const int begin = input.startsWith(prefix) ? prefix.size() : 0;
    int end = input.size();
    if (!suffix.isEmpty() && input.endsWith(suffix))
        end = std::max(begin, end - suffix.size());
    const QChar group = locale.groupSeparator();
    for (int i = begin; i < end; ++i) {
        const QChar c = input.at(i);
        if (c == QLatin1Char('.') || c == QLatin1Char(','))
            input[i] = decimal;
        else if (c == group)
            return Invalid;
    }
    return boxValidator->validate(input, pos);
}

void DecimalSignValidator::fixup(QString &input) const
{
    if (boxValidator)
        boxValidator->fixup(input);
}
