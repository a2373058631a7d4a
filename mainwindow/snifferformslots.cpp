#include "veskinterface.h"
#include "ui_veskinterface.h"

#include "protocol.h"

void VeskInterface::on_radioButtonSniffNormal_clicked()
{
    sendMixedControls();
}

void VeskInterface::on_radioButtonSniffSingle_clicked()
{
    sendMixedControls();
}

// The panes follow their switches at once, also after a stop, by printing
// the last frame again.
void VeskInterface::on_checkBoxASCII_clicked()
{
    sniffFramePrint();
}

void VeskInterface::on_checkBoxCircular_clicked()
{
    sendMixedControls();
    sniffFramePrint();
}

void VeskInterface::on_startSnifferButton_clicked()
{
    // Without an instrument nothing would run: what was captured stays, the
    // button still reads START, and the plot says why.
    if (!libUsbDevice.connected && ui->startSnifferButton->text() == tr("START")) {
        showNotConnectedNotice(true);
        return;
    }
    sendSnifferOptionControl();
    sendSnifferUSARTControl();
    instrumentCommands.sendMainConfiguration(CFG_SNIFFER_STROBE, ui->comboBoxSniffParallelStrobe->currentIndex());
    // The instrument's start keeps what its rings hold: a new run empties
    // them before it streams again, so it shows only what it captures.
    if (ui->startSnifferButton->text() == tr("START"))
        sendSnifferClear();
    // Before the tracking restarts: a Single run stopped while paused shows
    // its kept frame with the run's ring state.
    sniffControlsStartSet(ui->startSnifferButton->text());
    mainMode = ui->startSnifferButton->text() == tr("STOP") ? MODE_SNIFFER : MODE_SCOPE;
    sendMainModeControls(mainMode);
    // The instrument takes the start request as a toggle: it also ends a run.
    sendSnifferStart();
    // Every request has returned: frames made before them are told by
    // their place on the link.
    sniffTrackingRestart();
}

void VeskInterface::on_pauseSnifferButton_clicked()
{
    sniffPauseButtonChanged();
    // Continue shows the newest frame taken while paused at once.
    if (!ui->pauseSnifferButton->isChecked() && !sniffPausedFrame.isEmpty()) {
        sniffFrameShow(sniffPausedFrame);
        sniffPausedFrame.clear();
    }
}

void VeskInterface::on_pushButtonSnifferClear_clicked()
{
    // During a run the panes and the bar start over with the emptied rings,
    // as at a start; a stopped run keeps its last text.
    const bool running = ui->startSnifferButton->text() == tr("STOP");
    if (running)
        sniffProtocolWidgetClear();
    sendSnifferClear();
    if (running)
        sniffTrackingRestart();
}

void VeskInterface::on_protocolTabWidget_currentChanged(int index)
{
    sniffProtocolTabChanged(index);
}

void VeskInterface::on_comboBoxSniffSSINV_currentIndexChanged(int)
{
    sendSnifferOptionControl();
}

void VeskInterface::on_comboBoxCPOL_currentIndexChanged(int)
{
    sendSnifferOptionControl();
}

void VeskInterface::on_comboBoxCPHA_currentIndexChanged(int)
{
    sendSnifferOptionControl();
}

void VeskInterface::on_comboBoxBaud_currentIndexChanged(int)
{
    sendSnifferUSARTControl();
}

void VeskInterface::on_comboBoxUARTData_currentIndexChanged(int)
{
    sendSnifferUSARTControl();
}

void VeskInterface::on_comboBoxParity_currentIndexChanged(int)
{
    sendSnifferOptionControl();
}

void VeskInterface::on_comboBoxStopBits_currentIndexChanged(int)
{
    sendSnifferOptionControl();
}

void VeskInterface::on_checkBoxSynchro_clicked()
{
    sendSnifferOptionControl();
}

void VeskInterface::on_checkBoxSniffParallelInputInvert_clicked()
{
    sendSnifferOptionControl();
}

void VeskInterface::on_comboBoxSniffParallelStrobe_currentIndexChanged(int index)
{
    instrumentCommands.sendMainConfiguration(CFG_SNIFFER_STROBE, index);
}

// ---- setting handlers ----

void VeskInterface::sniffStop()
{
    sendSnifferStop();
    sniffControlsStartSet(tr("STOP"));
}

void VeskInterface::sniffProtocolTabChanged(int index)
{
    // The stop may show a Single run's kept frame on its own page, which
    // sets the bar: the new page's fill is shown after it.
    sniffStop();
    mainMode = MODE_SCOPE;
    sendMainModeControls(mainMode);
    sendDecodeProtocol(index);
    sniffFillBarShowPage(index);
}

void VeskInterface::sniffControlsStartSet(const QString &state)
{
    // `state` is the caption the start button had: "START" begins a run.
    const bool starting = state == QLatin1String("START");
    if (starting)
        sniffProtocolWidgetClear();
    sniffControlsEnable(!starting);
    // A Single run that ends while paused shows the newest frame taken
    // meanwhile, as Continue would: the next START empties the instrument's
    // rings, so it could not be seen later. A paused Loop run keeps the view
    // the user froze. The ring tracking still holds the run's state here.
    if (!starting && ui->radioButtonSniffSingle->isChecked() && !sniffPausedFrame.isEmpty())
        sniffFrameShow(sniffPausedFrame);
    ui->startSnifferButton->setText(starting ? tr("STOP") : tr("START"));
    ui->pauseSnifferButton->setEnabled(starting);
    ui->pauseSnifferButton->setChecked(false);
    sniffPausedFrame.clear();
    sniffPauseButtonChanged();
}

void VeskInterface::sniffPauseButtonChanged()
{
    ui->pauseSnifferButton->setText(ui->pauseSnifferButton->isChecked() ? tr("Continue") : tr("Pause"));
}

void VeskInterface::sniffProtocolWidgetClear()
{
    for (QPlainTextEdit *pane : {ui->rxTextEdit, ui->txTextEdit, ui->misoTextEdit, ui->mosiTextEdit,
                                 ui->i2cPlainTextEdit, ui->plainTextEditParallel})
        pane->clear();
    sniffShownFrame.clear();
    sniffPageProgress.fill(0);
    ui->progressBarSnifferBufferFill->setValue(0);
}

void VeskInterface::sniffControlsEnable(bool enabled)
{
    // The display options (ASCII, circular), the protocol tabs and Clear stay usable.
    for (QWidget *control : std::initializer_list<QWidget *>{
             ui->comboBoxBaud, ui->comboBoxStopBits, ui->comboBoxParity, ui->comboBoxCPHA, ui->comboBoxCPOL,
             ui->modeGroupBox, ui->comboBoxUARTData, ui->checkBoxSynchro, ui->comboBoxSniffSSINV,
             ui->checkBoxSniffParallelInputInvert, ui->comboBoxSniffParallelStrobe})
        control->setEnabled(enabled);
}
