#include "decimalsignvalidator.h"

#include <QDoubleSpinBox>
#include <QLineEdit>

#include <algorithm>

void DecimalSignValidator::install(QDoubleSpinBox *box)
{
    // The box's editor is its own child; the box validates through it.
    auto *editor = box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    if (!editor || !editor->validator())
        return;
    editor->setValidator(new DecimalSignValidator(box, editor->validator()));
}

DecimalSignValidator::DecimalSignValidator(QDoubleSpinBox *box, const QValidator *boxValidator)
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
    // Only the number: a prefix or suffix keeps its own characters.
    const int begin = input.startsWith(box->prefix()) ? box->prefix().size() : 0;
    int end = input.size();
    if (!box->suffix().isEmpty() && input.endsWith(box->suffix()))
        end = std::max(begin, end - box->suffix().size());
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
