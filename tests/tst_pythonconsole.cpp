// The Python console over one main window: the interpreter starting with
// the first console, typed statements and script files with their output
// and errors, the script objects reaching the window's controls, and the
// console surviving whatever a script does.
#include "testmain.h"
#include "logcapture.h"
#include "screenplacement.h"
#include "veskinterface.h"
#include "ui_veskinterface.h"

#include "collapsiblepanel.h"
#include "pythonconsole.h"
#include "pythonconsoleoptions.h"
#include "pythonengine.h"
#include "scriptingconsole.h"
#include "settings.h"

#include <QClipboard>
#include <QDockWidget>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <memory>

namespace {

// Joins the texts of the eight frequency digit labels, from the hundred-thousands place down to
// hundredths, with no decimal point. For example, a frequency of 1234.567 shown as 001234.57 reads
// "00123457".
QString frequencyDigits(const Ui_VeskInterface *ui)
{
    // The order must run from most to least significant so that the joined string reads like the
    // number; frequencyFromScript compares the whole string.
    const QLabel *labels[] = {ui->labelFrequencyDigit100000, ui->labelFrequencyDigit10000, ui->labelFrequencyDigit1000,
                              ui->labelFrequencyDigit100,    ui->labelFrequencyDigit10,    ui->labelFrequencyDigit1,
                              ui->labelFrequencyDigit01,     ui->labelFrequencyDigit001};
    QString digits;
    for (const QLabel *label : labels)
        digits += label->text();
    return digits;
}

// A failed open is recorded by QVERIFY, which returns from this helper only, so the caller goes on
// and fails later on what the script shows. The QFile closes as it leaves scope, so the bytes are
// on disk before the console reads the file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The cursor each place shows, taken each time events are served, while code
// runs; with whether the device work was held then (lifted in a refresh).
class CursorSampler : public QObject
{
public:
    // One snapshot: the cursor shapes, in the same order as places, and a copy of the held flag
    // taken at that moment.
    struct Sample
    {
        QVector<Qt::CursorShape> shapes;
        bool held;
    };

    // Posts the first User event, which is served only once events run again. In the test that
    // happens inside evaluateScript, while the engine is busy, so the sampler must be made just
    // before the code starts.
    CursorSampler(QVector<QWidget *> places, const bool *held)
        : places(std::move(places)),
          held(held)
    {
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

    // Reads the current cursor shape of each place, in the order of places. The test also uses
    // this before and after the run to compare against the samples.
    QVector<Qt::CursorShape> now() const
    {
        QVector<Qt::CursorShape> shapes;
        for (const QWidget *place : places)
            shapes << place->cursor().shape();
        return shapes;
    }

    QVector<Sample> samples;

protected:
    // Each User event records one sample and posts the next while the engine is busy. This gives
    // one sample for every round of event serving during the run. When a served event finds the
    // engine idle, nothing is recorded and nothing is reposted, so the chain ends. Other event
    // types go to QObject.
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        if (PythonEngine::instance()->isBusy()) {
            samples.append({now(), *held});
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        }
        // The User event is consumed whether or not it was sampled.
        return true;
    }

private:
    // The widgets are not owned here and must outlive the sampler; the test keeps them all in the
    // window and the open console.
    QVector<QWidget *> places;
    // Points at the window's deviceWorkHeld flag and is read at each sample, so the flag must
    // outlive the sampler.
    const bool *held;
};

// Takes the real-time signals waiting for the calling thread, which holds
// them back, and counts them.
int takeQueuedRealTimeSignals()
{
    // Builds the set of every real-time signal number, SIGRTMIN through SIGRTMAX inclusive.
    sigset_t realTime;
    sigemptyset(&realTime);
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number)
        sigaddset(&realTime, number);
    // A zero timeout makes sigtimedwait a poll. It takes one pending signal at once, or fails at
    // once when none is pending, which ends the loop.
    const timespec now = {0, 0};
    int taken = 0;
    // Real-time signals queue, so each successful call removes one queued instance; the count is
    // how many had piled up.
    while (sigtimedwait(&realTime, nullptr, &now) > 0)
        ++taken;
    return taken;
}

} // namespace

// All test functions share one main window and one interpreter, and run in declaration order. A
// console left open, hidden or closed by one test is what the next one starts from, so tests reach
// it through openConsole and closeConsole.
class TestPythonConsole : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Cleared before the window is made, so the window and its console options start from
        // defaults rather than from settings saved by an earlier run.
        QSettings().clear();
        window.reset(new VeskInterface);
        // Every script file test writes into this temporary folder.
        QVERIFY(scripts.isValid());
    }

    // Tests that change the shared console options get them back.
    void init()
    {
        // Runs before each test function and each data row. The whole options object is copied, so
        // cleanup restores every field a test changed.
        keptOptions = *window->pythonConsoleOptions;
    }
    void cleanup()
    {
        *window->pythonConsoleOptions = keptOptions;
    }

    // Runs first: the interpreter waits for the first console.
    void consoleActionMakesShowsAndRemakes()
    {
        // Nothing has started the interpreter yet: only the first console action does. This holds
        // only while this test runs before every other one.
        QVERIFY(!PythonEngine::instance()->isRunning());
        // Counts log messages from here on; each of the three console actions is expected to log
        // its own message exactly once.
        LogCapture log;
        window->ui->actionConsole->trigger();
        QVERIFY(PythonEngine::instance()->isRunning());
        QCOMPARE(log.count("Create new Python console"), 1);
        PythonConsole *first = console();
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->windowTitle(), QStringLiteral("Vesk - Python Console"));
        // A quiet run that defines a name, read back after the console is closed and made again.
        first->evaluateScript(QStringLiteral("kept = 41"), false);

        // Called through the meta-object by name. Hiding keeps the console object, so the next
        // trigger shows the same instance rather than making a new one.
        QMetaObject::invokeMethod(first, "hideConsole");
        QVERIFY(!first->isVisible());
        window->ui->actionConsole->trigger();
        QCOMPARE(log.count("Show Ptyhon console"), 1);
        QCOMPARE(console(), first);
        QVERIFY(first->isVisible());

        // Closing ends the console, so pythonConsoleAlive drops and the next trigger must recreate
        // it.
        closeConsole();
        QVERIFY(!window->pythonConsoleAlive);
        window->ui->actionConsole->trigger();
        QCOMPARE(log.count("Recreate Python console"), 1);
        QVERIFY(window->pythonConsoleAlive);
        // Names defined earlier live on in the same interpreter.
        console()->evaluateScript(QStringLiteral("print(kept + 1)"));
        // The non-quiet run prints the result, then the evaluated-line count, then a fresh prompt.
        QVERIFY2(text().contains(QStringLiteral("42\nEvaluated 1 line(s).\n>>> ")), qPrintable(text()));
    }

    void menuActions()
    {
        // The actions of the first menu in the console's own menu bar.
        const QList<QAction *> actions = openConsole()->findChild<QMenuBar *>()->actions().first()->menu()->actions();
        QStringList shown;
        for (QAction *action : actions)
            shown << action->text() + QLatin1Char('|') + action->shortcut().toString();
        QCOMPARE(shown, QStringList({"&Open...|Ctrl+O", "Clear|", "&Hide|Ctrl+H", "&Settings...|Ctrl+S", "|",
                                     "&Close|Alt+X"}));
        // Open works from any window of the program.
        QCOMPARE(actions.first()->shortcutContext(), Qt::ApplicationShortcut);
        QCOMPARE(actions.last()->shortcutContext(), Qt::WindowShortcut); // Alt+X is also the main window's Exit

        // The request opens the window's Settings dialog at the console's page.
        QSignalSpy requests(console(), &PythonConsole::configurationRequest);
        QString shownPage;
        // The Settings trigger blocks in the dialog's own event loop. This zero single shot runs
        // inside that loop, reads the page label of the active modal Settings dialog and rejects
        // it so the trigger returns. If no Settings dialog is modal then, shownPage stays empty
        // and the comparison below fails.
        QTimer::singleShot(0, [&shownPage] {
            if (auto *dialog = qobject_cast<Settings *>(QApplication::activeModalWidget())) {
                shownPage = dialog->findChild<QLabel *>(QStringLiteral("labelConfigurationName"))->text();
                dialog->reject();
            }
        });
        // Index 3 is "&Settings...", following the order compared above.
        actions.at(3)->trigger();
        // The first argument of the first emission names the page being asked for.
        QCOMPARE(requests.value(0).value(0).toString(), QStringLiteral("PythonConsole"));
        QCOMPARE(shownPage, QStringLiteral("Python console"));
    }

    void typedStatements()
    {
        openConsole();
        // type() writes the line after the prompt and presses Return. The console echoes the
        // statement, then its output, then a new prompt.
        type("print(6 * 7)");
        QVERIFY(text().endsWith(QStringLiteral(">>> print(6 * 7)\n42\n>>> ")));
        // Only the interactive path echoes a bare expression's value; a script run would print
        // nothing for it.
        type("6 * 7"); // the interactive interpreter shows values
        QVERIFY(text().endsWith(QStringLiteral("42\n>>> ")));
        // The full traceback reaches the console, and the prompt comes back after it.
        type("1 / 0");
        QVERIFY(text().contains(QStringLiteral("Traceback")));
        QVERIFY(text().endsWith(QStringLiteral("ZeroDivisionError: division by zero\n>>> ")));
        // An unfinished compound statement gives the continuation prompt, and the body lines are
        // collected without running.
        type("for i in range(2):");
        QVERIFY(text().endsWith(QStringLiteral("... ")));
        type("    print('row', i)");
        // An empty line closes the block, and both iterations print before the next prompt.
        type("");
        QVERIFY(text().endsWith(QStringLiteral("row 0\nrow 1\n>>> ")));
        type("input()"); // nothing to read: no wait for the terminal
        QVERIFY(text().endsWith(QStringLiteral("EOFError: EOF when reading a line\n>>> ")));
        // Help reads no terminal either: its text comes out in the console.
        type("help(len)");
        QVERIFY2(text().contains(QStringLiteral(">>> help(len)\nHelp on built-in function len in module builtins:\n\n"
                                                "len(obj, /)\n    Return the number of items in a container.\n")),
                 qPrintable(text().right(300)));
        QVERIFY(text().endsWith(QStringLiteral("\n>>> ")));
        type("help()");
        QVERIFY2(text().contains(QStringLiteral("Welcome to Python")), qPrintable(text().right(300)));
        QVERIFY(text().endsWith(QStringLiteral("\n>>> ")));
        // The program ends through its own window only.
        type("exit");
        QVERIFY(text().endsWith(QStringLiteral("NameError: name 'exit' is not defined\n>>> ")));
    }

    // Ending the interpreter would end the program without saving anything.
    void systemExitIsReportedNotObeyed()
    {
        openConsole();
        // Typed, the exception's name and argument are shown like any other error.
        type("raise SystemExit(3)");
        QVERIFY(text().contains(QStringLiteral("SystemExit: 3")));
        // Run as a script, the same exit is reported with the note, and the program keeps running.
        console()->evaluateScript(QStringLiteral("import sys\nsys.exit(2)"));
        QVERIFY(text().endsWith(QStringLiteral("SystemExit: 2 (scripts cannot end the program)\n>>> ")));
        // A normal statement after both exits proves the interpreter and the console are still
        // usable.
        type("print('alive')");
        QVERIFY(text().endsWith(QStringLiteral("alive\n>>> ")));
    }

    // Any str reaches the console: what UTF-8 cannot encode (a name that
    // os.listdir() gives for bytes that are not UTF-8, a lone surrogate) in
    // Python's backslash escapes, and write() gives the length Python
    // counts. An error's message holding such text shows the same way.
    void anyTextReachesTheConsole_data()
    {
        // The code that is run; it writes one string to a stream, or prints, or raises.
        QTest::addColumn<QString>("code");
        // Every piece of output for the row is joined and compared whole, so an extra newline or
        // prompt would fail it.
        QTest::addColumn<QString>("shown"); // all the console is given
        // Each output piece carries a flag that must match this: stderr and errors are true,
        // stdout and print are false.
        QTest::addColumn<bool>("isError");
        struct Text
        {
            const char *name;
            QString literal;
            QString shown;
            int length;
        };
        const Text texts[] = {
            {"plain", "'plain text'", "plain text", 10},
            {"a name not UTF-8", "'caf\\udce9.txt'", "caf\\udce9.txt", 8},
            {"a lone surrogate", "'\\ud800'", "\\ud800", 1},
            {"an emoji", "'\\U0001F600'", QStringLiteral("\U0001F600"), 1},
            {"empty", "''", "", 0},
        };
        // Five texts on each of two streams give ten rows; only the stderr rows expect the error
        // flag.
        for (const QString stream : {"stdout", "stderr"}) {
            for (const Text &text : texts)
                QTest::addRow("%s, %s", qPrintable(stream), text.name)
                    << QStringLiteral("assert sys.%1.write(%2) == %3").arg(stream, text.literal).arg(text.length)
                    << text.shown << (stream == "stderr");
        }
        // print adds the newline that write does not.
        QTest::newRow("print of a name not UTF-8") << "print('caf\\udce9.txt')" << "caf\\udce9.txt\n" << false;
        // Code run by evaluateScript is named "<script>" in its traceback, and the whole traceback
        // is one error stream.
        QTest::newRow("traceback") << "raise ValueError('bad \\udcff end')"
                                   << "Traceback (most recent call last):\n"
                                      "  File \"<script>\", line 1, in <module>\n"
                                      "ValueError: bad \\udcff end\n"
                                   << true;
        QTest::newRow("SystemExit") << "raise SystemExit('bad \\udcff')"
                                    << "SystemExit: bad \\udcff (scripts cannot end the program)\n" << true;
    }
    void anyTextReachesTheConsole()
    {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QFETCH(bool, isError);
        PythonConsole *console = openConsole();
        run(QStringLiteral("import sys"));
        // Made after "import sys" so the spy holds only the row's own output.
        QSignalSpy output(PythonEngine::instance(), &PythonEngine::output);
        console->evaluateScript(code, false);
        QString said;
        // Each emission has the text first and the error flag second; every piece must carry the
        // row's flag.
        for (const QList<QVariant> &piece : output) {
            said += piece.value(0).toString();
            QCOMPARE(piece.value(1).toBool(), isError);
        }
        QCOMPARE(said, shown);
        // A statement typed afterwards must still echo and run normally.
        type("print('after')");
        QVERIFY2(text().endsWith(QStringLiteral(">>> print('after')\nafter\n>>> ")), qPrintable(text().right(300)));
    }

    // An error that cannot be printed is still named, then what failed,
    // from a script and from a typed line alike; the console goes on.
    void unprintableErrors_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QStringList>("expected");
        // A class whose __str__ raises, so an exit carrying it has a message that cannot be turned
        // into text.
        const QString failingStr = "class Code:\n"
                                   "    def __str__(self):\n"
                                   "        raise RuntimeError('no text')\n";
        // Replaces sys.stderr with an object whose write raises. The working flush means write is
        // the only thing that fails.
        const QString failingWrite = "class Broken:\n"
                                     "    def write(self, text):\n"
                                     "        raise RuntimeError('stderr broken')\n"
                                     "    def flush(self):\n"
                                     "        pass\n"
                                     "sys.stderr = Broken()\n";
        // The exit's name, the note, and the text of the error raised inside __str__ must all
        // appear.
        const QStringList exits{"SystemExit", "cannot end the program", "no text"};
        const QStringList keyError{"KeyError: 'lost key'"};
        // Each case runs once as a script and once typed, which gives eight rows.
        for (const bool typed : {false, true}) {
            const char *way = typed ? "typed" : "script";
            QTest::addRow("sys.exit with a failing __str__, %s", way)
                << failingStr << "sys.exit(Code())" << typed << exits;
            QTest::addRow("sys.stderr whose write raises, %s", way)
                << failingWrite << "raise KeyError('lost key')" << typed << keyError + QStringList{"stderr broken"};
            QTest::addRow("sys.stderr whose write raises, a message not UTF-8, %s", way)
                << failingWrite << "raise ValueError('lost \\udcff')" << typed
                << QStringList{"ValueError: lost \\udcff", "stderr broken"};
            // With no stderr at all, only the original error is expected.
            QTest::addRow("no sys.stderr, %s", way)
                << "sys.stderr = None\n" << "raise KeyError('lost key')" << typed << keyError;
        }
    }
    void unprintableErrors()
    {
        QFETCH(QString, setup);
        QFETCH(QString, failing);
        QFETCH(bool, typed);
        QFETCH(QStringList, expected);
        PythonConsole *shown = openConsole();
        // The console's own stderr is saved under a Python name so the guard below can put it
        // back.
        run(QStringLiteral("import sys\nconsole_stderr = sys.stderr"));
        // Runs when the function returns, including the early return of a failed QVERIFY, so later
        // tests keep a working stderr.
        const auto restore = qScopeGuard([] {
            PythonEngine::instance()->runCode(QStringLiteral("sys.stderr = console_stderr"), QStringLiteral("<test>"));
        });
        run(setup);
        // Made after the setup so only the failing code's output is collected.
        QSignalSpy output(PythonEngine::instance(), &PythonEngine::output);
        if (typed)
            type(failing);
        else
            shown->evaluateScript(failing);
        QString said;
        for (const QList<QVariant> &piece : output)
            said += piece.value(0).toString();
        // Every expected part must appear somewhere in the joined output, in any order.
        for (const QString &part : expected)
            QVERIFY2(said.contains(part), qPrintable(said));
        // However the error report failed, the engine must be idle again.
        QVERIFY(!PythonEngine::instance()->isBusy());
        type("print('after')");
        QVERIFY2(text().endsWith(QStringLiteral(">>> print('after')\nafter\n>>> ")), qPrintable(text().right(300)));
    }

    void evaluatedLines_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("lines");
        // An empty script still counts as one line.
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("one line") << "a = 1" << 1;
        // A single final line break does not start a new line: "a = 1\n" counts 1.
        QTest::newRow("ending in a break") << "a = 1\n" << 1;
        QTest::newRow("two lines") << "a = 1\nb = 2" << 2;
        // Two breaks count the empty line between them: "a = 1\n\n" counts 2.
        QTest::newRow("empty last line") << "a = 1\n\n" << 2;
    }
    void evaluatedLines()
    {
        QFETCH(QString, code);
        QFETCH(int, lines);
        // The static count and the count printed after a run must agree for the same text.
        QCOMPARE(PythonConsole::countLines(code), lines);
        openConsole()->evaluateScript(code);
        QVERIFY(text().endsWith(QStringLiteral("Evaluated %1 line(s).\n>>> ").arg(lines)));
    }

    void failedEvaluationIsNoSuccess()
    {
        openConsole()->evaluateScript(QStringLiteral("x = 1\nraise ValueError('bad value')"));
        QVERIFY(text().endsWith(QStringLiteral("ValueError: bad value\n>>> ")));
        // The text after the last "Traceback" must not hold the success line, so a failed run
        // never reports lines as evaluated.
        QVERIFY(!text().section(QStringLiteral("Traceback"), -1).contains(QStringLiteral("Evaluated")));
    }

    void quietRunsPrintNothing()
    {
        // A real file for the quiet file run below.
        writeFile(scripts.filePath("quiet.py"), "q = 5\n");
        openConsole();
        const QString before = text();
        console()->evaluateScript(QStringLiteral("q = 4"), false);
        // Quiet runs print nothing: a statement, a file, or a missing file that would otherwise
        // show "Unable to open file". The console text must stay exactly as it was.
        console()->runScript(scripts.filePath("quiet.py"), false);
        console()->runScript(scripts.filePath("missing.py"), false);
        QCOMPARE(text(), before);
    }

    // A file's bytes go to Python as they are: its own rules decide how
    // they decode, and what it refuses leaves all of the file unrun.
    void scriptFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected"); // each somewhere in what the run shows
        QTest::addColumn<QStringList>("absent");
        const QStringList noSuccess{"Evaluated"};
        // The script sees its own folder as the current one; the test makes it "lib". The working
        // folder is checked afterwards to be restored.
        QTest::newRow("runs in its own folder")
            << QByteArray("import os\nprint(os.path.basename(os.getcwd()) == 'lib')\n")
            << QStringList{"True\nEvaluated 2 line(s)."} << QStringList();
        // Python refuses the whole source over the zero byte, so not even the lines before it run:
        // neither "before" nor "after" appears.
        QTest::newRow("zero byte in the middle")
            << QByteArray("seen = 'before'\nprint(seen)\n") + QByteArray(1, '\0') + QByteArray("print('after')\n")
            << QStringList{"source code string cannot contain null bytes"}
            << QStringList{"before", "after", "Evaluated"};
        // The coding line makes Python decode byte 0xe9 as é.
        QTest::newRow("Latin-1 with its coding line")
            << QByteArray("# -*- coding: latin-1 -*-\nprint('caf\xe9')\n")
            << QStringList{QStringLiteral("caf\u00e9\nEvaluated 2 line(s).")} << QStringList();
        // Without a coding line Python decodes as UTF-8, and the lone 0xe9 byte is a SyntaxError
        // before anything runs.
        QTest::newRow("Latin-1 without a coding line")
            << QByteArray("print('caf\xe9')\n")
            << QStringList{"SyntaxError", "'utf-8' codec can't decode byte 0xe9"}
            << noSuccess;
        // The UTF-8 byte-order mark is taken by Python and does not count as a line: one line is
        // evaluated.
        QTest::newRow("UTF-8 byte-order mark")
            << QByteArray("\xef\xbb\xbfprint('caf\xc3\xa9')\n")
            << QStringList{QStringLiteral("caf\u00e9\nEvaluated 1 line(s).")} << QStringList();
        // Tracebacks name the file's base name and the real line number, here 2.
        QTest::newRow("traceback names the file")
            << QByteArray("a = 1\nraise KeyError('k')\n") << QStringList{"script.py\", line 2, in <module>"}
            << noSuccess;
        QTest::newRow("blank lines before an error")
            << QByteArray("\n\n\na = 1\nb = 2\nraise KeyError('six')\n")
            << QStringList{"script.py\", line 6, in <module>\n    raise KeyError('six')\n"} << noSuccess;
        // Code that does not compile has no traceback: Python's own text
        // names the place.
        QTest::newRow("syntax error on the first line")
            << QByteArray("a b\n") << QStringList{"script.py\", line 1\n    a b\n", "SyntaxError: invalid syntax"}
            << noSuccess;
        QTest::newRow("syntax error on a later line")
            << QByteArray("a = 1\nb = 2\nc = 3\nd = 4\nz = 5\nif z > 2\n    print(z)\n")
            << QStringList{"script.py\", line 6\n    if z > 2\n", "SyntaxError: expected ':'"} << noSuccess;
        QTest::newRow("indentation error")
            << QByteArray("if True:\nprint('x')\n")
            << QStringList{"script.py\", line 2\n", "IndentationError: expected an indented block"} << noSuccess;
        // Indenting the first line is refused at compile time, so the print never runs.
        QTest::newRow("indented first line")
            << QByteArray("    print('indented')\n") << QStringList{"IndentationError: unexpected indent"}
            << QStringList{"indented\n", "Evaluated"};
        // An empty file still opens, runs, and counts one line, matching countLines("").
        QTest::newRow("empty") << QByteArray() << QStringList{"script.py ...\nEvaluated 1 line(s)."} << QStringList();
    }
    void scriptFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        // mkpath succeeds when the folder already exists from an earlier row.
        QVERIFY(QDir(scripts.path()).mkpath("lib"));
        const QString path = scripts.filePath("lib/script.py");
        writeFile(path, content);
        // Kept to check that running in the script's folder leaves the working folder as it was.
        const QString directory = QDir::currentPath();
        // Cleared as the console's Clear does: what shows is this run's alone.
        openConsole()->console()->clear();
        console()->runScript(path);
        const QString shown = text();
        // The opening line names the file by its base name only.
        QVERIFY2(shown.contains(QStringLiteral("Opening file: script.py ...")), qPrintable(shown));
        for (const QString &said : expected)
            QVERIFY2(shown.contains(said), qPrintable(shown));
        for (const QString &unsaid : absent)
            QVERIFY2(!shown.contains(unsaid), qPrintable(shown));
        // The current folder is back even when the script failed.
        QCOMPARE(QDir::currentPath(), directory);
        // The console goes on.
        QVERIFY(!PythonEngine::instance()->isBusy());
        type("print(6 * 7)");
        QVERIFY2(text().endsWith(QStringLiteral(">>> print(6 * 7)\n42\n>>> ")), qPrintable(text().right(300)));
    }

    void missingScriptFile()
    {
        const QString directory = QDir::currentPath();
        // The folder itself is missing, so the file cannot be opened.
        const QString path = scripts.filePath("nowhere/gone.py");
        LogCapture log;
        openConsole()->runScript(path);
        // The console shows the full path as it was given.
        QVERIFY(text().endsWith(QStringLiteral("Unable to open file: %1\n>>> ").arg(path)));
        // The logged message is matched by its start, up to the missing folder, and must appear
        // once.
        QCOMPARE(log.count(QStringLiteral("Unable to open file: ") + scripts.filePath("nowhere")), 1);
        // A failed open must not leave the working folder changed.
        QCOMPARE(QDir::currentPath(), directory);
    }

    // Scripts act through the generator's own controls.
    void generatorFromScripts_data()
    {
        QTest::addColumn<QString>("code");
        // Names the widget and its property, as "objectName.property".
        QTest::addColumn<QString>("what");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("square") << "veskAWG.setWaveformSquare()" << "radioButtonSquare.checked" << QVariant(true);
        QTest::newRow("triangle") << "veskAWG.setWaveformTriangle()" << "radioButtonTriangle.checked" << QVariant(true);
        QTest::newRow("duty cycle") << "veskAWG.setLevelsDutyCycle(50)" << "doubleSpinBoxDuty.value" << QVariant(50.0);
        QTest::newRow("sweep on") << "veskAWG.setSweepEnabled(True)" << "collapsiblePanelAWGSweep.checked"
                                  << QVariant(true);
        QTest::newRow("sweep type") << "veskAWG.setSweepTypeOffset()" << "radioButtonSweepOffset.checked"
                                    << QVariant(true);
        QTest::newRow("sweep falling") << "veskAWG.setSweepDirectionFaling()" << "radioButtonSweepFalling.checked"
                                       << QVariant(true);
        // A speed beyond the slider is expected to land at 127, held to the slider.
        QTest::newRow("sweep speed held to its slider") << "veskAWG.setSweepSpeed(200)" << "sweepSpeedSlider.value"
                                                        << QVariant(127);
        // The start is cut toward zero, so 100.9 sets the slider to 100, not 101.
        QTest::newRow("sweep start cut toward zero") << "veskAWG.setSweepStart(100.9)" << "sweepStartFreqSlider.value"
                                                     << QVariant(100);
        QTest::newRow("sweep end") << "veskAWG.setSweepEnd(150.2)" << "sweepEndFreqSlider.value" << QVariant(150);
    }
    void generatorFromScripts()
    {
        QFETCH(QString, code);
        QFETCH(QString, what);
        QFETCH(QVariant, expected);
        openConsole();
        run(code);
        // The text before the dot is the object name, searched among all the window's descendants.
        QObject *widget = window->findChild<QObject *>(what.section('.', 0, 0));
        QVERIFY(widget);
        // Compared as text, so a double 50 and the expected 50.0 both read "50" whatever the
        // property's own type.
        QCOMPARE(widget->property(what.section('.', 1).toLatin1().constData()).toString(), expected.toString());
    }

    void frequencyFromScript()
    {
        openConsole();
        run(QStringLiteral("veskAWG.setFrequency(1234.567)"));
        // 1234.567 fills the digits as 001234.57, rounding the third decimal: "00123457".
        QCOMPARE(frequencyDigits(window->ui), QStringLiteral("00123457"));
    }

    void veskServices()
    {
        openConsole();
        bool served = false;
        // Set only if events are served while the checks run, which the script's refresh and
        // msleep are expected to do.
        QTimer::singleShot(0, this, [&served] { served = true; });
        // Each assert fails the run with its message. The buffer size must equal the window's
        // scopeSizeX. A search with None starts at the window. A search from the button sees only
        // its own children, so the sine button is not found there. Clicking through Python must
        // check the real button.
        const QString checks = QString::fromLatin1(
            "import sys\n"
            "v = vesk.getVersion()\n"
            "assert v.startswith('Vesk (') and ') - version: 1.2.' in v, v\n"
            "assert vesk.getBufferSize() == %1\n"
            "assert vesk.getMainModule() is sys.modules['__main__']\n"
            "assert veskAWG.getMainModule() is sys.modules['__main__']\n"
            "assert vesk.findChild(None, 'no such object') is None\n"
            "panel = vesk.findChild(None, 'dockWidget_awg')\n"
            "button = veskAWG.findChild(panel, 'radioButtonPinkNoise')\n"
            "assert button.className() == 'QRadioButton' and button.objectName == 'radioButtonPinkNoise'\n"
            "button.click()\n"
            "assert button.checked\n"
            "assert vesk.findChild(button, 'radioButtonSine') is None\n"
            "vesk.refresh()\n"
            "vesk.msleep(1)\n").arg(window->scopeSizeX);
        run(checks);
        QVERIFY(window->ui->radioButtonPinkNoise->isChecked());
        QVERIFY(served);
    }

    // help(vesk) and help(veskAWG) give every call a line saying what it does
    // after its signature; the generator's setters that take a number say
    // the range the panel applies.
    void scriptObjectsSayWhatTheyTake()
    {
        openConsole();
        // Every public call of both script types must have a three-line doc: a signature starting
        // with its name, an empty line, and a sentence ending in a period. For the generator, a
        // signature taking a float or an int must also state a range with " to ".
        run(QStringLiteral("for obj in (vesk, veskAWG):\n"
                           "    for name in [n for n in dir(type(obj)) if not n.startswith('_')]:\n"
                           "        lines = getattr(type(obj), name).__doc__.strip().split('\\n')\n"
                           "        assert len(lines) == 3 and lines[0].startswith(name + '(') and not lines[1], lines\n"
                           "        assert lines[2].endswith('.'), lines\n"
                           "        if obj is veskAWG and ('float' in lines[0] or 'int' in lines[0]):\n"
                           "            assert ' to ' in lines[2], lines\n"));
    }

    void windowFromScript()
    {
        openConsole();
        // Counted before, so exactly one new top-level window must come from the script.
        const int before = QApplication::topLevelWidgets().size();
        run(QStringLiteral("w = vesk.createWindow()\n"
                                                                  "w.setWindowTitle('made by a script')\n"
                                                                  "w.setProperty('objectName', 'scriptWindow')\n"));
        QCOMPARE(QApplication::topLevelWidgets().size(), before + 1);
        auto *made = qobject_cast<QMainWindow *>(topLevelNamed("scriptWindow"));
        QVERIFY(made && made->isVisible());
        QCOMPARE(made->windowTitle(), QStringLiteral("made by a script"));
        // It must not keep the program running after the main window closed.
        QVERIFY(!made->testAttribute(Qt::WA_QuitOnClose));
        // Deleted from C++ while Python still holds w. Calling it must raise RuntimeError; if it
        // does not, the else branch raises AssertionError and run() fails.
        delete made;
        run(QStringLiteral("try:\n    w.close()\nexcept RuntimeError:\n    pass\n"
                                                                  "else:\n    raise AssertionError('reached a deleted window')\n"));
    }

    // Script mistakes come back as Python errors; none reaches the program.
    void badCallsRaise_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("error");
        QTest::newRow("frequency not a number") << "veskAWG.setFrequency(float('nan'))" << "ValueError";
        QTest::newRow("infinite sweep start") << "veskAWG.setSweepStart(float('inf'))" << "ValueError";
        QTest::newRow("negative sleep") << "vesk.msleep(-1)" << "ValueError";
        QTest::newRow("negative long sleep") << "vesk.sleep(-5)" << "ValueError";
        QTest::newRow("no object to search") << "vesk.findChild(3, 'x')" << "TypeError";
        QTest::newRow("wrong argument type") << "veskAWG.setSweepSpeed('fast')" << "TypeError";
        // Slots like deleteLater are not reachable from scripts; they must raise AttributeError.
        QTest::newRow("no deleting") << "vesk.findChild(None, 'radioButtonSine').deleteLater()" << "AttributeError";
        QTest::newRow("no such slot") << "vesk.findChild(None, 'radioButtonSine').noSuchThing()" << "AttributeError";
        // The script types cannot be built from Python; only the given objects exist.
        QTest::newRow("no own objects") << "type(vesk)()" << "TypeError";
        // The call from another thread must raise RuntimeError there. It is caught and re-raised
        // on the main thread so runCode reports it. If nothing was raised, caught stays None and
        // raising None is a TypeError, which fails the row.
        QTest::newRow("from another thread") << "import threading\n"
                                                "caught = None\n"
                                                "def probe():\n"
                                                "    global caught\n"
                                                "    try:\n"
                                                "        vesk.getBufferSize()\n"
                                                "    except RuntimeError as e:\n"
                                                "        caught = e\n"
                                                "t = threading.Thread(target=probe)\n"
                                                "t.start()\n"
                                                "t.join()\n"
                                                "raise caught\n"
                                             << "RuntimeError";
    }
    void badCallsRaise()
    {
        QFETCH(QString, call);
        QFETCH(QString, error);
        openConsole();
        QSignalSpy output(PythonEngine::instance(), &PythonEngine::output);
        // runCode returns false when the code ends in an error, and the error text comes out
        // through the output signal.
        QVERIFY(!PythonEngine::instance()->runCode(call, QStringLiteral("<test>")));
        QString errors;
        for (const QList<QVariant> &piece : output)
            errors += piece.value(0).toString();
        // The name followed by a colon matches the last line of a traceback, e.g. "ValueError:".
        QVERIFY2(errors.contains(error + QLatin1Char(':')), qPrintable(errors));
        QCOMPARE(window->ui->sweepStartFreqSlider->minimum(), 0); // still there
    }

    // A kept reference to the objects of a closed console must not reach
    // freed memory.
    void objectsOfAClosedConsole()
    {
        openConsole();
        // Holds Python references to this console's script objects past its close.
        run(QStringLiteral("old = vesk\nold_awg = veskAWG"));
        closeConsole();
        openConsole();
        // Each old call must raise RuntimeError rather than reach its deleted object, while the
        // new console's objects work.
        run(
            QStringLiteral("for call in (old.getBufferSize, old_awg.setWaveformSine):\n"
                           "    try:\n        call()\n"
                           "    except RuntimeError:\n        pass\n"
                           "    else:\n        raise AssertionError('reached a deleted object')\n"
                           "assert vesk.getBufferSize() == %1\n")
                .arg(window->scopeSizeX));
    }

    // A script that goes on after the interrupt may see its console closed
    // or hidden: the console stays in view, the one place where the code can
    // still be stopped, and says so once. Each close asks the code to stop
    // again and the console closes once the code has returned; Hide does
    // nothing.
    void consoleStaysWhileCodeRuns_data()
    {
        // Each press is one of "close", "Close action", or "Ctrl+H".
        QTest::addColumn<QStringList>("presses"); // each served by a refresh of the script
        // The one line the console is expected to print, whatever the number of presses.
        QTest::addColumn<QString>("notice");
        // How many of the script's refreshes raise KeyboardInterrupt; each close asks once and
        // Ctrl+H never does.
        QTest::addColumn<int>("interrupts");
        const QString closes = "The console closes when the code ends.";
        const QString stays = "The console stays while code runs; Ctrl+C stops the code.";
        QTest::newRow("closed") << QStringList{"close"} << closes << 1;
        QTest::newRow("closed twice") << QStringList{"close", "close"} << closes << 2;
        QTest::newRow("Close action") << QStringList{"Close action"} << closes << 1;
        QTest::newRow("Ctrl+H twice") << QStringList{"Ctrl+H", "Ctrl+H"} << stays << 0;
        QTest::newRow("Ctrl+H, then closed") << QStringList{"Ctrl+H", "close"} << stays << 1;
    }
    void consoleStaysWhileCodeRuns()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, notice);
        QFETCH(int, interrupts);
        PythonConsole *running = openConsole();
        // The console is expected to close at last when any press closed it.
        const bool closed = presses.contains("close") || presses.contains("Close action");
        // A real timer: only the script's refreshes serve it, one press each.
        QTimer pressTimer;
        QVector<bool> shownAfter;
        // Each timeout makes the next press, chosen by how many were already made, then records
        // whether the console is still visible.
        connect(&pressTimer, &QTimer::timeout, this, [&] {
            const QString press = presses.value(shownAfter.size());
            if (press == "close")
                running->close();
            else if (press == "Close action")
                running->findChild<QMenuBar *>()->actions().first()->menu()->actions().last()->trigger();
            else
                QTest::keyClick(running->console(), Qt::Key_H, Qt::ControlModifier);
            shownAfter << running->isVisible();
            // Stops after the last press, so no press is made after the script's loop ends.
            if (shownAfter.size() == presses.size())
                pressTimer.stop();
        });
        pressTimer.start(0);
        const QString before = text();
        // The loop refreshes once more than there are presses, so every press is served while the
        // code still runs. It counts the interrupts the presses raise; for example, "closed twice"
        // refreshes three times and expects 2.
        running->evaluateScript(QStringLiteral("interrupts = 0\n"
                                               "for _ in range(%1):\n"
                                               "    try:\n"
                                               "        vesk.refresh()\n"
                                               "    except KeyboardInterrupt:\n"
                                               "        interrupts += 1\n"
                                               "print('ran on after', interrupts)")
                                    .arg(presses.size() + 1));
        // The console was visible after every press, close and Ctrl+H alike.
        QCOMPARE(shownAfter, QVector<bool>(presses.size(), true));
        QVERIFY(text().contains(QStringLiteral("ran on after %1").arg(interrupts)));
        // The notice appears exactly once for the run, however many presses came.
        QCOMPARE(text().count(notice) - before.count(notice), 1);
        // While evaluateScript returns the console is still alive; a requested close happens
        // later, which QTRY waits for.
        QVERIFY(window->pythonConsoleAlive);
        QVERIFY(running->isVisible());
        if (closed)
            QTRY_VERIFY(!window->pythonConsoleAlive);
    }

    // Running code serves input but never timers, also while it waits in a
    // blocking call: Ctrl+C and the console's close reach it, the traceback
    // shows, and the console works again.
    void runningCodeIsInterrupted_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("closeConsole");
        QTest::addColumn<bool>("servesAll"); // through vesk.refresh()
        // Three waits inside Python's own blocking calls, in addition to the program's sleep
        // calls.
        const QString timeSleep = "import time\ntime.sleep(600)";
        const QString eventWait = "import threading\nthreading.Event().wait()";
        const QString selectWait = "import select\nselect.select([], [], [], 600)";
        QTest::newRow("busy loop, Ctrl+C") << "while True: pass" << false << false;
        QTest::newRow("long sleep, Ctrl+C") << "vesk.sleep(3600)" << false << false;
        QTest::newRow("long msleep, Ctrl+C") << "vesk.msleep(3600000)" << false << false;
        // The only row whose code serves every event, so it alone may let the timer fire.
        QTest::newRow("loop serving all events, Ctrl+C") << "while True: vesk.refresh()" << false << true;
        QTest::newRow("time.sleep, Ctrl+C") << timeSleep << false << false;
        QTest::newRow("event wait, Ctrl+C") << eventWait << false << false;
        QTest::newRow("select, Ctrl+C") << selectWait << false << false;
        QTest::newRow("busy loop, console closed") << "while True: pass" << true << false;
        QTest::newRow("long sleep, console closed") << "vesk.sleep(3600)" << true << false;
        QTest::newRow("time.sleep, console closed") << timeSleep << true << false;
        QTest::newRow("event wait, console closed") << eventWait << true << false;
    }
    void runningCodeIsInterrupted()
    {
        QFETCH(QString, code);
        QFETCH(bool, closeConsole);
        QFETCH(bool, servesAll);
        PythonConsole *running = openConsole();
        ScriptingConsole *widget = running->console();
        // A real timer, due at once (a zero single shot would be a posted call).
        bool timerFired = false;
        QTimer dueTimer;
        dueTimer.setSingleShot(true);
        connect(&dueTimer, &QTimer::timeout, this, [&timerFired] { timerFired = true; });
        dueTimer.start(0);
        // Both the queued close and the posted Ctrl+C are delivered only when events are served.
        // Since evaluateScript blocks, that happens while the code runs.
        if (closeConsole)
            QMetaObject::invokeMethod(running, "close", Qt::QueuedConnection);
        else
            QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier));
        QSignalSpy output(PythonEngine::instance(), &PythonEngine::output);
        running->evaluateScript(code);
        QString said;
        for (const QList<QVariant> &piece : output)
            said += piece.value(0).toString();
        // Timers are not served during running code unless the code itself refreshes.
        if (!servesAll)
            QVERIFY(!timerFired);
        // The run ends with the interrupt's traceback as its last output.
        QVERIFY2(said.endsWith(QStringLiteral("KeyboardInterrupt\n")), qPrintable(said));
        if (closeConsole) {
            // The closed console goes away once the code has returned, and nothing is left to type
            // into.
            QTRY_VERIFY(!window->pythonConsoleAlive);
            return;
        }
        // After Ctrl+C the engine is idle and the console takes input again.
        QVERIFY(!PythonEngine::instance()->isBusy());
        type("print('after')");
        QVERIFY2(text().endsWith(QStringLiteral(">>> print('after')\nafter\n>>> ")), qPrintable(text().right(200)));
    }

    // Code that keeps the window from its input for a while puts the wait
    // cursor over the window, a floating dock and an edit line with its own
    // I-beam, never over the console; once shown it stays through the
    // refreshes of a loop, and the cursors come back when the code returns.
    // Code that returns at once, or serves all events often, shows nothing.
    void waitCursorWhileCodeKeepsTheWindow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("waitShown");
        QTest::addColumn<bool>("refreshes");
        // Each row keeps the window for about 0.8 s, except the two loops and the short statement.
        QTest::newRow("time.sleep") << "import time\ntime.sleep(0.8)" << true << false;
        QTest::newRow("vesk.msleep") << "vesk.msleep(800)" << true << false;
        QTest::newRow("busy loop") << "import time\nt = time.monotonic()\nwhile time.monotonic() - t < 0.8: pass"
                                   << true << false;
        // Refreshes every 0.4 s; the wait cursor is expected and must stay through the refreshes.
        QTest::newRow("slow refresh loop") << "import time\nfor i in range(4):\n    time.sleep(0.4)\n    vesk.refresh()"
                                           << true << true;
        // Refreshes every 0.02 s; no wait cursor is expected.
        QTest::newRow("quick refresh loop") << "import time\nfor i in range(60):\n    time.sleep(0.02)\n    vesk.refresh()"
                                            << false << true;
        QTest::newRow("short statement") << "x = 1" << false << false;
    }
    void waitCursorWhileCodeKeepsTheWindow()
    {
        QFETCH(QString, code);
        QFETCH(bool, waitShown);
        QFETCH(bool, refreshes);
        PythonConsole *running = openConsole();
        QDockWidget *dock = window->ui->dockWidget_awg;
        // Floating makes the dock its own window, so the wait cursor must reach a second top-level
        // window too.
        dock->setFloating(true);
        QVERIFY(QTest::qWaitForWindowExposed(dock));
        QLineEdit *edit = window->ui->sweepSpeedText;
        // The edit line sets its own cursor and sits in the floating dock, so it would keep its
        // I-beam unless it is changed separately.
        QVERIFY(edit->testAttribute(Qt::WA_SetCursor) && edit->window() == dock);
        // The first three places belong to the window and the dock. The last two, consolePlaces of
        // them, belong to the console and must never change.
        const QVector<QWidget *> places{window->ui->plotterWidget, window->ui->scrollArea, edit,
                                        running->console()->viewport(), running->menuBar()};
        const int consolePlaces = 2;
        CursorSampler sampler(places, &window->deviceWorkHeld);
        // Counts the engine's windowWaits emissions during the run.
        QSignalSpy signs(PythonEngine::instance(), &PythonEngine::windowWaits);
        const QVector<Qt::CursorShape> before = sampler.now();
        QVERIFY(!before.contains(Qt::WaitCursor));
        running->evaluateScript(code, false);
        // Docked again right after the run, before the samples are checked.
        dock->setFloating(false);

        int firstWait = -1;
        bool waitInRefresh = false;
        for (int i = 0; i < sampler.samples.size(); ++i) {
            const CursorSampler::Sample &sample = sampler.samples.at(i);
            // The window part of each sample; the rest is the console part.
            const QVector<Qt::CursorShape> window = sample.shapes.mid(0, places.size() - consolePlaces);
            // In every sample the console's cursors equal those from before the run.
            QCOMPARE(sample.shapes.mid(window.size()), before.mid(window.size()));
            if (firstWait < 0 && window.contains(Qt::WaitCursor))
                firstWait = i;
            if (firstWait >= 0) {
                // From the first sample showing a wait cursor on, every window place shows it, so
                // it never drops during refreshes.
                QCOMPARE(window, QVector<Qt::CursorShape>(window.size(), Qt::WaitCursor));
                // A sample taken while the device work was not held was taken inside a refresh. It
                // shows the wait cursor surviving there.
                waitInRefresh = waitInRefresh || !sample.held;
            }
        }
        QCOMPARE(firstWait >= 0, waitShown);
        QCOMPARE(waitInRefresh, waitShown && refreshes);
        // One sign for the whole statement, however often it refreshed.
        QCOMPARE(signs.size(), waitShown ? 2 : 0);
        // Once the code returns, every place has its cursor from before.
        QCOMPARE(sampler.now(), before);
    }

    // A refresh loop serving a modal dialog holds the watchdog's signal back
    // all the while: no signal may queue up meanwhile (real-time signals
    // queue, one per interval), and Ctrl+C still ends the loop after it.
    void modalDialogInARefreshLoop()
    {
        PythonConsole *running = openConsole();
        ScriptingConsole *widget = running->console();
        // Stays -1 unless the dialog's timer measured, which fails the check below.
        int queued = -1;
        QTimer opener; // a real timer: only the loop's refresh serves it
        opener.setSingleShot(true);
        // The opener fires inside the loop's refresh, so the modal dialog and its event loop run
        // within the running script.
        connect(&opener, &QTimer::timeout, this, [this, widget, &queued] {
            QDialog dialog(window.get());
            // After two seconds in the dialog, takes and counts the real-time signals queued
            // meanwhile, then closes the dialog.
            QTimer::singleShot(2000, &dialog, [&dialog, &queued] {
                queued = takeQueuedRealTimeSignals();
                dialog.reject();
            });
            dialog.exec();
            // Ctrl+C is posted only after the dialog closed, so the loop must still answer to it.
            QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier));
        });
        opener.start(0);
        QSignalSpy output(PythonEngine::instance(), &PythonEngine::output);
        running->evaluateScript(QStringLiteral("while True: vesk.refresh()"));
        QString said;
        for (const QList<QVariant> &piece : output)
            said += piece.value(0).toString();
        // Zero or one queued signal is accepted; any higher count means signals piled up during
        // the dialog.
        QVERIFY2(queued >= 0 && queued <= 1, qPrintable(QString::number(queued)));
        QVERIFY2(said.endsWith(QStringLiteral("KeyboardInterrupt\n")), qPrintable(said));
        QVERIFY(!PythonEngine::instance()->isBusy());
    }

    // Whatever is selected and pressed, the prompt stays and what is typed
    // after it runs as typed.
    void promptSurvivesEditing_data()
    {
        QTest::addColumn<QString>("typedFirst");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("typedLast");
        const QString statement = QStringLiteral("print(2)");
        QTest::newRow("select all, Backspace") << "" << QStringList{"Ctrl+A", "Backspace"} << statement;
        QTest::newRow("select all, Delete") << "x" << QStringList{"Ctrl+A", "Del"} << statement;
        QTest::newRow("select all, cut") << "x" << QStringList{"Ctrl+A", "Ctrl+X"} << statement;
        QTest::newRow("select all, typed over") << "x" << QStringList{"Ctrl+A"} << statement;
        QTest::newRow("select all, paste") << "x" << QStringList{"Ctrl+A", "Ctrl+V"} << "";
        QTest::newRow("Home, Backspace") << "" << QStringList{"Home", "Backspace", "Backspace"} << statement;
        QTest::newRow("Home, word back") << "" << QStringList{"Home", "Ctrl+Backspace"} << statement;
        QTest::newRow("blanks, word back") << "   " << QStringList{"Ctrl+Backspace", "Ctrl+Backspace"} << statement;
        QTest::newRow("line deleted") << "x" << QStringList{"Ctrl+U", "Ctrl+Shift+Backspace"} << statement;
        QTest::newRow("Shift+Home, Backspace") << "xyz" << QStringList{"Shift+Home", "Backspace"} << statement;
        QTest::newRow("left past the input, Delete") << "" << QStringList{"Left", "Left", "Del", "Backspace"}
                                                      << statement;
        QTest::newRow("output and prompt selected, Delete")
            << "" << QStringList{"Ctrl+Home", "Ctrl+Shift+End", "Del"} << statement;
        QTest::newRow("output selected, typed") << "" << QStringList{"Ctrl+Home", "Shift+Down"} << statement;
        QTest::newRow("cursor in the prompt, Backspace") << "" << QStringList{"in prompt", "Backspace"} << statement;
        QTest::newRow("cursor in the prompt, paste") << "" << QStringList{"in prompt", "Ctrl+V"} << "";
    }
    void promptSurvivesEditing()
    {
        QFETCH(QString, typedFirst);
        QFETCH(QStringList, keys);
        QFETCH(QString, typedLast);
        openConsole();
        ScriptingConsole *widget = console()->console();
        // Paste rows paste "print(2)" and type nothing after it.
        QApplication::clipboard()->setText(QStringLiteral("print(2)"));
        // A first statement runs so there is output and an earlier prompt above the current one to
        // select or delete.
        type("print(1)");
        QTest::keyClicks(widget, typedFirst);
        for (const QString &key : keys) {
            if (key == QLatin1String("in prompt")) {
                QTextCursor cursor = widget->textCursor();
                // Puts the cursor two characters into the last line's ">>> " prompt.
                cursor.setPosition(widget->document()->lastBlock().position() + 2);
                widget->setTextCursor(cursor);
            } else {
                // Each key name, like "Ctrl+A" or "Shift+Home", is parsed into a key sequence and
                // sent to the console.
                QTest::keySequence(widget, QKeySequence(key));
            }
        }
        QTest::keyClicks(widget, typedLast);
        QTest::keyClick(widget, Qt::Key_Return);
        // Whatever the keys did, the last line must read as a prompt with exactly "print(2)", and
        // it must run.
        QVERIFY2(text().endsWith(QStringLiteral(">>> print(2)\n2\n>>> ")), qPrintable(text().right(200)));
    }

    void outputIsBounded()
    {
        openConsole();
        // Prints 25000 lines in one statement, far past the console's line limit.
        type("print('\\n'.join(str(i) for i in range(25000)))");
        // Old lines are dropped, so the document never holds more blocks than maxLines, while the
        // newest output and prompt remain.
        QVERIFY(console()->console()->document()->blockCount() <= ScriptingConsole::maxLines);
        QVERIFY(text().endsWith(QStringLiteral("24999\n>>> ")));
    }

    void sizeAtStart_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QSize>("saved");
        QTest::addColumn<QSize>("limitsMinimum");
        QTest::addColumn<QSize>("limitsMaximum");
        // The expected size in cells, which is also written back to the options.
        QTest::addColumn<QSize>("cells");
        // Without restoring, the saved 80x30 is ignored and 120x20 is expected.
        QTest::newRow("defaults") << false << QSize(80, 30) << QSize(40, 1) << QSize(999, 999) << QSize(120, 20);
        QTest::newRow("restored") << true << QSize(80, 30) << QSize(40, 1) << QSize(999, 999) << QSize(80, 30);
        // A saved width of 0 counts as nothing saved, giving the same 120x20.
        QTest::newRow("nothing saved") << true << QSize(0, 30) << QSize(40, 1) << QSize(999, 999) << QSize(120, 20);
        // 5000x3 is held between the minimum 40x5 and maximum 999x999, giving 999x5.
        QTest::newRow("held to the limits") << true << QSize(5000, 3) << QSize(40, 5) << QSize(999, 999)
                                            << QSize(999, 5);
        // With the minimum 70x40 above the maximum 60x20, the maximum wins: 60x20.
        QTest::newRow("crossed limits") << true << QSize(80, 30) << QSize(70, 40) << QSize(60, 20) << QSize(60, 20);
    }
    void sizeAtStart()
    {
        QFETCH(bool, restore);
        QFETCH(QSize, saved);
        QFETCH(QSize, limitsMinimum);
        QFETCH(QSize, limitsMaximum);
        QFETCH(QSize, cells);
        // Sizes apply only when a console is made, so any open one is closed first.
        closeConsole();
        PythonConsoleOptions &options = *window->pythonConsoleOptions;
        options.restoreSize = restore;
        options.sizeWidth = saved.width();
        options.sizeHeight = saved.height();
        options.sizeWidthMinimum = limitsMinimum.width();
        options.sizeHeightMinimum = limitsMinimum.height();
        options.sizeWidthMaximum = limitsMaximum.width();
        options.sizeHeightMaximum = limitsMaximum.height();
        PythonConsole *made = openConsole();
        // The options are rewritten with the cells actually used.
        QCOMPARE(QSize(options.sizeWidth, options.sizeHeight), cells);
        // The pixel size follows from the cells, capped to the free area of the console's screen.
        QCOMPARE(made->size(), QSize(made->colsToPixel(cells.width()), made->rowsToPixel(cells.height()))
                                    .boundedTo(made->screen()->availableGeometry().size()));
        // Whatever its size, it opens within the free area of the main
        // window's screen, frame and title bar included.
        QVERIFY(QTest::qWaitForWindowExposed(made));
        // An empty string means the frame lies within the given area.
        const QString fault = VeskTest::placementFault(made, window->screen()->availableGeometry());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // Closed so the next test makes its console with restored options.
        closeConsole();
    }

    // A maximum of 0 is no maximum; a huge size must still give a window
    // size, not an overflow.
    void hugeSizeWithoutMaximum()
    {
        closeConsole();
        PythonConsoleOptions &options = *window->pythonConsoleOptions;
        options.restoreSize = true;
        // With the maximum 0, the saved width is not held down at all.
        options.sizeWidthMaximum = 0;
        options.sizeWidth = 2000000000;
        options.sizeHeight = 10;
        PythonConsole *made = openConsole();
        // The huge saved width is kept as it was given.
        QCOMPARE(options.sizeWidth, 2000000000);
        // Converting 2000000000 columns saturates at the largest widget size instead of
        // overflowing.
        QCOMPARE(made->colsToPixel(options.sizeWidth), QWIDGETSIZE_MAX);
        // Columns to pixels and back give the same 300 for an ordinary size.
        QCOMPARE(made->pixelToCols(made->colsToPixel(300)), 300);
        QVERIFY(made->width() <= made->screen()->availableGeometry().width());
        closeConsole();
    }

    void resizeShowsAndKeepsTheCells()
    {
        closeConsole();
        PythonConsole *shown = openConsole();
        // The size overlay is the console's QLineEdit, hidden right after the first sizing.
        auto *overlay = shown->findChild<QLineEdit *>();
        QVERIFY(overlay && !overlay->isVisible()); // the first sizing shows nothing
        // A resize to 60x25 cells writes those cells into the shared options at once.
        shown->resize(shown->colsToPixel(60), shown->rowsToPixel(25));
        QCOMPARE(window->pythonConsoleOptions->sizeWidth, 60);
        QCOMPARE(window->pythonConsoleOptions->sizeHeight, 25);
        QVERIFY(overlay->isVisible());
        // The overlay shows the new size in cells.
        QCOMPARE(overlay->text(), QStringLiteral("txt: 60 x 25"));
        // The overlay is centred across the console's width, within one pixel.
        QVERIFY(qAbs(overlay->geometry().center().x() - shown->width() / 2) <= 1);
        // The overlay hides again by itself after a while.
        QTRY_VERIFY(!overlay->isVisible());
    }

    // New options reach an open console through the main window; new
    // default sizes wait for the next console.
    void settingsReachAnOpenConsole()
    {
        PythonConsole *shown = openConsole();
        PythonConsoleOptions &options = *window->pythonConsoleOptions;
        options.colorName = QStringLiteral("#102030");
        options.fontSize = 14;
        options.sizeWidthDefault = 60;
        // Emitted as the Settings dialog's apply would be; the window passes the new options to
        // the open console.
        emit window->applyConfigurationRequest();
        // The text colour reaches the console widget's style sheet.
        QVERIFY(shown->console()->styleSheet().contains(QStringLiteral("color: #102030;")));
        QCOMPARE(shown->console()->font().pointSize(), 14);
        QCOMPARE(QSize(options.sizeWidth, options.sizeHeight),
                 QSize(shown->pixelToCols(shown->width()), shown->pixelToRows(shown->height())));
        QVERIFY(options.sizeWidth != 60);
    }

    void cleanupTestCase()
    {
        // Destroys the window while a console is open; teardown must cope with a live console and
        // interpreter.
        window.reset(); // with an open console
    }

private:
    PythonConsole *console() const
    {
        // Null once the console is gone, so no test uses the stale pythonConsole pointer.
        return window->pythonConsoleAlive ? window->pythonConsole : nullptr;
    }

    // Makes or shows the console only when it is missing or hidden, so an open console and its
    // text carry over.
    PythonConsole *openConsole()
    {
        if (!console() || !console()->isVisible())
            window->ui->actionConsole->trigger();
        return console();
    }

    void closeConsole()
    {
        if (!console())
            return;
        console()->close();
        // The console may go away only after events are served, so this polls until the flag
        // drops.
        QTRY_VERIFY(!window->pythonConsoleAlive);
    }

    // Runs code as a script would; a failure shows what Python said.
    void run(const QString &code)
    {
        // Collects the output only to show Python's text when the run fails.
        QSignalSpy output(PythonEngine::instance(), &PythonEngine::output);
        // Uses the engine directly: nothing is echoed and no success line is printed in the
        // console.
        const bool ok = PythonEngine::instance()->runCode(code, QStringLiteral("<test>"));
        QString said;
        for (const QList<QVariant> &piece : output)
            said += piece.value(0).toString();
        QVERIFY2(ok, qPrintable(said));
    }

    QString text() const
    {
        // The whole console text: output, echoed statements and the current prompt.
        return console()->console()->toPlainText();
    }

    void type(const QString &line)
    {
        ScriptingConsole *widget = console()->console();
        // Replaces the text after the prompt, so a line is typed from a clean input whatever was
        // there before.
        widget->setInput(line);
        QTest::keyClick(widget, Qt::Key_Return);
    }

    // Finds a top-level widget by object name, or returns null when there is none.
    static QObject *topLevelNamed(const QString &name)
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == name)
                return widget;
        }
        return nullptr;
    }

    // Made once in initTestCase and destroyed in cleanupTestCase.
    std::unique_ptr<VeskInterface> window;
    // Options from before the current test function, written back by cleanup.
    PythonConsoleOptions keptOptions;
    // Holds the script files written by the tests; the folder goes with the test object.
    QTemporaryDir scripts;
};

VESK_TEST_MAIN(TestPythonConsole)
#include "tst_pythonconsole.moc"
