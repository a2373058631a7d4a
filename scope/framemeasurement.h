#ifndef FRAMEMEASUREMENT_H
#define FRAMEMEASUREMENT_H

#include "tracebuilder.h"

// The per-channel measurements of a frame: from the device's records, or
// computed from the samples when the device does not measure.
namespace FrameMeasurement {

// Values of the six measurement displays of a channel, in volts and hertz;
// the frequency is not-a-number when no period was found.
struct Readings
{
    double vpp = 0;
    double max = 0;
    double min = 0;
    double rms = 0;
    double average = 0;
    double frequency = 0;
};

// Completes the working records of `traces` (built from the same frame).
// With `measuredOnDevice` both records are taken from the frame as they
// are; otherwise period, crossings, mean and RMS of each present channel
// are computed from its samples and only the settings fields come from the
// frame.
void measure(const unsigned char *frame, bool measuredOnDevice, TraceBuilder::Traces *traces);

// What a trace shown in place of the frame's is read under: the zero line
// (plot units: position plus half the plot's range) and the volt/div and
// time/div indexes.
struct ShownScale
{
    double zeroLine = 0;
    int gain = 0;
    int timeBase = 0;
};

// Measures the CH1 and CH2 traces of `traces` where a file (a loaded wave, a
// played record) put them in place of the frame's: each present channel's
// values are taken back to raw samples under its scale and measured in
// software, whatever the device measured. Its record gets the extremes,
// period, crossings, mean and RMS, with gain and time base from the scale
// (control and spare stay as `measure` left them), and the extremes of the
// plotted values are set for the automatic level cursors; the raw samples
// are kept in the traces for the spectrum and XY. The values measured are
// those the plot draws, one per key, and 65535 at most, the most the
// measurement counts.
void measureShown(const ShownScale &ch1, const ShownScale &ch2, TraceBuilder::Traces *traces);

Readings readings(const channela_t &record);

} // namespace FrameMeasurement

#endif // FRAMEMEASUREMENT_H
