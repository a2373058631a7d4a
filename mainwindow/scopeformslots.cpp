/*
 * Connects the scope's widgets to the work they start. Scroll bars, the sampling slider and the
 * mode buttons go to their handlers. The spectrum, window, reference and capture controls change
 * only what is drawn, so they end in requestReplot, which wakes a tick that stopped itself. The
 * setting handlers send the new configuration to the device and refresh the labels and cursors
 * that depend on it.
 */
#include "veskinterface.h"
#include "ui_veskinterface.h"

#include "configencoding.h"
#include "protocol.h"
#include "scopevalues.h"

#include <algorithm>

void VeskInterface::on_horizontalScrollBar_valueChanged(int value)
{
    horizontalScrollBarChanged(value);
}

void VeskInterface::on_verticalScrollBar_valueChanged(int value)
{
    verticalScrollBarChanged(value);
}

void VeskInterface::on_samplingSlider_valueChanged(int value)
{
    scopeSamplingSliderChanged(value);
}

void VeskInterface::on_xyMode_clicked()
{
    // Cursors, dots and the trigger marker depend on XY mode.
    cursorsVerticalChanged(ui->checkBoxCursorVertical->isChecked());
    cursorsHorizontalChanged(ui->checkBoxScopeCursorsHorizontal->isChecked());
    setupScatterStyles(ui->checkBoxVectors->isChecked());
    displayControlsSet();
    scopeSetTriggerType();
}

void VeskInterface::on_rollMode_clicked()
{
    scopeRollModeChanged();
}

void VeskInterface::on_elasticMode_clicked()
{
    // Elastic mode has no handler of its own; it runs the on-device meter checkbox's handler.
    on_checkBoxmeterondev_clicked();
}

// The spectrum and reference controls redraw the frame shown at once: a
// stopped scope brings no next frame to show them.
void VeskInterface::setupRedrawControls()
{
    // These change nothing but what the next redraw shows.
    for (QAbstractButton *box : {ui->checkBoxFFTCH1, ui->checkBoxFFTCH2, ui->refCH1, ui->refCH2, ui->refLogic})
        connect(box, &QAbstractButton::clicked, this, &VeskInterface::requestReplot);
    // valueChanged also fires when code moves a slider, as when a capture resets the capture
    // sliders to 0, so those moves redraw too.
    for (QAbstractSlider *slider :
         {ui->decaySlider, ui->ch1CaptureSlider, ui->ch2CaptureSlider, ui->chdCaptureSlider})
        connect(slider, &QAbstractSlider::valueChanged, this, &VeskInterface::requestReplot);
}

void VeskInterface::on_checkBoxFFTTrace_clicked()
{
    // Enables the plot options only while the spectrum is not complex (IQ).
    fftControlsPlotSet();
    if (ui->checkBoxFFTTrace->isChecked())
        scopeViewSpectrum();
    else
        scopeViewSpectrumEnd();
    requestReplot();
}

void VeskInterface::on_checkBoxIQFFT_clicked()
{
    fftControlsPlotSet();
    requestReplot();
}

void VeskInterface::on_checkBoxLogY_clicked()
{
    fftControlsPlotSet();
    requestReplot();
}

void VeskInterface::on_radioButtonRect_clicked()
{
    // fftWindowFunctionSet reads every radio button, so each window handler gets the same result;
    // with none checked the window is Hann.
    fftWindowFunctionSet();
    fftControlsPlotSet();
    requestReplot();
}

void VeskInterface::on_radioButtonHamming_clicked()
{
    fftWindowFunctionSet();
    fftControlsPlotSet();
    requestReplot();
}

void VeskInterface::on_radioButtonHann_clicked()
{
    fftWindowFunctionSet();
    fftControlsPlotSet();
    requestReplot();
}

void VeskInterface::on_radioButtonBlackman_clicked()
{
    fftWindowFunctionSet();
    fftControlsPlotSet();
    requestReplot();
}

void VeskInterface::on_captureButton_clicked()
{
    // Taken from the frame shown, by the redraw.
    captureRequest = true;
    // scopeProcessFrame takes the capture and clears the flag; waking the tick lets a capture
    // happen even with no device connected.
    requestReplot();
}

// ---- setting handlers ----

void VeskInterface::scopeSamplingSliderChanged(int value)
{
    // Slow time bases draw as a rolling trace; elastic traces need a full frame.
    const bool slow = value > 10;
    // Slow means above 10: at 11 roll mode can be switched on, at 10 it cannot.
    ui->rollMode->setEnabled(slow);
    slowSamplingRate = slow;
    // Elastic mode is disabled only while the time base is slow and roll mode is checked.
    ui->elasticMode->setEnabled(!slow || !ui->rollMode->isChecked());
    // Without a connection only the controls change; nothing is sent.
    if (!libUsbDevice.connected)
        return;
    triggerRefreshPos();
    scopeRefreshSamplingRateLabel();
    sendSamplingRate(value);
}

void VeskInterface::scopeADCBufferChanged(int index)
{
    // Until a frame of the new length arrives, scopeAcceptRead rejects reads for their length,
    // since the expected length takes this index.
    sendCHBufferBlocks(ConfigEncoding::bufferBlocks(index, CH_BLOCKS_MAX));
    bufferCheckMaxSize();
    scopeRefreshSamplingRateLabel();
    hCursorRefreshVisible();
    sendCH1Controls();
    sendCH2Controls();
    vCursorRefreshLabel();
    vCursorRefresh();
    requestReplot();
}

void VeskInterface::scopeRefreshSamplingRateLabel()
{
    ui->labelSamplingRate->setText(
        ScopeValues::samplingRateText(ui->samplingSlider->value(), ui->comboBoxADCBuffer->currentIndex()));
}

void VeskInterface::scopeRollModeChanged()
{
    sendMixedControls();
    // Unlike the sampling handler, this ignores the time base.
    ui->elasticMode->setEnabled(!ui->rollMode->isChecked());
    requestReplot();
}
