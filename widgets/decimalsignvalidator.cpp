#include "decimalsignvalidator.h"

#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Where the number lies in a text of the box: a prefix or suffix keeps its
// own characters. QSpinBox and QDoubleSpinBox name them alike.
std::pair<int, int> numberSpan(const QAbstractSpinBox *box, const QString &text)
{
    const QString prefix = box->property("prefix").toString();
    const QString suffix = box->property("suffix").toString();
    const int begin = text.startsWith(prefix) ? prefix.size() : 0;
    int end = text.size();
    if (!suffix.isEmpty() && text.endsWith(suffix))
        end = std::max(begin, end - suffix.size());
    return {begin, end};
}

// A QSpinBox has no decimals: it takes whole numbers.
int decimalsOf(const QAbstractSpinBox *box)
{
    return box->property("decimals").toInt();
}

// The events upon which the box reads its editor's text, or steps from
// what it read.
bool endsEntry(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        switch (static_cast<const QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
        }
    case QEvent::FocusOut:
    case QEvent::Hide:
    case QEvent::Wheel:
    case QEvent::MouseButtonPress: // on the arrows: the editor takes the presses on the text
        return true;
    default:
        return false;
    }
}

} // namespace

void DecimalSignValidator::install(QAbstractSpinBox *box)
{
    // A date or time box reads other characters.
    if (!qobject_cast<QSpinBox *>(box) && !qobject_cast<QDoubleSpinBox *>(box))
        return;
    // The box's editor is its own child; the box validates through it.
    auto *editor = box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    if (!editor || !editor->validator())
        return;
    auto *validator = new DecimalSignValidator(box, editor, editor->validator());
    editor->setValidator(validator);
    box->installEventFilter(validator);
}

DecimalSignValidator::DecimalSignValidator(QAbstractSpinBox *box, QLineEdit *editor, const QValidator *boxValidator)
    : QValidator(box),
      box(box),
      editor(editor),
      boxValidator(boxValidator)
{
}

QValidator::State DecimalSignValidator::validate(QString &input, int &pos) const
{
    if (!boxValidator)
        return Invalid;
    const QLocale locale = box->locale();
    const QChar decimal = locale.decimalPoint();
    const QChar group = locale.groupSeparator();
    const auto [begin, end] = numberSpan(box, input);
    for (int i = begin; i < end; ++i) {
        const QChar c = input.at(i);
        if (c == QLatin1Char('.') || c == QLatin1Char(','))
            input[i] = decimal;
        else if (c == group)
            return Invalid;
    }
    QString boxInput = input;
    int boxPos = pos;
    const State state = boxValidator->validate(boxInput, boxPos);
    Typed typed;
    // A bare sign or decimal sign may yet become a number taken at the end.
    if (state == Invalid && readTyped(input, typed) && (!typed.digits || takenAtTheEnd(typed)))
        return Intermediate;
    input = boxInput;
    pos = boxPos;
    return state;
}

void DecimalSignValidator::fixup(QString &input) const
{
    if (boxValidator)
        boxValidator->fixup(input);
}

bool DecimalSignValidator::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched)
    // Before the box reads the text itself.
    if (endsEntry(event))
        takeTypedNumber();
    return false;
}

bool DecimalSignValidator::readTyped(const QString &text, Typed &typed) const
{
    const auto [begin, end] = numberSpan(box, text);
    const QString number = text.mid(begin, end - begin);
    const QChar decimal = box->locale().decimalPoint();
    int i = 0;
    if (i < number.size() && (number.at(i) == QLatin1Char('-') || number.at(i) == QLatin1Char('+')))
        ++i;
    int digits = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    for (; i < number.size(); ++i) {
        const QChar c = number.at(i);
        if (c == decimal && !inFraction) {
            inFraction = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++digits;
            fractionDigits += inFraction ? 1 : 0;
        } else {
            return false;
        }
    }
    typed.digits = digits > 0;
    typed.fractionDigits = fractionDigits;
    if (!typed.digits)
        return true;
    bool ok = false;
    typed.number = box->locale().toDouble(number, &ok);
    return ok && std::isfinite(typed.number);
}

// A whole-number box rounds any decimal; a decimal box still refuses more
// decimals than it shows, within its range or beyond it.
bool DecimalSignValidator::takenAtTheEnd(const Typed &typed) const
{
    const int decimals = decimalsOf(box);
    if (decimals == 0)
        return true;
    return typed.fractionDigits <= decimals
           && (typed.number < box->property("minimum").toDouble() || typed.number > box->property("maximum").toDouble());
}

void DecimalSignValidator::takeTypedNumber()
{
    QString text = editor->displayText();
    int pos = editor->cursorPosition();
    if (box->validate(text, pos) == Acceptable)
        return;
    Typed typed;
    // Anything else the box reads itself: its value back.
    if (!readTyped(editor->displayText(), typed) || !typed.digits || !takenAtTheEnd(typed))
        return;
    double number = typed.number;
    if (decimalsOf(box) == 0)
        number = std::round(number); // halves away from zero
    number = std::clamp(number, box->property("minimum").toDouble(), box->property("maximum").toDouble());
    if (number == 0)
        number = 0; // not shown as "-0"
    // The value as a program would set it: announced if it changed, and
    // nothing left pending for the box to read.
    const QMetaProperty value = box->metaObject()->userProperty();
    value.write(box, number);
}
