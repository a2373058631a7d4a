// Members of VeskInterface, the configuration encoders: the window's
// controls turned into the instrument's configuration items, the run-control
// requests, the main-tab switch and the query of the instrument's buffer limits.
#include "veskinterface.h"
#include "ui_veskinterface.h"

#include "configencoding.h"

#include <QSignalBlocker>

#include <algorithm>

using namespace ConfigEncoding;

namespace {

// Collects the checked state of one analog channel's seven controls into a ChannelControls value,
// so CH1 and CH2 reach channelControls by the same path. Every pointer passed in is dereferenced,
// so none may be null.
ChannelControls channelControlsOf(const QCheckBox *trace, const QCheckBox *ac, const QCheckBox *invert,
                                  const QCheckBox *average, const QCheckBox *math, const QRadioButton *subtract,
                                  const QRadioButton *multiply)
{
    ChannelControls controls;
    controls.trace = trace->isChecked();
    controls.acCoupling = ac->isChecked();
    controls.invert = invert->isChecked();
    controls.average = average->isChecked();
    controls.math = math->isChecked();
    controls.subtract = subtract->isChecked();
    controls.multiply = multiply->isChecked();
    return controls;
}

// Reads the buttons into a fixed ten-slot array in the order given. The index is not checked
// against the array size, so callers pass at most ten buttons, as both source encoders here do.
std::array<bool, 10> checkedStates(std::initializer_list<const QRadioButton *> buttons)
{
    // Value-initialization leaves every slot false, so with a shorter list the trailing slots read
    // as unchecked.
    std::array<bool, 10> checked{};
    int i = 0;
    for (const QRadioButton *button : buttons)
        checked[size_t(i++)] = button->isChecked();
    return checked;
}

} // namespace

// ---- composite encoders ----

int VeskInterface::scopeCH1ControlsValue()
{
    // The plain sender and the confirmed sender both take CH1's value from here, so they encode
    // the same controls the same way.
    return channelControls(channelControlsOf(ui->checkBoxCH1Trace, ui->checkBoxCH1ACDC, ui->checkBoxCH1Invert,
                                             ui->checkBoxCH1Average, ui->checkBoxCH1Math, ui->radioButtonCH1Sub,
                                             ui->radioButtonCH1Multiply));
}

int VeskInterface::scopeCH2ControlsValue()
{
    return channelControls(channelControlsOf(ui->checkBoxCH2Trace, ui->checkBoxCH2ACDC, ui->checkBoxCH2Invert,
                                             ui->checkBoxCH2Average, ui->checkBoxCH2Math, ui->radioButtonCH2Sub,
                                             ui->radioButtonCH2Multiply));
}

int VeskInterface::scopeCHDControlsValue()
{
    // The digital channel contributes only its trace and invert boxes to its control item.
    return logicControls(ui->checkBoxCHDTrace->isChecked(), ui->checkBoxCHDInvert->isChecked());
}

void VeskInterface::sendCH1Controls()
{
    // Each sender reads the widgets at the moment of the call, so what goes out is the window's
    // current state and not a cached value.
    instrumentCommands.sendMainConfiguration(CFG_CH1_CONTROL, scopeCH1ControlsValue());
}

void VeskInterface::sendCH2Controls()
{
    instrumentCommands.sendMainConfiguration(CFG_CH2_CONTROL, scopeCH2ControlsValue());
}

void VeskInterface::sendCHDControls()
{
    instrumentCommands.sendMainConfiguration(CFG_CHD_CONTROL, scopeCHDControlsValue());
}

void VeskInterface::sendCHDBitControls()
{
    // A box's position in this array is its bit index: entry 0 is D0 and entry 7 is D7.
    const QCheckBox *boxes[8] = {ui->checkBoxCHD0, ui->checkBoxCHD1, ui->checkBoxCHD2, ui->checkBoxCHD3,
                                 ui->checkBoxCHD4, ui->checkBoxCHD5, ui->checkBoxCHD6, ui->checkBoxCHD7};
    std::array<bool, 8> enabled{};
    for (int bit = 0; bit < 8; ++bit) {
        enabled[size_t(bit)] = boxes[bit]->isChecked();
        // chdBitEnabled is filled in the same pass that builds the sent array, so after this call
        // it equals what was last sent.
        chdBitEnabled[bit] = enabled[size_t(bit)];
    }
    instrumentCommands.sendMainConfiguration(CFG_CHD_BITS, logicBits(enabled));
}

void VeskInterface::sendTriggerControls()
{
    // Every trigger radio button's state is handed over, and triggerControls alone decides what
    // they combine into.
    TriggerButtons buttons;
    buttons.free = ui->radioButtonFree->isChecked();
    buttons.normal = ui->radioButtonNormal->isChecked();
    buttons.single = ui->radioButtonSingle->isChecked();
    buttons.automatic = ui->radioButtonAuto->isChecked();
    buttons.risingEdge = ui->radioButtonRisingEdge->isChecked();
    buttons.fallingEdge = ui->radioButtonFallingEdge->isChecked();
    buttons.positiveSlope = ui->radioButtonPositiveSlope->isChecked();
    buttons.negativeSlope = ui->radioButtonNegativeSlope->isChecked();
    buttons.window = ui->radioButtonWindow->isChecked();
    instrumentCommands.sendMainConfiguration(CFG_TRIGGER_CONTROL, triggerControls(buttons));
}

void VeskInterface::sendTriggerSource()
{
    // The trigger and gate sources use the same ten-slot layout, in the order fcR0 to fcR7, then
    // fcR10, then fcR11. They differ only in their buttons and in the second argument to
    // sourceCode.
    const auto checked = checkedStates({ui->fcR0, ui->fcR1, ui->fcR2, ui->fcR3, ui->fcR4, ui->fcR5, ui->fcR6,
                                        ui->fcR7, ui->fcR10, ui->fcR11});
    instrumentCommands.sendMainConfiguration(CFG_TRIGGER_SOURCE, sourceCode(checked, counterInputWhenNone));
}

void VeskInterface::sendGateSource()
{
    const auto checked = checkedStates({ui->fcR0_2, ui->fcR1_2, ui->fcR2_2, ui->fcR3_2, ui->fcR4_2, ui->fcR5_2,
                                        ui->fcR6_2, ui->fcR7_2, ui->fcR10_2, ui->fcR11_2});
    instrumentCommands.sendMainConfiguration(CFG_GATE_SOURCE, sourceCode(checked, gateSourceWhenNone));
}

void VeskInterface::sendMixedControls()
{
    // The value combines four checkboxes with the customWaveUploading member. A change to that
    // flag alone goes out only when this method is called again.
    instrumentCommands.sendMainConfiguration(
        CFG_MIXED_CONTROL, mixedControls(ui->rollMode->isChecked(), ui->elasticMode->isChecked(),
                                         ui->radioButtonSniffSingle->isChecked(), ui->checkBoxmeterondev->isChecked(),
                                         customWaveUploading));
}

void VeskInterface::sendMeterFrequencyControl()
{
    instrumentCommands.sendMainConfiguration(
        CFG_METER_FREQUENCY_CONTROL,
        meterFrequencyControl(ui->checkBoxFreqFastMode->isChecked(), ui->radioFrequencyGatePeriod->isChecked()));
}

void VeskInterface::sendSnifferOptionControl()
{
    SnifferOptions options;
    // The combos' current indexes are sent, not their texts, so reordering a combo's items changes
    // what is encoded.
    options.parityIndex = ui->comboBoxParity->currentIndex();
    options.stopBitsIndex = ui->comboBoxStopBits->currentIndex();
    options.synchro = ui->checkBoxSynchro->isChecked();
    options.parallelInvert = ui->checkBoxSniffParallelInputInvert->isChecked();
    options.ssInvertIndex = ui->comboBoxSniffSSINV->currentIndex();
    options.cpolIndex = ui->comboBoxCPOL->currentIndex();
    options.cphaIndex = ui->comboBoxCPHA->currentIndex();
    instrumentCommands.sendMainConfiguration(CFG_SNIFFER_OPTIONS, snifferOptions(options));
}

void VeskInterface::sendSnifferUSARTControl()
{
    instrumentCommands.sendMainConfiguration(
        CFG_SNIFFER_USART, snifferUsart(ui->comboBoxBaud->currentIndex(), ui->comboBoxUARTData->currentIndex()));
}

void VeskInterface::sendSweepTypeControls()
{
    SweepButtons buttons;
    buttons.falling = ui->radioButtonSweepFalling->isChecked();
    buttons.pingPong = ui->radioButtonSweepPingPong->isChecked();
    // The sweep's on/off state is read from the collapsible panel's own checked state, not from a
    // separate checkbox.
    buttons.enabled = ui->collapsiblePanelAWGSweep->isChecked();
    buttons.frequency = ui->radioButtonSweepFrequency->isChecked();
    buttons.amplitude = ui->radioButtonSweepAmplitude->isChecked();
    buttons.offset = ui->radioButtonSweepOffset->isChecked();
    buttons.dutyCycle = ui->radioButtonSweepDutyCycle->isChecked();
    instrumentCommands.sendMainConfiguration(CFG_SWEEP_CONTROL, sweepControls(buttons));
}

void VeskInterface::sendWaveType()
{
    // Each button's place in this array fixes which slot waveType sees it in.
    const std::array<bool, 8> checked = {
        ui->radioButtonConstant->isChecked(), ui->radioButtonCustom->isChecked(),
        ui->radioButtonExpo->isChecked(),     ui->radioButtonTriangle->isChecked(),
        ui->radioButtonSquare->isChecked(),   ui->radioButtonSine->isChecked(),
        ui->radioButtonPinkNoise->isChecked(), ui->radioButtonWhiteNoise->isChecked()};
    const WaveChoice wave = waveType(checked);
    // The folded panel shows the wave's name in place of the buttons.
    ui->collapsiblePanelAWGWaveform->setText(wave.name + QLatin1Char(' '));
    // The type goes out before any level, so a constant wave's level follows the item that selects
    // it.
    instrumentCommands.sendMainConfiguration(CFG_WAVE_TYPE, wave.code);
    // Only the constant wave carries a level, taken from the spin box each time the type is sent.
    if (wave.code == WAVE_CONSTANT)
        sendWaveConstantLevel(ui->spinBoxConstant->value());
}

// ---- confirmed encoders ----

InstrumentCommands::ConfirmResult VeskInterface::sendConfirmedControl(unsigned char index, int value)
{
    // sendConfirmed is given a callback that forwards a block count to showScopeBuffer. The ADC
    // buffer combo is updated only through that path.
    return instrumentCommands.sendConfirmed(index, value, [this](int blocks) { showScopeBuffer(blocks); });
}

void VeskInterface::showScopeBuffer(int blocks)
{
    // The buffer combo shows what the instrument now uses, before and after
    // its list is rebuilt, so the sampling label reads the new size.
    const QSignalBlocker blocker(ui->comboBoxADCBuffer);
    // The index is the block count minus one, capped by the list length. For example, blocks 4
    // with 8 items gives index 3, and blocks 10 with 8 items gives 7. Blocks 0 gives index -1,
    // which leaves the combo with no current item.
    ui->comboBoxADCBuffer->setCurrentIndex(std::min(blocks, ui->comboBoxADCBuffer->count()) - 1);
    // The block count is passed in index form, so it matches what the combo's own index would
    // hold.
    scopeADCBufferChanged(blocks - 1);
    // The cap is recomputed from the count after the call. If the list grew from 4 to 8 items with
    // blocks 6, the first set gave 3 and this one gives 5.
    ui->comboBoxADCBuffer->setCurrentIndex(std::min(blocks, ui->comboBoxADCBuffer->count()) - 1);
}

InstrumentCommands::ConfirmResult VeskInterface::sendDACControlsConfirmed()
{
    // The DAC item carries only the enable box, as 1 or 0.
    return sendConfirmedControl(CFG_DAC_CONTROL, ui->checkBoxAWBEnable->isChecked() ? 1 : 0);
}

InstrumentCommands::ConfirmResult VeskInterface::sendCH1ControlsConfirmed()
{
    return sendConfirmedControl(CFG_CH1_CONTROL, scopeCH1ControlsValue());
}

InstrumentCommands::ConfirmResult VeskInterface::sendCH2ControlsConfirmed()
{
    return sendConfirmedControl(CFG_CH2_CONTROL, scopeCH2ControlsValue());
}

InstrumentCommands::ConfirmResult VeskInterface::sendCHDControlsConfirmed()
{
    return sendConfirmedControl(CFG_CHD_CONTROL, scopeCHDControlsValue());
}

// ---- per-item setters ----

void VeskInterface::sendMainModeControls(int value)
{
    // These setters differ only in their item code and in whether the value passes through
    // lowByte. The trigger source, the trigger levels and the auto trigger are sent unchanged.
    instrumentCommands.sendMainConfiguration(CFG_MAIN_MODE, lowByte(value));
}

void VeskInterface::sendSamplingRate(int value)
{
    instrumentCommands.sendMainConfiguration(CFG_SAMPLING_RATE, lowByte(value));
}

// This overload sends a value it is given, here the scope's combo index from mainTabChanged. The
// overload without arguments encodes the counter's radio buttons instead.
void VeskInterface::sendTriggerSource(int value)
{
    instrumentCommands.sendMainConfiguration(CFG_TRIGGER_SOURCE, value);
}

void VeskInterface::sendChannel1GainControls(int value)
{
    instrumentCommands.sendMainConfiguration(CFG_CH1_GAIN, lowByte(value));
}

void VeskInterface::sendChannel2GainControls(int value)
{
    instrumentCommands.sendMainConfiguration(CFG_CH2_GAIN, lowByte(value));
}

void VeskInterface::sendTriggerHold(int value)
{
    instrumentCommands.sendMainConfiguration(CFG_TRIGGER_HOLD, lowByte(value));
}

void VeskInterface::sendTriggerPost(int position)
{
    // The encoded value depends on scopeSizeX as well as the position, so a change to scopeSizeX
    // alone is not resent by this method.
    instrumentCommands.sendMainConfiguration(CFG_TRIGGER_POST, triggerPost(scopeSizeX, position));
}

void VeskInterface::sendTriggerLevel(int value)
{
    instrumentCommands.sendMainConfiguration(CFG_TRIGGER_LEVEL, value);
}

void VeskInterface::sendTriggerWin1Level(int value)
{
    instrumentCommands.sendMainConfiguration(CFG_TRIGGER_WIN1_LEVEL, value);
}

void VeskInterface::sendTriggerWin2Level(int value)
{
    instrumentCommands.sendMainConfiguration(CFG_TRIGGER_WIN2_LEVEL, value);
}

void VeskInterface::sendAutoTrigger(int value)
{
    instrumentCommands.sendMainConfiguration(CFG_AUTO_TRIGGER, value);
}

void VeskInterface::sendDecodeProtocol(int value)
{
    instrumentCommands.sendMainConfiguration(CFG_DECODE_PROTOCOL, lowByte(value));
}

void VeskInterface::sendDACBufferBlocks(int value)
{
    instrumentCommands.sendMainConfiguration(CFG_DAC_BUFFER_BLOCKS, lowByte(value));
}

void VeskInterface::sendCHBufferBlocks(int value)
{
    instrumentCommands.sendMainConfiguration(CFG_CH_BUFFER_BLOCKS, lowByte(value));
}

void VeskInterface::sendSweepStart(int value)
{
    // Both sweep ends refresh the cursors before sending, so the plot follows the slider whatever
    // the send does.
    sweepCursorsUpdate();
    instrumentCommands.sendMainConfiguration(CFG_SWEEP_START, lowByte(value));
}

void VeskInterface::sendSweepEnd(int value)
{
    sweepCursorsUpdate();
    instrumentCommands.sendMainConfiguration(CFG_SWEEP_END, lowByte(value));
}

void VeskInterface::sendSweepSpeed(int value)
{
    instrumentCommands.sendMainConfiguration(CFG_SWEEP_SPEED, sweepSpeed(value));
}

void VeskInterface::sendWaveAmplitude(int value)
{
    instrumentCommands.sendMainConfiguration(CFG_WAVE_AMPLITUDE, waveAmplitude(value));
}

void VeskInterface::sendWaveDuty(int value)
{
    instrumentCommands.sendMainConfiguration(CFG_WAVE_DUTY, waveDuty(value));
}

void VeskInterface::sendWaveOffset(int value)
{
    instrumentCommands.sendMainConfiguration(CFG_WAVE_OFFSET, waveOffset(value));
}

void VeskInterface::sendWaveConstantLevel(int value)
{
    instrumentCommands.sendMainConfiguration(CFG_WAVE_CONSTANT_LEVEL, waveConstantLevel(value));
}

void VeskInterface::sendWaveFrequency(long long value)
{
    // The frequency is a long long and goes through its own send call, unlike the int items.
    instrumentCommands.sendMainConfigurationFrequency(CFG_WAVE_FREQUENCY, waveFrequency(value));
}

// ---- run control ----

void VeskInterface::sendScopeStart()
{
    // With no connection nothing is sent and the button's text is left as it was.
    if (!libUsbDevice.connected)
        return;
    libUsbDevice.controlWriteTransfer(REQ_RUN_CONTROL, RUN_SCOPE_START, 0);
    // The button names the next action: STOP after a start, START after a stop.
    ui->stopButton->setText(tr("STOP"));
}

void VeskInterface::sendScopeStop()
{
    if (!libUsbDevice.connected)
        return;
    libUsbDevice.controlWriteTransfer(REQ_RUN_CONTROL, RUN_SCOPE_STOP, 0);
    ui->stopButton->setText(tr("START"));
}

void VeskInterface::scopeStartForce()
{
    sendScopeStart();
}

int VeskInterface::sendScopeForce()
{
    // The force request returns whatever the force button's handler returns.
    return on_forceButton_clicked();
}

int VeskInterface::sendSnifferStart()
{
    // The sniffer and counter requests have no connected check and return the transfer's result to
    // the caller unchanged.
    return libUsbDevice.controlWriteTransfer(REQ_RUN_CONTROL, RUN_SNIFFER_START, 0);
}

int VeskInterface::sendSnifferStop()
{
    return libUsbDevice.controlWriteTransfer(REQ_RUN_CONTROL, RUN_SNIFFER_STOP, 0);
}

int VeskInterface::sendSnifferClear()
{
    return libUsbDevice.controlWriteTransfer(REQ_RUN_CONTROL, RUN_SNIFFER_CLEAR, 0);
}

int VeskInterface::sendCouterStart()
{
    return libUsbDevice.controlWriteTransfer(REQ_RUN_CONTROL, RUN_COUNTER_START, 0);
}

int VeskInterface::sendCouterStop()
{
    return libUsbDevice.controlWriteTransfer(REQ_RUN_CONTROL, RUN_COUNTER_STOP, 0);
}

// ---- main tab and buffer limits ----

void VeskInterface::mainTabChanged(int index)
{
    if (index == 1) {
        // Tab 1 hands over to meterTabChanged with the meter's own sub-tab and skips the
        // oscilloscope setup below.
        meterTabChanged(ui->mmTabWidget->currentIndex());
        return;
    }
    // Every other tab puts the instrument in oscilloscope mode, with the
    // trigger source the counter may have borrowed given back.
    meterTimer.stop();
    // The meter timer and the sniffer stop before the trigger source and channels are resent. The
    // mode item goes last, after the items it depends on.
    sniffStop();
    sendTriggerSource(ui->comboBoxTrigSource->currentIndex());
    sendCH1Controls();
    sendCH2Controls();
    // The member is set before the send, so the stored mode and the sent mode agree.
    mainMode = MODE_SCOPE;
    sendMainModeControls(mainMode);
    requestReplot();
}

int VeskInterface::bufferCheckMaxSize()
{
    unsigned char blocks = 0;
    // Only a reply of exactly the expected length changes the DAC list. A short or failed read
    // leaves that list as it is and does not affect the return value.
    if (libUsbDevice.controlReadTransfer(REQ_READ, &blocks, REPLY_MAX_DAC_BLOCKS_LENGTH, READ_MAX_DAC_BLOCKS, 0)
        == REPLY_MAX_DAC_BLOCKS_LENGTH)
        bufferComboBoxItemChange(ui->comboBoxDACBuffer, blocks);
    blocks = 0;
    const int received =
        libUsbDevice.controlReadTransfer(REQ_READ, &blocks, REPLY_MAX_ADC_BLOCKS_LENGTH, READ_MAX_ADC_BLOCKS, 0);
    if (received != REPLY_MAX_ADC_BLOCKS_LENGTH)
        return received;
    // The count arrives in one byte, so at most 255 before the cap below.
    bufferComboBoxItemChange(ui->comboBoxADCBuffer, blocks);
    return 0;
}

void VeskInterface::bufferComboBoxItemChange(QComboBox *box, int blocks)
{
    // A list longer than its sender sends would offer sizes that never go out.
    const int most = box == ui->comboBoxDACBuffer ? DAC_BLOCKS_MAX : CH_BLOCKS_MAX;
    const QStringList texts = bufferSizeTexts(std::min(blocks, most));
    // A list of the same length is kept with its selection, and no signals are blocked.
    if (box->count() == texts.size())
        return;
    // Blocked: a lowered index is the instrument's own limit, not a choice to send back.
    const QSignalBlocker blocker(box);
    // The index is read before clear(), which resets the current index to -1.
    const int index = box->currentIndex();
    box->clear();
    box->addItems(texts);
    // The earlier choice is kept where it still fits. With 4 new items, index 7 becomes 3 and
    // index 2 stays 2.
    box->setCurrentIndex(std::clamp(index, 0, int(texts.size()) - 1));
}
