/*
 * Shows one meter reading held in a MultimeterValueModel. Public setters hand each change to the
 * model and then call a show* helper, which copies the model's texts and states into the generated
 * form's labels, the bar graph and the background colour. All spacing, margins and range-icon
 * sizes come from the value font's digit width and line height (getLayoutSpace), so every
 * value-font change ends in scaleLayout. Shared options are pulled in by applyConfiguration, and
 * settings requests go out through configurationRequest once connectOptions has run. The offset
 * base is edited in a floating QLineEdit laid over the offset label.
 */
#include "multimeterdisplay.h"
#include "ui_multimeterdisplay.h"

#include "multimeterdisplayoptions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDoubleValidator>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyleOption>
#include <QtDebug>

namespace {

// Four-part colours are written rgba(): the style sheet parser warns on
// every polish about an alpha given to rgb(), and draws the same. The content
// height is filled in.
const char *const buttonStyleSheet =
    "QPushButton { width: 100px;  height: %1px; min-height: %1px; padding-top: 1px;  padding-bottom: 1px; }"
    "QPushButton { font-weight: bold; border: none; background-color: rgba(200,200,200,40); color: #202020; } "
    "QPushButton:checked,QPushButton:pressed {font-weight: bold; border: none; background-color: #5fba7d; "
    "color: #f4f4f4;} QPushButton:disabled {font-weight: bold; border: none; background-color: "
    "rgba(200,200,200,50); color: rgba(90,90,90,50);}";

// Returns a null pixmap when the resource cannot be loaded, after logging the path, so callers
// must test isNull before scaling.
QPixmap loadIcon(const QString &path)
{
    QPixmap pixmap(path);
    if (pixmap.isNull())
        qWarning().noquote() << "Multimeter display: missing icon" << path;
    return pixmap;
}

} // namespace

MultimeterDisplay::MultimeterDisplay(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MultimeterDisplay)
{
    ui->setupUi(this);
    ui->labelValueMin->hide();
    ui->labelValueMax->hide();
    ui->labelOffsetBase->hide();
    ui->labelRangeOver->hide();
    ui->labelRangeBelow->hide();
    ui->bargraph->hide();

    // The editor is not part of the form: it is a direct child of this widget, so editOffsetBase
    // has to place it by hand over the label.
    lineEditBase = new QLineEdit(this);
    lineEditBase->setObjectName(QStringLiteral("__qt__passive_label"));
    // With a validator set, QLineEdit emits returnPressed and editingFinished only for text the
    // validator accepts as a complete number.
    lineEditBase->setValidator(new QDoubleValidator(lineEditBase));
    lineEditBase->hide();

    prepareToolButton(ui->toolButtonHold, tr("Hold"));
    prepareToolButton(ui->toolButtonClear, tr("Clear"));
    prepareToolButton(ui->toolButtonExtend, tr("Extend"));
    prepareToolButton(ui->toolButtonOffset, tr("Offset"));
    styleButtons();
    connect(ui->toolButtonHold, &QPushButton::clicked, this, &MultimeterDisplay::toolButtonHoldChanged);
    connect(ui->toolButtonClear, &QPushButton::clicked, this, &MultimeterDisplay::toolButtonClearChanged);
    connect(ui->toolButtonExtend, &QPushButton::clicked, this, &MultimeterDisplay::toolButtonExtendChanged);
    connect(ui->toolButtonOffset, &QPushButton::clicked, this, &MultimeterDisplay::toolButtonOffsetChanged);
    connect(ui->labelOffsetBase, &ClickableLabel::clicked, this, &MultimeterDisplay::editOffsetBase);
    connect(lineEditBase, &QLineEdit::editingFinished, this, &MultimeterDisplay::onLineEditBaseEditingFinished);
    connect(lineEditBase, &QLineEdit::returnPressed, this, &MultimeterDisplay::onLineEditBaseReturnPressed);

    ui->bargraph->setMajorTickRising(true);
    // A very wide default range for the bar graph, used until setRange supplies the real bounds.
    ui->bargraph->setRange(-1e25, 1e25);

    setValueFont(QStringLiteral("Consolas"), 11);
    // Paints the background for the model's starting alarm level, so the output frame has its
    // colour before any reading arrives.
    showAlarm(model.alarmLevel());
    addContexMenu();
    scaleLayout();
    refreshStretch(stretchLabel, stretchValue, stretchUnit, stretchAccuracy);
    // Besides hiding the min/max labels, this sets the side labels' size policy through
    // setPolicyRetain.
    enableExtreme(false);
    showUnit();
    // Shows the model's initial 0 without making it a reading the extremes
    // would start from.
    showValue();
}

MultimeterDisplay::~MultimeterDisplay()
{
    delete ui;
}

// Nothing on screen changes when the model rejects the value. The range icons and background are
// redrawn only when the model reports that their state changed, so rangeExceeded is emitted once
// per transition, not once per reading.
void MultimeterDisplay::setValue(double value)
{
    const MultimeterValueModel::ValueChange change = model.setValue(value);
    if (!change.accepted)
        return;
    if (change.rangeStateChanged)
        showRangeExceeded(model.rangeState());
    if (change.alarmLevelChanged)
        showAlarm(model.alarmLevel());
    showValue();
}

// Only the value text is refreshed; the range and alarm views keep their last state.
void MultimeterDisplay::setNaN()
{
    model.setNaN();
    showValue();
}

void MultimeterDisplay::setInfinity()
{
    model.setInfinity();
    showValue();
}

void MultimeterDisplay::setUnit(const QString &unit)
{
    model.setUnit(unit);
    showUnit();
}

void MultimeterDisplay::setUnitPower(int power)
{
    model.setUnitPower(power);
    showUnit();
}

// Nothing is redrawn here; the new precision shows at the next showValue.
void MultimeterDisplay::setPrecision(int precision)
{
    model.setPrecision(precision);
}

QString MultimeterDisplay::getCurrentUnit() const
{
    return model.getCurrentUnit();
}

void MultimeterDisplay::enableExtendedPrecision(bool enabled)
{
    model.setExtendedEnabled(enabled);
    ui->toolButtonExtend->setChecked(enabled);
    showValue();
}

// Digits are ignored until connectOptions has supplied options, which also clamp or validate them.
// A redraw happens only while extended precision is on.
void MultimeterDisplay::setExtendedPrecision(int digits)
{
    if (!options)
        return;
    model.setExtendedDigits(options->validateExtendPrecision(digits));
    if (model.extendedEnabled())
        showValue();
}

// setChecked does not emit clicked, so toolButtonHoldChanged does not run again for this change.
void MultimeterDisplay::setHold(bool on)
{
    model.setHold(on);
    ui->toolButtonHold->setChecked(on);
}

void MultimeterDisplay::enableExtreme(bool enabled)
{
    model.enableExtreme(enabled);
    setPolicyRetain();
    showExtreme();
}

void MultimeterDisplay::setExtreme(double min, double max)
{
    model.setExtreme(min, max);
    showExtreme();
}

void MultimeterDisplay::clearExtreme()
{
    model.clearExtreme();
    showExtreme();
}

// The base is passed on only when enabling; disabling leaves the model's last base in place. When
// enabling, setOffsetBase already redraws, so showValue runs twice.
void MultimeterDisplay::enableOffset(bool enabled, double base)
{
    model.enableOffset(enabled);
    if (enabled)
        setOffsetBase(base);
    ui->labelOffsetBase->setVisible(enabled);
    ui->toolButtonOffset->setChecked(enabled);
    showValue();
}

void MultimeterDisplay::setOffsetBase(double base)
{
    model.setOffsetBase(base);
    ui->labelOffsetBase->setText(model.offsetBaseText());
    showValue();
}

void MultimeterDisplay::setAccuracy(double absolute, double relativePercent)
{
    model.setAccuracy(absolute, relativePercent);
    showAccuracy();
}

void MultimeterDisplay::setAccuracy(double absolute, const QString &relative)
{
    model.setAccuracy(absolute, relative);
    showAccuracy();
}

void MultimeterDisplay::setAccuracyVisible(bool visible)
{
    model.setAccuracyVisible(visible);
    showAccuracy();
}

// The model's range check and the bar graph's scale must stay in step, so both get the same
// bounds.
void MultimeterDisplay::setRange(double a, double b)
{
    model.setRange(a, b);
    ui->bargraph->setRange(a, b);
}

// This only controls whether showRangeExceeded emits rangeExceeded; the icons update either way.
void MultimeterDisplay::enableCheckRange(bool enabled)
{
    model.enableCheckRange(enabled);
}

// The model returns whether the state actually changed, and only a change redraws the icons and
// may emit rangeExceeded.
void MultimeterDisplay::setRangeExceeded(int status)
{
    if (model.setRangeState(status))
        showRangeExceeded(model.rangeState());
}

// The new thresholds show up at the next setValue that changes the alarm level, since nothing is
// redrawn here.
void MultimeterDisplay::setAlarm(double criticalLow, double warningLow, double warningHigh, double criticalHigh)
{
    model.setAlarm(criticalLow, warningLow, warningHigh, criticalHigh);
}

void MultimeterDisplay::enableAlarm(bool enabled)
{
    model.enableAlarm(enabled);
    showAlarm(model.alarmLevel());
}

void MultimeterDisplay::setAlarmLevel(int level)
{
    if (model.setAlarmLevel(level))
        showAlarm(model.alarmLevel());
}

int MultimeterDisplay::readAlarm() const
{
    return model.alarmLevel();
}

// Re-applies the background after the plain, warning or critical colours have changed.
void MultimeterDisplay::refreshBackground()
{
    showAlarm(model.alarmLevel());
}

// The string-based connections use Qt::UniqueConnection, so calling this again with the same
// receiver adds no duplicate links. The Settings action is created only when options are non-null,
// and only on the first such call.
void MultimeterDisplay::connectOptions(MultimeterDisplayOptions *sharedOptions, const QObject *receiver,
                                       const char *slot, const char *signal)
{
    options = sharedOptions;
    connect(this, SIGNAL(configurationRequest(QString)), receiver, slot, Qt::UniqueConnection);
    connect(receiver, signal, this, SLOT(applyConfiguration()), Qt::UniqueConnection);

    // One Settings entry for the display's life, reused by every menu.
    if (options && !settingsAction) {
        settingsAction = new QAction(QIcon(QStringLiteral(":/icons/menu_settings.png")), tr("&Settings..."), this);
        settingsAction->setIconText(tr("Settings..."));
        settingsAction->setShortcuts(QKeySequence::Save);
        settingsAction->setShortcutContext(Qt::ApplicationShortcut);
        connect(settingsAction, &QAction::triggered, this, &MultimeterDisplay::callSettings);
    }
}

// Colours are stored before refreshBackground reads them. Fonts take only their family from the
// options and keep the current point sizes.
void MultimeterDisplay::applyConfiguration()
{
    if (!options)
        return;
    setColor(options->foregroundColorName);
    backgroundColor = options->backgroundColorName;
    warningColor = options->warningColorName;
    criticalColor = options->criticalColorName;
    refreshBackground();
    appendLabel = options->appendLabel;
    appendNewLine = options->appendNewLine;
    setValueFont(options->valueFontFamily, valueFont.pointSize());
    setLabelFont(options->labelFontFamily, labelFont.pointSize());
    setExtendedPrecision(options->extendPrecision);
}

void MultimeterDisplay::callSettings()
{
    if (options)
        emit configurationRequest(options->getName());
}

// Label emptiness changes both the spacing and the label's stretch, so the layout is rescaled.
void MultimeterDisplay::setLabel(const QString &text)
{
    labelText = tr("%1").arg(text);
    ui->labelLabel->setText(labelText);
    scaleLayout();
}

// The value and unit share one font. The small font used by the extremes, accuracy, offset base
// and its editor is 40 percent of its size, truncated: 11 points gives 4.
void MultimeterDisplay::setValueFont(const QString &family, int size)
{
    valueFont = QFont(family, size);
    ui->labelValue->setFont(valueFont);
    ui->labelUnit->setFont(valueFont);

    smallFont.setFamily(family);
    // Below three points the small font would have no size: keep the last one.
    const int smallSize = static_cast<int>(size * 0.4);
    if (smallSize > 0)
        smallFont.setPointSize(smallSize);
    ui->labelValueMin->setFont(smallFont);
    ui->labelValueMax->setFont(smallFont);
    ui->labelAccuracy->setFont(smallFont);
    ui->labelOffsetBase->setFont(smallFont);
    lineEditBase->setFont(smallFont);
    scaleLayout();
}

void MultimeterDisplay::setValueFontSize(int size)
{
    setValueFont(valueFont.family(), size);
}

void MultimeterDisplay::setValueFontFamily(const QString &family)
{
    setValueFont(family, valueFont.pointSize());
}

// Unlike the value font, the label font does not rescale the layout, because all layout metrics
// come from the value font.
void MultimeterDisplay::setLabelFont(const QString &family, int size)
{
    labelFont = QFont(family, size);
    ui->labelLabel->setFont(labelFont);
}

void MultimeterDisplay::setLabelFontSize(int size)
{
    setLabelFont(labelFont.family(), size);
}

// Stored values are applied here unchanged. The next scaleLayout zeroes the label and accuracy
// factors while those parts are empty or hidden.
void MultimeterDisplay::setStretch(int label, int value, int unit, int accuracy)
{
    stretchLabel = label;
    stretchValue = value;
    stretchUnit = unit;
    stretchAccuracy = accuracy;
    refreshStretch(label, value, unit, accuracy);
}

// The colour applies to enabled labels only and also becomes the bar colour.
void MultimeterDisplay::setColor(const QString &colorName)
{
    foregroundColor = colorName;
    ui->bargraph->setBarColor(QColor(colorName));
    const QString style = QStringLiteral("QLabel:enabled {color: ") + colorName + QStringLiteral(";}");
    ui->labelValue->setStyleSheet(style);
    ui->labelUnit->setStyleSheet(style);
}

// The colour is not stored, so the next showAlarm repaints with backgroundColor, warningColor or
// criticalColor.
void MultimeterDisplay::setBackgroundColor(const QString &colorName)
{
    ui->output->setStyleSheet(QStringLiteral("background-color: ") + colorName + QStringLiteral(";"));
    ui->bargraph->setBackgroundColor(QColor(colorName));
}

// Resets the foreground and background from the output frame's palette (Base and WindowText)
// before showing or hiding the bar.
void MultimeterDisplay::enableBargraph(bool enabled)
{
    bargraphEnabled = enabled;
    const QPalette palette = ui->output->palette();
    setBackgroundColor(palette.color(QPalette::Base).name());
    setColor(palette.color(QPalette::WindowText).name());
    ui->bargraph->setVisible(enabled);
}

// Hiding the buttons leaves buttonsEnabled as it was, so the side labels keep reserving their
// space.
void MultimeterDisplay::setButtonsVisible(bool visible)
{
    ui->toolButtonHold->setVisible(visible);
    ui->toolButtonClear->setVisible(visible);
    ui->toolButtonExtend->setVisible(visible);
    ui->toolButtonOffset->setVisible(visible);
    if (visible) {
        buttonsEnabled = true;
        setPolicyRetain();
    }
}

void MultimeterDisplay::enableButtons(bool enabled)
{
    buttonsEnabled = enabled;
    setPolicyRetain();
}

void MultimeterDisplay::enableContexMenu(bool enabled)
{
    contextMenuEnabled = enabled;
    addContexMenu();
}

int MultimeterDisplay::rangeIconSize(int lineHeight)
{
    static const int sizes[] = {12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64, 72};
    // The icon is about half a line high, rounded up to the next size available: a line height of
    // 30 gives 15, so 16 is chosen. Anything above 144 gives 72.
    const int wanted = static_cast<int>(lineHeight * 0.5);
    for (int size : sizes) {
        if (size >= wanted)
            return size;
    }
    return 72; // the largest icons there are
}

// The label's rectangle is moved by the output frame's position into this widget's coordinates,
// then grown by an eighth of a digit width and line height on each side. With an 8x16 small font,
// that is 1 pixel left and right and 2 pixels up and down.
void MultimeterDisplay::editOffsetBase()
{
    const QSize space = getLayoutSpace(smallFont);
    const int w = space.width();
    const int h = space.height();
    const QRect label = ui->labelOffsetBase->geometry().translated(ui->output->pos());
    lineEditBase->setGeometry(label.x() - w / 8, label.y() - h / 8, label.width() + w / 4, label.height() + h / 4);
    lineEditBase->setText(model.offsetBaseEditText());
    lineEditBase->show();
    lineEditBase->setFocus();
}

// A plain QWidget subclass draws no style sheet background unless it paints PE_Widget itself.
void MultimeterDisplay::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Copies the texts as displayed, with prefix and unit, for example "Label = 1.234 mV" and a
// newline when appendNewLine is set.
void MultimeterDisplay::copyAsText()
{
    QString text;
    if (appendLabel)
        text = ui->labelLabel->text() + QStringLiteral(" = ");
    text += ui->labelValue->text() + QLatin1Char(' ') + ui->labelUnit->text();
    putOnClipboard(text);
}

void MultimeterDisplay::copyAsImage()
{
    // With appendLabel set, the whole widget is grabbed, label included; otherwise only the output
    // frame is grabbed. No newline applies to images.
    const QPixmap image = appendLabel ? grab() : ui->output->grab();
    QApplication::clipboard()->setPixmap(image, QClipboard::Clipboard);
}

void MultimeterDisplay::copyAsDouble()
{
    putOnClipboard(model.numberText());
}

void MultimeterDisplay::putOnClipboard(const QString &text)
{
    QApplication::clipboard()->setText(appendNewLine ? text + QLatin1Char('\n') : text, QClipboard::Clipboard);
}

// The position comes in the output frame's coordinates because the signal comes from ui->output.
// The menu lives on the stack and is freed after exec. The shared settingsAction survives because
// its parent is this widget.
void MultimeterDisplay::showContextMenu(const QPoint &position)
{
    QMenu menu(this);
    fillContextMenu(&menu);
    menu.exec(ui->output->mapToGlobal(position));
}

void MultimeterDisplay::fillContextMenu(QMenu *menu)
{
    menu->addAction(tr("Copy as text"), this, &MultimeterDisplay::copyAsText);
    menu->addAction(tr("Copy as image"), this, &MultimeterDisplay::copyAsImage);
    menu->addAction(tr("Copy as double"), this, &MultimeterDisplay::copyAsDouble);
    if (options && settingsAction) {
        menu->addSeparator();
        menu->addAction(settingsAction);
    }
}

// clicked arrives after the toggle, so isChecked already gives the new state.
void MultimeterDisplay::toolButtonHoldChanged()
{
    model.setHold(ui->toolButtonHold->isChecked());
}

void MultimeterDisplay::toolButtonClearChanged()
{
    clearExtreme();
}

void MultimeterDisplay::toolButtonExtendChanged()
{
    model.setExtendedEnabled(ui->toolButtonExtend->isChecked());
    showValue();
}

void MultimeterDisplay::toolButtonOffsetChanged()
{
    // Turning the offset on takes the current reading as the base, so the display then shows the
    // change from that reading.
    enableOffset(ui->toolButtonOffset->isChecked(), model.value());
}

// Only Return commits the typed base; losing focus just hides the editor through
// onLineEditBaseEditingFinished and discards the text.
void MultimeterDisplay::onLineEditBaseReturnPressed()
{
    setOffsetBase(model.parseOffsetBase(lineEditBase->text()));
    lineEditBase->hide();
}

void MultimeterDisplay::onLineEditBaseEditingFinished()
{
    lineEditBase->hide();
}

// The buttons stay hidden until setButtonsVisible shows them.
void MultimeterDisplay::prepareToolButton(QPushButton *button, const QString &text)
{
    button->setMinimumSize(90, 14);
    button->setChecked(false);
    button->setText(text);
    button->hide();
}

void MultimeterDisplay::styleButtons()
{
    // One line of the buttons' bold font high, the padding taking in its
    // leading; never less content than the form's font had, 15 pixels.
    QFont bold = font();
    bold.setBold(true);
    const int height = qMax(15, QFontMetrics(bold).height() - 2);
    // Setting a style sheet re-polishes each button, so font changes that leave the height the
    // same skip that work.
    if (height == buttonContentHeight)
        return;
    buttonContentHeight = height;
    const QString sheet = QString::fromLatin1(buttonStyleSheet).arg(height);
    for (QPushButton *button : {ui->toolButtonHold, ui->toolButtonClear, ui->toolButtonExtend, ui->toolButtonOffset})
        button->setStyleSheet(sheet);
}

void MultimeterDisplay::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        styleButtons();
    QWidget::changeEvent(event);
}

void MultimeterDisplay::addContexMenu()
{
    // The policy stays CustomContextMenu even when disabled, so no default menu appears;
    // UniqueConnection keeps repeated enabling from opening the menu twice.
    ui->output->setContextMenuPolicy(Qt::CustomContextMenu);
    if (contextMenuEnabled)
        connect(ui->output, &QWidget::customContextMenuRequested, this, &MultimeterDisplay::showContextMenu,
                Qt::UniqueConnection);
    else
        disconnect(ui->output, &QWidget::customContextMenuRequested, this, &MultimeterDisplay::showContextMenu);
}

void MultimeterDisplay::showValue()
{
    ui->labelValue->setText(model.valueText());
    // While the model reports showsMark, only the main text changes; the extremes, accuracy and
    // bar graph keep their last values.
    if (model.showsMark())
        return;
    showExtreme();
    showAccuracy();
    // The bar is fed only while enabled, so after it is enabled again it shows an old value until
    // the next reading.
    if (bargraphEnabled)
        ui->bargraph->setValue(model.value());
}

void MultimeterDisplay::showExtreme()
{
    const bool enabled = model.extremeEnabled();
    ui->labelValueMin->setVisible(enabled);
    ui->labelValueMax->setVisible(enabled);
    if (!enabled)
        return;
    ui->labelValueMin->setText(model.extremeMinText());
    ui->labelValueMax->setText(model.extremeMaxText());
}

void MultimeterDisplay::showAccuracy()
{
    if (!model.accuracyVisible()) {
        ui->labelAccuracy->hide();
        return;
    }
    ui->labelAccuracy->setText(model.accuracyText());
    ui->labelAccuracy->show();
}

void MultimeterDisplay::showUnit()
{
    ui->labelUnit->setText(model.getCurrentUnit());
}

void MultimeterDisplay::showRangeExceeded(int status)
{
    ui->labelRangeOver->hide();
    ui->labelRangeIn->hide();
    ui->labelRangeBelow->hide();
    // Exactly one icon is shown, chosen by the sign of status: negative means below range,
    // positive over range, zero in range.
    if (status < 0)
        ui->labelRangeBelow->show();
    else if (status > 0)
        ui->labelRangeOver->show();
    else
        ui->labelRangeIn->show();
    if (model.checkRangeEnabled())
        emit rangeExceeded(status);
}

void MultimeterDisplay::showAlarm(int level)
{
    QString color = backgroundColor;
    // Level 1 selects the warning colour and level 2 the critical one. Any other level, or alarms
    // switched off, falls back to the plain background.
    if (model.alarmEnabled() && level == 1)
        color = warningColor;
    else if (model.alarmEnabled() && level == 2)
        color = criticalColor;
    setBackgroundColor(color);
}

void MultimeterDisplay::setPolicyRetain()
{
    // Hidden side labels keep their space while buttons or extremes are on, so the layout does not
    // jump when they appear.
    sideLabelPolicy.setRetainSizeWhenHidden(buttonsEnabled || model.extremeEnabled());
    applyPolicy(sideLabelPolicy);
}

void MultimeterDisplay::applyPolicy(const QSizePolicy &policy)
{
    ui->labelValueMin->setSizePolicy(policy);
    ui->labelValueMax->setSizePolicy(policy);
    ui->labelOffsetBase->setSizePolicy(policy);
}

QSize MultimeterDisplay::getLayoutSpace(const QFont &font) const
{
    const QFontMetrics metrics(font);
    // Width of a '0' digit and line height; every spacing in the layout is a fraction of these
    // two.
    return QSize(metrics.horizontalAdvance(QLatin1Char('0')), metrics.height());
}

void MultimeterDisplay::scaleLayout()
{
    // For a value font with 20-pixel digits and 40-pixel lines: output spacing 4, top spacing 5,
    // central margins and spacing 10, and range icons of rangeIconSize(40) = 20.
    const QSize space = getLayoutSpace(valueFont);
    const int w = space.width();
    const int h = space.height();

    ui->layoutOutput->setSpacing(h / 10);
    ui->layoutOutput->setStretch(0, 10);
    ui->layoutOutput->setStretch(1, 50);
    ui->layoutOutput->setStretch(2, 10);
    ui->layoutOutput->setStretch(3, 10);
    ui->layoutTop->setSpacing(w / 4);
    ui->layoutCentral->setContentsMargins(w / 2, 0, w / 2, 0);
    ui->layoutCentral->setSpacing(w / 2);

    loadRangePixmap(space);
    ui->labelRangeOver->setPixmap(pixmapRangeOver);
    ui->labelRangeIn->setPixmap(pixmapRangeIn);
    ui->labelRangeBelow->setPixmap(pixmapRangeBelow);

    scaleLayoutSpacing();
    // An empty label or a hidden accuracy gets no stretch, so neither takes width.
    refreshStretch(labelText.isEmpty() ? 0 : stretchLabel, stretchValue, stretchUnit,
                   model.accuracyVisible() ? stretchAccuracy : 0);
}

void MultimeterDisplay::scaleLayoutSpacing()
{
    // No gap is left beside an empty label; otherwise the gap is one digit wide.
    ui->layout->setSpacing(labelText.isEmpty() ? 0 : getLayoutSpace(valueFont).width());
}

void MultimeterDisplay::refreshStretch(int label, int value, int unit, int accuracy)
{
    ui->layout->setStretchFactor(ui->labelLabel, label);
    // The output frame's stretch is the sum of its parts. The indicator gets a tenth of value plus
    // unit, truncated: 50 + 15 gives 6.
    ui->layout->setStretchFactor(ui->output, value + unit + accuracy);
    ui->layoutCentral->setStretchFactor(ui->layoutIndicator, static_cast<int>((value + unit) * 0.1));
    ui->layoutCentral->setStretchFactor(ui->labelValue, value);
    ui->layoutCentral->setStretchFactor(ui->labelUnit, unit);
    ui->layoutCentral->setStretchFactor(ui->labelAccuracy, accuracy);
}

void MultimeterDisplay::loadRangePixmap(const QSize &space)
{
    const int n = rangeIconSize(space.height());
    pixmapRangeBelow = loadIcon(QStringLiteral(":/icons/mmd_rangebelow_%1.png").arg(n));
    pixmapRangeOver = loadIcon(QStringLiteral(":/icons/mmd_rangeover_%1.png").arg(n));
    const QPixmap inRange = loadIcon(QStringLiteral(":/icons/mmd_rangein.png"));
    // The in-range icon is a single image stretched to 2N by N pixels. The below and over icons
    // come in ready-made files for each size; if the in-range image is missing, its label gets an
    // empty pixmap.
    pixmapRangeIn = inRange.isNull()
        ? QPixmap()
        : inRange.scaled(2 * n, n, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
