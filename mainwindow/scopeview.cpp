// The plot: its value tables, scroll bars, resizing and range limits.
#include "veskinterface.h"
#include "ui_veskinterface.h"

#include "fftspectrum.h"
#include "readoutplacement.h"
#include "scopevalues.h"

void VeskInterface::setupValues()
{
    timeBaseTexts = ScopeValues::timeBaseTexts();
    gainTexts = ScopeValues::gainTexts();
    gainBoxTitles = ScopeValues::gainBoxTitles();
    triggerIconsGreen = ScopeValues::triggerIconsGreen();
    triggerIconsRed = ScopeValues::triggerIconsRed();
}

void VeskInterface::setHorizontalScrollBar(int lower, int upper)
{
    ui->horizontalScrollBar->setPageStep(upper - lower);
    ui->horizontalScrollBar->setMaximum(lower + plotXRange - upper);
    ui->horizontalScrollBar->setValue(lower);
}

void VeskInterface::setVerticalScrollBar(int lower, int upper)
{
    ui->verticalScrollBar->setPageStep(upper - lower);
    ui->verticalScrollBar->setMaximum(lower + plotYRange - upper);
    ui->verticalScrollBar->setValue(plotYRange - upper);
}

void VeskInterface::on_sizeChanged()
{
    // Read-outs keep their distance to the plot's right and bottom edges. The
    // time read-outs stand below the band the time cursors' handles slide in,
    // which a narrow plot would otherwise put over their digits.
    const ReadoutPlacement::Places places = ReadoutPlacement::places(
        QFontMetrics(hCursorALabel->font(), ui->plotterWidget), ui->plotterWidget->width() - 1,
        ui->plotterWidget->height() - 1);
    vCursorDeltaLabel->position->setCoords(places.timeDelta);
    vCursorFrequencyLabel->position->setCoords(places.timeFrequency);
    hCursorDeltaLabel->position->setCoords(places.voltDelta);
    hCursorBLabel->position->setCoords(places.voltB);
    hCursorALabel->position->setCoords(places.voltA);
    // Handles and markers stand at pixels: a new size moves the coordinates
    // they show. The plot was drawn before they moved, and a stopped scope
    // draws nothing more: the overlay is drawn again here.
    zeroHeadRefresh();
    hCursorPlaceHandles(hCursorChannel);
    logicLabelsRefresh();
    vCursorRefresh();
    triggerMarkersRefresh();
    replotPacer.request();
}

void VeskInterface::scopeViewSpectrum()
{
    // The spectrum stands on value 0 at the first keys, below the traces'
    // starting view: switched on, it is shown, the view's spans kept.
    QCustomPlot *plot = ui->plotterWidget;
    const PlotView before{plot->xAxis->range(), plot->yAxis->range()};
    if (before.x.lower >= Spectrum::transformSize)
        plot->xAxis->setRange(0, before.x.size());
    if (before.y.lower > 0)
        plot->yAxis->setRange(0, before.y.size());
    // Kept after the moves above: a move of the view from here on forgets it.
    viewBeforeSpectrum.reset();
    if (plot->xAxis->range() != before.x || plot->yAxis->range() != before.y)
        viewBeforeSpectrum = before;
}

void VeskInterface::scopeViewSpectrumEnd()
{
    if (!viewBeforeSpectrum)
        return;
    // Copied: the first move below forgets it.
    const PlotView view = *viewBeforeSpectrum;
    ui->plotterWidget->xAxis->setRange(view.x);
    ui->plotterWidget->yAxis->setRange(view.y);
}

namespace {

// Keeps [lower, upper] inside [0, extent] and at least minSpan wide, moving
// the axis only where it was out of bounds.
QCPRange clampedRange(QCPAxis *axis, QCPRange range, int extent, int minSpan)
{
    if (range.lower < 0) {
        axis->setRangeLower(0);
        range.lower = 0;
    }
    if (range.lower > extent - minSpan) {
        axis->setRangeLower(extent - minSpan);
        range.lower = extent - minSpan;
    }
    if (range.upper > extent) {
        axis->setRangeUpper(extent);
        range.upper = extent;
    }
    if (range.upper < range.lower + minSpan) {
        axis->setRangeUpper(range.lower + minSpan);
        range.upper = range.lower + minSpan;
    }
    return QCPRange(int(range.lower), int(range.upper));
}

} // namespace

void VeskInterface::xAxisChanged(const QCPRange &range)
{
    QCustomPlot *plot = ui->plotterWidget;
    const QCPRange clamped = clampedRange(plot->xAxis, range, plotXRange, plotXMinSpan);
    hCursorPlaceHandles(hCursorChannel);
    if (ui->checkBoxCHDTrace->isChecked())
        logicLabelsRefresh();
    vCursorRefresh();
    triggerMarkersRefresh();
    setHorizontalScrollBar(int(clamped.lower), int(clamped.upper));
}

void VeskInterface::yAxisChanged(const QCPRange &range)
{
    const QCPRange clamped = clampedRange(ui->plotterWidget->yAxis, range, plotYRange, plotYMinSpan);
    if (ui->checkBoxCHDTrace->isChecked())
        logicLabelsRefresh();
    zeroHeadRefresh();
    // The voltage cursors' handles stand at pixels too: a stopped scope
    // would leave them at the levels of the old range.
    hCursorPlaceHandles(hCursorChannel);
    triggerMarkersRefresh();
    setVerticalScrollBar(int(clamped.lower), int(clamped.upper));
}

void VeskInterface::horizontalScrollBarChanged(int value)
{
    QCPAxis *axis = ui->plotterWidget->xAxis;
    if (int(axis->range().lower) == value)
        return;
    // The range change sets the bar back to this value, which ends the exchange.
    axis->setRange(value, value + axis->range().size());
    ui->plotterWidget->replot();
}

void VeskInterface::verticalScrollBarChanged(int value)
{
    // The bar runs top-down, the axis bottom-up.
    const int lower = ui->verticalScrollBar->maximum() - value;
    QCPAxis *axis = ui->plotterWidget->yAxis;
    if (int(axis->range().lower) == lower)
        return;
    axis->setRange(lower, lower + axis->range().size());
    ui->plotterWidget->replot();
}
