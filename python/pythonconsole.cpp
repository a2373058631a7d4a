/*
 * Builds the Python console window around a ScriptingConsole and sends typed lines, script text,
 * script files and menu actions to the shared PythonEngine, which runs the code on the GUI thread.
 * The constructor creates the size overlay, the menu and the console widget, and then
 * applyConfiguration sizes the window in character cells taken from the options. resizeEvent
 * writes the user's new size back into those same options. Each run is bracketed by setRunning,
 * which disables Open and Settings while code runs, and ends in finishEvaluation, which carries
 * out a close that closeEvent put off. The alive flag is true from construction until the
 * destructor has deleted the console's objects.
 */
#include "pythonconsole.h"

#include "pythonconsoleoptions.h"
#include "pythonengine.h"
#include "pythonveskobject.h"
#include "pythonveskobjectawg.h"
#include "scriptingconsole.h"
#include "log.h"
#include "regularfile.h"
#include "scripttarget.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

// Narrows a 64-bit pixel count to int, clamped to 0..QWIDGETSIZE_MAX, so an oversized cell count
// cannot wrap into a negative or impossible widget size; for example, -5 becomes 0.
int windowSize(qint64 pixels)
{
    return int(std::clamp<qint64>(pixels, 0, QWIDGETSIZE_MAX));
}

} // namespace

PythonConsole::PythonConsole(QWidget *parent, PythonConsoleOptions *options, bool *alive)
    : QMainWindow(parent)
    , consoleOptions(options)
    , aliveFlag(alive)
{
    *aliveFlag = true;
    setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - ") + tr("Python Console"));
    // Only the minimize and maximize buttons are removed; the window can still be resized by
    // dragging.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    resizeTimer = new QTimer(this);
    connect(resizeTimer, &QTimer::timeout, this, &PythonConsole::resizeTimeout);
    // The overlay shows the size in cells while the user drags, and resizeTimer hides it again.
    sizeOverlay = new QLineEdit(this);
    sizeOverlay->hide();
    sizeOverlay->setFont(QFont(QStringLiteral("Monospace"), 11));
    sizeOverlay->setAlignment(Qt::AlignCenter);
    sizeOverlay->setReadOnly(true);

    createMenu();
    // Must come before applyConfiguration, because the cell metrics and setFont dereference
    // scriptingConsole, which is created here.
    initPythonConsole();

    // A disabled restore or a zero stored dimension falls back to the defaults; applyConfiguration
    // then validates whatever ends up stored.
    if (!consoleOptions->restoreSize || consoleOptions->sizeWidth == 0 || consoleOptions->sizeHeight == 0) {
        consoleOptions->sizeWidth = consoleOptions->sizeWidthDefault;
        consoleOptions->sizeHeight = consoleOptions->sizeHeightDefault;
    }
    // The overlay was created before the central widget, so it would otherwise be stacked beneath
    // it.
    sizeOverlay->raise();
    applyConfiguration();
    // The string-based connect is checked only at run time, so the parent needs no known type;
    // without a parent, options are reapplied only by a direct call.
    if (parent)
        connect(parent, SIGNAL(applyConfigurationRequest()), this, SLOT(applyConfiguration()));
}

PythonConsole::~PythonConsole()
{
    logRecord(QStringLiteral("Destruct Python console"), 0);
    // The console objects go first; the flag drops only after they are gone.
    deletePythonConsole();
    *aliveFlag = false;
}

void PythonConsole::initPythonConsole()
{
    logRecord(QStringLiteral("Init Python"), 0);
    PythonEngine *engine = PythonEngine::instance();
    // start returns true at once once Python runs, and keeps returning false after a failed start.
    const bool started = engine->start();
    // The widget is created even when Python failed, so the failure message has a place to appear
    // and applyConfiguration finds a widget.
    if (!scriptingConsole) {
        scriptingConsole = new ScriptingConsole(this);
        scriptingConsole->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setCentralWidget(scriptingConsole);
        connect(engine, &PythonEngine::output, scriptingConsole, &ScriptingConsole::appendOutput);
        connect(scriptingConsole, &ScriptingConsole::lineEntered, this, &PythonConsole::runTypedLine);
        connect(scriptingConsole, &ScriptingConsole::interruptRequested, engine, &PythonEngine::requestInterrupt);
        // While code runs, the engine's event filter lets user input through only to objects whose
        // parent chain reaches this window.
        engine->setInputWindow(this);
    }
    if (!started) {
        printConsole(tr("Python could not be started; see the log."));
        return;
    }
    // Yields null when the parent is not a ScriptTarget, and both objects are then given null.
    auto *window = dynamic_cast<ScriptTarget *>(parentWidget());
    // Each object is made and registered in __main__ only once, even if initialisation runs again.
    if (!veskObject) {
        veskObject = new PythonVeskObject;
        veskObject->setVeskQt(window);
        engine->addObject(QStringLiteral("vesk"), veskObject);
    }
    if (!veskAwgObject) {
        veskAwgObject = new PythonVeskObjectAWG;
        veskAwgObject->setVeskQt(window);
        engine->addObject(QStringLiteral("veskAWG"), veskAwgObject);
    }
    scriptingConsole->appendCommandPrompt();
}

void PythonConsole::deletePythonConsole()
{
    delete veskObject;
    veskObject = nullptr;
    delete veskAwgObject;
    veskAwgObject = nullptr;
    delete scriptingConsole;
    scriptingConsole = nullptr;
}

void PythonConsole::createMenu()
{
    actionMenu = menuBar()->addMenu(tr("&Action"));
    // Builds one menu action; an empty icon path gives a text-only action, and the
    // application-wide context lets the keys work from any window of the program.
    const auto make = [this](const QString &icon, const QString &text, const QString &iconText,
                             const QKeySequence &shortcut, void (PythonConsole::*slot)()) {
        auto *action = icon.isEmpty() ? new QAction(text, this) : new QAction(QIcon(icon), text, this);
        action->setIconText(iconText);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::ApplicationShortcut);
        connect(action, &QAction::triggered, this, slot);
        actionMenu->addAction(action);
        return action;
    };
    openAction = make(QStringLiteral(":/icons/menu_openfile.png"), tr("&Open..."), tr("Open"),
                      QKeySequence(QStringLiteral("Ctrl+O")), &PythonConsole::openScript);
    clearAction = make(QStringLiteral(":/icons/menu_clear.png"), tr("Clear"), tr("Clear"), QKeySequence(),
                       &PythonConsole::clearConsole);
    hideAction = make(QString(), tr("&Hide"), tr("Hide"), QKeySequence(QStringLiteral("Ctrl+H")),
                      &PythonConsole::hideConsole);
    settingsAction = make(QStringLiteral(":/icons/menu_settings.png"), tr("&Settings..."), tr("Settings..."),
                          QKeySequence::Save, &PythonConsole::callSettings);
    actionMenu->addSeparator();
    closeAction = make(QStringLiteral(":/icons/menu_exit.png"), tr("&Close"), tr("Close"),
                       QKeySequence(QStringLiteral("Alt+X")), &PythonConsole::closeConsole);
    // Alt+X is also the main window's Exit: application-wide, the two would
    // cancel each other out and neither would work.
    closeAction->setShortcutContext(Qt::WindowShortcut);
}

// Width is the scroll bar extent plus columns times the advance of 'x' plus two document margins;
// for example, with a 15 px bar, an 8 px 'x' and a 4 px margin, 80 columns give 15+640+8 = 663.
int PythonConsole::colsToPixel(int columns) const
{
    const QFontMetrics metrics(consoleFont);
    const int margin = int(scriptingConsole->document()->documentMargin());
    const int scrollBar = scriptingConsole->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return windowSize(scrollBar + qint64(columns) * metrics.horizontalAdvance(QLatin1Char('x')) + 2 * margin);
}

// The inverse of colsToPixel, rounding down: 663 px gives (663-15-8)/8 = 80. The max keeps a zero
// advance from dividing by zero.
int PythonConsole::pixelToCols(int pixels) const
{
    const QFontMetrics metrics(consoleFont);
    const int margin = int(scriptingConsole->document()->documentMargin());
    const int scrollBar = scriptingConsole->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return (pixels - scrollBar - 2 * margin) / std::max(1, metrics.horizontalAdvance(QLatin1Char('x')));
}

// Height uses the menu bar's hinted height in place of a scroll bar; for example, a 25 px bar, 20
// rows of 17 px and a 4 px margin give 25+340+8 = 373.
int PythonConsole::rowsToPixel(int rows) const
{
    const QFontMetrics metrics(consoleFont);
    const int margin = int(scriptingConsole->document()->documentMargin());
    return windowSize(menuBar()->sizeHint().height() + qint64(rows) * metrics.height() + 2 * margin);
}

int PythonConsole::pixelToRows(int pixels) const
{
    const QFontMetrics metrics(consoleFont);
    const int margin = int(scriptingConsole->document()->documentMargin());
    return (pixels - menuBar()->sizeHint().height() - 2 * margin) / std::max(1, metrics.height());
}

// "a\nb" and "a\nb\n" both count 2 lines, and an empty text counts 1.
int PythonConsole::countLines(const QString &text)
{
    return text.count(QLatin1Char('\n')) + (text.endsWith(QLatin1Char('\n')) ? 0 : 1);
}

void PythonConsole::applyConfiguration()
{
    PythonConsoleOptions &o = *consoleOptions;
    consoleFont.setFamily(o.fontFamily);
    // A size of zero or less keeps the font's current point size.
    if (o.fontSize > 0)
        consoleFont.setPointSize(o.fontSize);
    scriptingConsole->setFont(consoleFont);
    // Crossed limits: the maximum wins, as it does for the cell counts.
    setMinimumWidth(colsToPixel(o.validateSizeWidth(o.sizeWidthMinimum)));
    // A zero maximum means no limit, and Qt's default maximum is left in place.
    if (o.sizeWidthMaximum != 0)
        setMaximumWidth(colsToPixel(o.sizeWidthMaximum));
    setMinimumHeight(rowsToPixel(o.validateSizeHeight(o.sizeHeightMinimum)));
    if (o.sizeHeightMaximum != 0)
        setMaximumHeight(rowsToPixel(o.sizeHeightMaximum));
    // Only real colours reach the style sheet.
    scriptingConsole->setStyleSheet(QStringLiteral("ScriptingConsole {border: none; background-color: %1; color: %2; }")
                                        .arg(QColor(o.backgroundColorName).name(), QColor(o.colorName).name()));
    // The stored cell counts are validated too, so the saved options stay within the limits.
    o.sizeWidth = o.validateSizeWidth(o.sizeWidth);
    o.sizeHeight = o.validateSizeHeight(o.sizeHeight);
    // No larger than the screen, whatever the stored size says.
    QSize wanted(colsToPixel(o.sizeWidth), rowsToPixel(o.sizeHeight));
    // screen() can be null before the window is placed, and the size is then not bounded.
    if (const QScreen *screen = this->screen())
        wanted = wanted.boundedTo(screen->availableGeometry().size());
    resize(wanted);
    updateGeometry();
}

void PythonConsole::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Each new resize restarts the overlay's countdown, so the overlay stays up while dragging
    // goes on.
    resizeTimer->stop();
    // The first sizing of a new window is no user's resize.
    if (event->oldSize().width() <= 0 || event->oldSize().height() <= 0)
        return;
    // The stored size is the cell count at the current font, so the next start restores the same
    // columns and rows.
    const int columns = pixelToCols(event->size().width());
    const int rows = pixelToRows(event->size().height());
    sizeOverlay->setText(QStringLiteral("txt: %1 x %2").arg(columns).arg(rows));
    consoleOptions->sizeWidth = columns;
    consoleOptions->sizeHeight = rows;
    const QFontMetrics metrics(sizeOverlay->font());
    const int boxWidth = metrics.horizontalAdvance(sizeOverlay->text()) + 8;
    const int boxHeight = metrics.height() + 4;
    // Centred horizontally, with its top at mid-height: for a 400 px window and a 20 px box,
    // (400-20)/2+10 = 200.
    sizeOverlay->setGeometry((width() - boxWidth) / 2, (height() - boxHeight) / 2 + boxHeight / 2, boxWidth,
                             boxHeight);
    sizeOverlay->show();
    resizeTimer->start(sizeOverlayTimeout);
}

void PythonConsole::resizeTimeout()
{
    resizeTimer->stop();
    sizeOverlay->hide();
}

void PythonConsole::printConsole(const QString &text)
{
    // Shown as it is: the text is never handed to Python.
    scriptingConsole->appendOutput(text + QLatin1Char('\n'), false);
}

void PythonConsole::printNotice(const QString &text)
{
    // The true flag shows the line in the error style.
    scriptingConsole->appendOutput(text + QLatin1Char('\n'), true);
}

template <typename Run>
bool PythonConsole::evaluate(Run run)
{
    PythonEngine *engine = PythonEngine::instance();
    // A nested request, for example a script asking for another evaluation, is refused with a
    // notice and counts as failed, so no success line follows.
    if (engine->isBusy()) {
        printNotice(tr("Python is still running other code."));
        return false;
    }
    setRunning(true);
    const bool ok = run(engine);
    setRunning(false);
    return ok;
}

// Running code serves input: what would open a dialog of its own waits.
void PythonConsole::setRunning(bool running)
{
    scriptingConsole->setBusy(running);
    openAction->setEnabled(!running);
    settingsAction->setEnabled(!running);
    // Cleared at each start and end, so the refusal to hide is said at most once per evaluation.
    hideRefusalSaid = false;
}

void PythonConsole::finishEvaluation()
{
    // The close is queued instead of run in this call stack, and only once no outer evaluation is
    // still busy.
    if (closePending && !PythonEngine::instance()->isBusy())
        QTimer::singleShot(0, this, &QWidget::close);
}

void PythonConsole::evaluateScript(const QString &evalCode, bool notify)
{
    const bool ok = evaluate([&](PythonEngine *engine) {
        // Trimming keeps a leading indent from breaking compilation, and the final newline ends
        // the last statement.
        return engine->runCode(evalCode.trimmed() + QLatin1Char('\n'), QStringLiteral("<script>"));
    });
    // A failed evaluation leaves its traceback, not a success line.
    if (notify) {
        if (ok)
            printConsole(tr("Evaluated ") + QString::number(countLines(evalCode)) + tr(" line(s)."));
        // Always the primary prompt; a script has no continuation lines.
        scriptingConsole->appendCommandPrompt(false);
    }
    finishEvaluation();
}

void PythonConsole::runScript(const QString &fileName, bool notify)
{
    // The current directory is restored on both the failure path and the success path.
    const QString previousDirectory = QDir::currentPath();
    // Resolved before the directory changes, so a relative name still
    // names the file meant.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    const QString scriptDirectory = QFileInfo(path).absolutePath();
    // Relative paths inside the script resolve against the script's own folder.
    QDir::setCurrent(scriptDirectory);
    QFile file(path);
    const QString refusal = RegularFile::refusal(path);
    if (!refusal.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        const QString reason = refusal.isEmpty() ? QString() : QStringLiteral(": ") + refusal;
        if (notify)
            printConsole(tr("Unable to open file: ") + fileName + reason);
        // When opening failed, the log gets the folder; when the file was refused, it gets the
        // path with the reason.
        logRecord(QStringLiteral("Unable to open file: ") + (refusal.isEmpty() ? scriptDirectory : path + reason), 2);
        QDir::setCurrent(previousDirectory);
        return;
    }
    if (notify)
        printConsole(tr("Opening file: ") + QFileInfo(path).fileName() + QStringLiteral(" ..."));
    logRecord(QStringLiteral("Opening file: ") + scriptDirectory, 0);
    const QByteArray bytes = file.readAll();
    // Python decodes the bytes as it would the file, and they are compiled
    // under the file's name, so tracebacks point into the file at its lines.
    const bool ok = evaluate([&](PythonEngine *engine) { return engine->runSource(bytes, path); });
    if (notify) {
        // Latin-1 keeps one character per byte: the breaks are counted as
        // they are, whatever the file's coding.
        if (ok)
            printConsole(tr("Evaluated ") + QString::number(countLines(QString::fromLatin1(bytes))) +
                         tr(" line(s)."));
        scriptingConsole->appendCommandPrompt(false);
    }
    QDir::setCurrent(previousDirectory);
    finishEvaluation();
}

void PythonConsole::runTypedLine(const QString &line)
{
    // pushLine returns true while a statement is incomplete, for example after "for i in
    // range(3):", and the prompt then becomes a continuation prompt.
    setRunning(true);
    const bool more = PythonEngine::instance()->pushLine(line);
    setRunning(false);
    scriptingConsole->appendCommandPrompt(more);
    finishEvaluation();
}

void PythonConsole::openScript()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open Python Script"), QString(),
                                                          tr("Python Script (*.py);;All Files (*)"));
    // A cancelled dialog returns an empty name, and nothing runs.
    if (!fileName.isEmpty())
        runScript(fileName, true);
}

void PythonConsole::clearConsole()
{
    scriptingConsole->clear();
}

// Hidden under running code, the console could not be brought back: the
// main window takes no input until the code returns.
void PythonConsole::hideConsole()
{
    if (!PythonEngine::instance()->isBusy()) {
        setVisible(false);
        return;
    }
    // Repeated Ctrl+H presses during one evaluation print the notice only once.
    if (!hideRefusalSaid) {
        hideRefusalSaid = true;
        printNotice(tr("The console stays while code runs; Ctrl+C stops the code."));
    }
}

void PythonConsole::closeConsole()
{
    close();
}

void PythonConsole::callSettings()
{
    // Passes the options' name, so the receiver can tell which component's settings to show.
    emit configurationRequest(consoleOptions->getName());
}

void PythonConsole::closeEvent(QCloseEvent *event)
{
    // Running code uses this console's objects: it is interrupted, and the
    // window goes away once it has returned. It stays in view meanwhile, the
    // one place where code that goes on can still be stopped.
    if (PythonEngine::instance()->isBusy()) {
        // The notice appears on the first refused close only; each later close asks the code again
        // to stop.
        if (!closePending)
            printNotice(tr("The console closes when the code ends. Ctrl+C asks the code again to stop; "
                           "closing the main window twice ends the program."));
        closePending = true;
        PythonEngine::instance()->requestInterrupt();
        // The window stays open; finishEvaluation closes it once the engine is idle.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
