// The Console action: one Python console at a time, made on demand; and
// the window's own work while console code runs.
#include "veskinterface.h"

#include "pythonconsole.h"
#include "pythonengine.h"
#include "windowplacement.h"

#include <utility>

void VeskInterface::on_actionConsole_triggered()
{
    logToFile(QStringLiteral("Check Python console status"), 0);
    if (pythonConsole && pythonConsoleAlive) {
        logToFile(QStringLiteral("Show Ptyhon console"), 0);
        pythonConsole->setVisible(true);
        return;
    }
    logToFile(pythonConsole ? QStringLiteral("Recreate Python console") : QStringLiteral("Create new Python console"), 0);
    pythonConsole = new PythonConsole(this, pythonConsoleOptions, &pythonConsoleAlive);
    pythonConsole->setAttribute(Qt::WA_DeleteOnClose);
    connect(pythonConsole, &PythonConsole::configurationRequest, this, &VeskInterface::callSettings);
    WindowPlacement::place(pythonConsole, this);
    pythonConsole->show();
}

bool VeskInterface::closeWaitsForScript()
{
    PythonEngine *engine = PythonEngine::instance();
    if (!engine->isBusy())
        return false;
    if (closeAfterScript) {
        // Asked again: the script that would not stop ends with the program.
        logToFile(QStringLiteral("Closed again: the program ends under the running script"), 2);
        exitApplication();
    }
    closeAfterScript = true;
    logToFile(QStringLiteral("Close waits for the running script"), 2);
    // A script that ignores the interrupt may run on until the process is
    // killed: the setup is safe from now on. What the script still uses stays.
    saveAppSettings();
    // Said where the script runs, brought forward: the close itself shows nothing.
    if (pythonConsoleAlive) {
        pythonConsole->show();
        pythonConsole->raise();
        pythonConsole->activateWindow();
    }
    engine->emitOutput(tr("The program closes when the script ends. Closing again ends it now, "
                          "losing what the script has not finished (its finally blocks, "
                          "Python file buffers not yet flushed).")
                           + QLatin1Char('\n'),
                       true);
    connect(engine, &PythonEngine::finished, this, &QWidget::close, Qt::QueuedConnection);
    engine->requestInterrupt();
    return true;
}

void VeskInterface::showOutsideScript(const std::function<void()> &box)
{
    if (PythonEngine::instance()->isBusy())
        boxesAfterScript.append(box);
    else
        box();
}

void VeskInterface::showBoxesAfterScript()
{
    // Code typed since the script ended runs now: the boxes wait for it.
    if (PythonEngine::instance()->isBusy())
        return;
    const QVector<std::function<void()>> boxes = std::exchange(boxesAfterScript, {});
    // A close that waited for the code follows: the log tells what the boxes
    // would, and a box would hold the close.
    if (closeAfterScript)
        return;
    for (const std::function<void()> &box : boxes)
        box();
}

void VeskInterface::holdDeviceWork(bool held)
{
    deviceWorkHeld = held;
    libUsbDevice.holdDelivery(held);
    if (!held && lostLinkHeld != 0) {
        const int link = std::exchange(lostLinkHeld, 0);
        QMetaObject::invokeMethod(this, [this, link] { deviceConnectionLost(link); }, Qt::QueuedConnection);
    }
}

void VeskInterface::showScriptWaits(bool waits)
{
    if (waits)
        scriptWaitCursor.show(this);
    else
        scriptWaitCursor.restore();
}
