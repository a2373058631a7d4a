// The measuring cursors of the oscilloscope plot with their read-outs, the
// channels' zero markers and the tracers that put the horizontal cursors on
// a trace.
#include "veskinterface.h"
#include "ui_veskinterface.h"

#include "cursorreadouts.h"
#include "sharppicture.h"

namespace {

// Pixel offsets: the left edge of the horizontal-cursor handles, the top of the vertical-cursor
// handles, and the left edge of the channels' zero markers.
constexpr int hCursorHandleX = 14;
constexpr int vCursorHandleY = 12;
constexpr int zeroHeadX = 2;

// These values match the indices of comboBoxScopeCursorsHorizontalType and are compared against
// its currentIndex().
enum HorizontalCursorType { Track = 0, Automatic = 1, Manual = 2 };

// A handle is placed by the tip its line hangs from, so the line runs
// through the coordinate: the middle of the right edge of a sideways handle,
// of the bottom edge of an upright one.
void placeSideways(QCPItemPixmap *handle, double left, double y)
{
    // For example, a handle 10 pixels high placed at y 100 gets its top at 95, so its tip sits on
    // the line.
    handle->topLeft->setPixelPosition(QPointF(left, y - SharpPicture::size(handle->pixmap()).height() / 2));
}

void placeUpright(QCPItemPixmap *handle, double x, double top)
{
    // For example, a handle 8 pixels wide placed at x 40 gets its left edge at 36.
    handle->topLeft->setPixelPosition(QPointF(x - SharpPicture::size(handle->pixmap()).width() / 2, top));
}

} // namespace

// ---- slots ----

void VeskInterface::on_checkBoxCursorVertical_clicked()
{
    cursorsVerticalChanged(ui->checkBoxCursorVertical->isChecked());
}

void VeskInterface::on_checkBoxScopeCursorsHorizontal_clicked()
{
    cursorsHorizontalChanged(ui->checkBoxScopeCursorsHorizontal->isChecked());
}

void VeskInterface::on_comboBoxScopeCursorsChannel_currentIndexChanged(int index)
{
    cursorsSetChannelActive(index);
}

void VeskInterface::on_comboBoxScopeCursorsHorizontalType_currentIndexChanged(int index)
{
    cursorsHorizontalTypeSet(index);
}

// ---- vertical (time) cursors ----

void VeskInterface::vCursorSetVisible(bool visible)
{
    // The flag also gates handle placement and the label text, so hidden cursors are neither
    // clamped nor relabelled.
    vCursorVisible = visible;
    for (QCPAbstractItem *item : std::initializer_list<QCPAbstractItem *>{
             vCursorAHandle, vCursorBHandle, vCursorALine, vCursorBLine, vCursorDeltaLabel, vCursorFrequencyLabel})
        item->setVisible(visible);
}

void VeskInterface::vCursorRefreshA()
{
    vCursorPlaceHandle(vCursorAHandle, vCursorAPosition);
}

void VeskInterface::vCursorRefreshB()
{
    vCursorPlaceHandle(vCursorBHandle, vCursorBPosition);
}

// The position is clamped into the range and written back, so the stored value the labels read
// never lies outside it.
void VeskInterface::vCursorPlaceHandle(QCPItemPixmap *handle, int &position)
{
    if (!vCursorVisible)
        return;
    position = qBound(vCursorRangeMin, position, vCursorRangeMax);
    placeUpright(handle, ui->plotterWidget->xAxis->coordToPixel(position), vCursorHandleY);
}

// Handles come first because placing them clamps the positions, and the label must be computed
// from the clamped values. The CH1 vertical zero marker moves only in XY mode.
void VeskInterface::vCursorRefresh()
{
    vCursorRefreshA();
    vCursorRefreshB();
    ch1vZeroRefresh();
    vCursorRefreshLabel();
}

void VeskInterface::vCursorRefreshLabel()
{
    if (!vCursorVisible)
        return;
    const CursorReadouts::TimeTexts texts =
        CursorReadouts::timeTexts(vCursorAPosition, vCursorBPosition, cursorTimeBaseIndex);
    vCursorDeltaLabel->setText(texts.delta);
    vCursorFrequencyLabel->setText(texts.frequency);
}

void VeskInterface::cursorsVerticalChanged(bool on)
{
    // XY mode has no time axis to measure on.
    vCursorSetVisible(on && !ui->xyMode->isChecked());
    vCursorRefresh();
    requestReplot();
}

void VeskInterface::vCursorSetLabelColor(const QColor &color)
{
    vCursorLabelColor = color;
    vCursorDeltaLabel->setColor(color);
    vCursorFrequencyLabel->setColor(color);
}

// ---- horizontal (voltage) cursors ----

void VeskInterface::hCursorSetVisible(bool visible)
{
    // Visibility also depends on the active channel's enabled flag, so both pass through
    // hCursorRefreshVisible.
    hCursorVisible = visible;
    hCursorRefreshVisible();
}

void VeskInterface::hCursorSetChannelEnabled(int channel, bool enabled)
{
    hCursorChannels[channel].enabled = enabled;
    hCursorRefreshVisible();
}

// The cursors show only while the global flag and the current channel's flag are both set.
void VeskInterface::hCursorRefreshVisible()
{
    const bool visible = hCursorChannels[hCursorChannel].enabled && hCursorVisible;
    for (QCPAbstractItem *item : std::initializer_list<QCPAbstractItem *>{
             hCursorAHandle, hCursorBHandle, hCursorALine, hCursorBLine, hCursorALabel, hCursorBLabel,
             hCursorDeltaLabel})
        item->setVisible(visible);
}

// Channel 1 means CH2; any other value uses CH1's position as the zero line, in plot coordinates.
int VeskInterface::hCursorZeroLine(int channel) const
{
    return channel == 1 ? ch2Position : ch1Position;
}

// Returns a reference so callers store into it. Levels are kept relative to the channel's zero
// line, so moving a trace moves its cursors with it.
int &VeskInterface::hCursorLevel(int channel, bool cursorA)
{
    if (channel == 1)
        return cursorA ? hCursorCh2AValue : hCursorCh2BValue;
    return cursorA ? hCursorCh1AValue : hCursorCh1BValue;
}

void VeskInterface::hCursorRefreshA()
{
    hCursorPlaceDragged(hCursorAHandle, hCursorAPosition, true);
}

void VeskInterface::hCursorRefreshB()
{
    hCursorPlaceDragged(hCursorBHandle, hCursorBPosition, false);
}

// The dragged coordinate is absolute: it is clamped, then stored relative to the zero. For
// example, with zero 50 and coordinate 80, the level stored is 30.
void VeskInterface::hCursorPlaceDragged(QCPItemPixmap *handle, int &coordinate, bool cursorA)
{
    const int zero = hCursorZeroLine(hCursorChannel);
    coordinate = CursorReadouts::clampHorizontal(coordinate, zero, plotYRange);
    hCursorLevel(hCursorChannel, cursorA) = coordinate - zero;
    placeSideways(handle, hCursorHandleX, ui->plotterWidget->yAxis->coordToPixel(coordinate));
}

// Places both handles from the stored levels, for use when the zero line moves rather than the
// handle.
void VeskInterface::hCursorPlaceHandles(int channel)
{
    const int zero = hCursorZeroLine(channel);
    QCPAxis *yAxis = ui->plotterWidget->yAxis;
    placeSideways(hCursorAHandle, hCursorHandleX, yAxis->coordToPixel(zero + hCursorLevel(channel, true)));
    placeSideways(hCursorBHandle, hCursorHandleX, yAxis->coordToPixel(zero + hCursorLevel(channel, false)));
}

// The readout uses the gain of the channel the cursors measure, CH2's when that channel is 1.
void VeskInterface::hCursorRefreshLabel(bool on, int ch1Gain, int ch2Gain)
{
    if (!on)
        return;
    const int channel = hCursorChannel;
    const CursorReadouts::VoltTexts texts = CursorReadouts::voltTexts(
        hCursorLevel(channel, true), hCursorLevel(channel, false), channel == 1 ? ch2Gain : ch1Gain);
    hCursorALabel->setText(texts.a);
    hCursorBLabel->setText(texts.b);
    hCursorDeltaLabel->setText(texts.delta);
}

// a1 and b1 belong to CH1, a2 and b2 to CH2. Manual mode returns without changing the levels, and
// nothing moves while the cursors are off or their channel is disabled.
void VeskInterface::hCursorcSetPositionAuto(bool on, double a1, double b1, double a2, double b2)
{
    const int channel = hCursorChannel;
    if (!on || !hCursorChannels[channel].enabled)
        return;
    const int zero = hCursorZeroLine(channel);
    switch (ui->comboBoxScopeCursorsHorizontalType->currentIndex()) {
    case Automatic:
        // A on the trace's highest point, B on its lowest.
        hCursorLevel(channel, true) = CursorReadouts::traceLevel(channel == 1 ? a2 : a1, zero, plotYRange);
        hCursorLevel(channel, false) = CursorReadouts::traceLevel(channel == 1 ? b2 : b1, zero, plotYRange);
        break;
    case Track: {
        QCPGraph *graph = channel == 1 ? ch2Graph : ch1Graph;
        // Two tracers per channel: indices 0 and 1 are CH1's, 2 and 3 are CH2's.
        QCPItemTracer *tracerA = cursorTracers[2 * channel];
        QCPItemTracer *tracerB = cursorTracers[2 * channel + 1];
        // Where the time cursors cross the trace.
        for (QCPItemTracer *tracer : {tracerA, tracerB}) {
            tracer->setGraph(graph);
            // The key is the time cursor's x position. updatePosition makes position read the
            // graph's value there before it is used below.
            tracer->setGraphKey(tracer == tracerA ? vCursorAPosition : vCursorBPosition);
            tracer->updatePosition();
        }
        hCursorLevel(channel, true) = CursorReadouts::traceLevel(tracerA->position->value(), zero, plotYRange);
        hCursorLevel(channel, false) = CursorReadouts::traceLevel(tracerB->position->value(), zero, plotYRange);
        break;
    }
    default:
        return;
    }
    hCursorPlaceHandles(channel);
}

void VeskInterface::hCursorSetTracerVisible(bool visible)
{
    const int channel = ui->comboBoxScopeCursorsChannel->currentIndex();
    // Only the pair belonging to the combo's channel is shown (i / 2 gives the channel), and only
    // when visible is requested.
    for (int i = 0; i < 4; ++i)
        cursorTracers[i]->setVisible(visible && i / 2 == channel);
}

void VeskInterface::hCursorSetLabelColor(const QColor &color)
{
    hCursorLabelColor = color;
    for (QCPItemText *label : {hCursorALabel, hCursorBLabel, hCursorDeltaLabel})
        label->setColor(color);
}

void VeskInterface::cursorsHorizontalChanged(bool on)
{
    // In XY mode CH1 lies on the x axis, where a level means nothing.
    const bool xyOnCh1 = ui->xyMode->isChecked() && ui->comboBoxScopeCursorsChannel->currentIndex() == 0;
    hCursorVisible = on && !xyOnCh1;
    hCursorRefreshVisible();
    requestReplot();
}

void VeskInterface::cursorsHorizontalTypeSet(int type)
{
    // setChecked emits no clicked signal, so the slot's work is called directly to show the time
    // cursors.
    if (type == Track) {
        // Tracking needs the time cursors it tracks at.
        if (!ui->checkBoxCursorVertical->isChecked()) {
            ui->checkBoxCursorVertical->setChecked(true);
            cursorsVerticalChanged(true);
        }
        hCursorSetTracerVisible(true);
    } else {
        hCursorSetTracerVisible(false);
    }
    requestReplot();
}

void VeskInterface::cursorsSetChannelActive(int channel)
{
    // Re-applies the XY rule for the newly chosen channel, which it reads from the combo.
    cursorsHorizontalChanged(ui->checkBoxScopeCursorsHorizontal->isChecked());
    // For a channel other than 0 or 1, the channel stays as it was and the labels get a default,
    // invalid QColor.
    QColor color;
    if (channel == 0 || channel == 1) {
        hCursorChannel = channel;
        hCursorPlaceHandles(channel);
        color = (channel == 0 ? ch1Pen : ch2Pen).color();
    }
    hCursorRefreshVisible();
    vCursorSetLabelColor(color);
    hCursorSetLabelColor(color);
    hCursorSetTracerVisible(ui->comboBoxScopeCursorsHorizontalType->currentIndex() == Track);
    requestReplot();
}

// ---- zero markers ----

void VeskInterface::zeroHeadRefresh()
{
    QCPAxis *yAxis = ui->plotterWidget->yAxis;
    // Each marker's tip sits on its channel's position, so the marker follows the position
    // sliders.
    placeSideways(ch1ZeroHead, zeroHeadX, yAxis->coordToPixel(ch1Position));
    placeSideways(ch2ZeroHead, zeroHeadX, yAxis->coordToPixel(ch2Position));
    placeSideways(chdZeroHead, zeroHeadX, yAxis->coordToPixel(chdPosition));
}

void VeskInterface::ch1vZeroRefresh()
{
    // Only in XY mode, where CH1 lies on the x axis: the upright marker hangs from 1 pixel below
    // the top at CH1's zero key.
    if (ui->xyMode->isChecked())
        placeUpright(ch1ZeroVerticalHead, ui->plotterWidget->xAxis->coordToPixel(xyZeroKey()), 1);
}

// In XY mode CH1's zero is shown by the upright marker and its line, otherwise by the sideways
// one, and never both at once.
void VeskInterface::showCH1ZeroVerticalIndicator(bool on)
{
    const bool xy = ui->xyMode->isChecked();
    ch1ZeroHead->setVisible(on && !xy);
    ch1ZeroIndicatorLines[0]->setVisible(on && !xy);
    ch1ZeroVerticalHead->setVisible(on && xy);
    ch1ZeroIndicatorLines[1]->setVisible(on && xy);
}

void VeskInterface::showCH2ZeroVerticalIndicator(bool on)
{
    ch2ZeroHead->setVisible(on);
    ch2ZeroIndicatorLine->setVisible(on);
}

void VeskInterface::showCHDZeroVerticalIndicator(bool on)
{
    chdZeroHead->setVisible(on);
    chdZeroIndicatorLine->setVisible(on);
}
