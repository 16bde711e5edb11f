/*
 * Draws a 1600 x 1000 PNG comparing an input and an output render. It shows two waveform panels on
 * one shared amplitude scale, a gain panel below them, a time axis and a caption. writeWavePlot
 * computes the column envelopes and gains and chooses the shared range and time ticks. It then
 * calls drawWaveform twice and drawGain once. Each of these draws its panel's background, time
 * grid, level marks, data and label plate in that order, so later layers sit on earlier ones.
 * Every plot spans kPlotWidth pixel columns starting at kLeft, with one data column per pixel.
 */
#include "tools/waveplot/WavePlot.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "tools/waveplot/AxisTicks.h"

namespace qel::waveplot {
namespace {

struct Colour {
    double red, green, blue;
};

// A dark studio theme: the panels' near-black, the lamps' amber for the
// output, a cool grey-blue for the untouched input, red for the gain.
constexpr Colour kBackground{0.086, 0.090, 0.100};
constexpr Colour kPanel{0.118, 0.122, 0.135};
constexpr Colour kGrid{0.200, 0.208, 0.225};
constexpr Colour kZeroLine{0.380, 0.390, 0.410};
constexpr Colour kText{0.860, 0.850, 0.820};
constexpr Colour kDimText{0.560, 0.560, 0.570};
constexpr Colour kInput{0.450, 0.600, 0.760};
constexpr Colour kOutput{0.960, 0.650, 0.180};
constexpr Colour kGain{0.900, 0.300, 0.250};

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr double kLeft = 110.0;
constexpr double kRight = kWidth - 40.0;
// This is 1450 pixels, which writeWavePlot also uses as the number of data columns.
constexpr double kPlotWidth = kRight - kLeft;

struct Panel {
    double top;
    double height;
    double bottom() const { return top + height; }
};
constexpr Panel kInputPanel{96.0, 290.0};
constexpr Panel kOutputPanel{414.0, 290.0};
constexpr Panel kGainPanel{732.0, 150.0};

const char* const kFont = "DejaVu Sans";

// The middle of a pixel column of the plots.
double columnX(size_t column)
{
    // The 0.5 puts a point at a pixel's centre, so column 0 lies at x 110.5.
    return kLeft + static_cast<double>(column) + 0.5;
}

void setColour(cairo_t* cr, Colour colour, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, alpha);
}

enum class Align { left, centre, right };

// Text whose baseline sits at y, aligned on x; vertical middles for the
// axis labels come from centreOnY.
void drawText(cairo_t* cr, const std::string& text, double x, double y, double size, Colour colour, Align align,
              bool bold = false, bool centreOnY = false)
{
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // Subtracting x_bearing puts the first ink at x rather than the pen origin. Centre and right
    // alignment use the ink width the same way.
    double left = x - extents.x_bearing;
    if (align == Align::centre)
        left = x - extents.width / 2.0 - extents.x_bearing;
    else if (align == Align::right)
        left = x - extents.width - extents.x_bearing;
    // y_bearing is the negative offset from baseline to ink top, so this baseline puts the ink's
    // middle at y. A y_bearing of -9 and a height of 9 give a baseline of y + 4.5.
    const double baseline = centreOnY ? y - extents.y_bearing - extents.height / 2.0 : y;
    setColour(cr, colour);
    cairo_move_to(cr, left, baseline);
    cairo_show_text(cr, text.c_str());
}

// Numbers with a real minus sign, as printed scales have.
std::string numberText(double value, int decimals)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.*f", decimals, std::fabs(value));
    // The sign is shown only when a digit other than 0 is printed, so -0.0004 at 0 decimals reads
    // 0 rather than a minus zero.
    const bool negative = value < 0.0 && std::string(buffer).find_first_not_of("0.") != std::string::npos;
    return (negative ? "\u2212" : "") + std::string(buffer);
}

int decimalsFor(double step)
{
    // This gives enough decimals for one digit of the step: 0.5 gives 1 and 0.02 gives 2. The
    // tolerance keeps 0.1 at 1 when log10 comes out a hair above 1.
    return step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

void drawPanelBackground(cairo_t* cr, const Panel& panel)
{
    setColour(cr, kPanel);
    cairo_rectangle(cr, kLeft, panel.top, kPlotWidth, panel.height);
    cairo_fill(cr);
    // A thin darker rim: the recessed look of the meter windows.
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.6);
    // The rim is inset by half a pixel so the 1-pixel line covers whole pixels instead of blurring
    // across two.
    cairo_rectangle(cr, kLeft + 0.5, panel.top + 0.5, kPlotWidth - 1.0, panel.height - 1.0);
    cairo_stroke(cr);
}

void drawVerticalLabel(cairo_t* cr, const std::string& text, double x, double centreY)
{
    cairo_save(cr);
    cairo_translate(cr, x, centreY);
    // The quarter turn anticlockwise makes the text read bottom to top, with its middle at
    // centreY.
    cairo_rotate(cr, -M_PI / 2.0);
    drawText(cr, text, 0.0, 0.0, 14.0, kDimText, Align::centre);
    cairo_restore(cr);
}

void drawTimeGrid(cairo_t* cr, const Panel& panel, const std::vector<double>& ticks, double seconds)
{
    setColour(cr, kGrid);
    cairo_set_line_width(cr, 1.0);
    for (double tick : ticks) {
        // Rounding and then adding 0.5 puts each 1-pixel line on a single pixel column.
        const double x = std::round(kLeft + tick / seconds * kPlotWidth) + 0.5;
        cairo_move_to(cr, x, panel.top + 1.0);
        cairo_line_to(cr, x, panel.bottom() - 1.0);
    }
    // All grid lines are stroked together as one path.
    cairo_stroke(cr);
}

// The waveform: the sample range of each column as a filled band, the RMS
// level inside it as a brighter core, on a linear scale marked in dBFS.
void drawWaveform(cairo_t* cr, const Panel& panel, const std::vector<ColumnEnvelope>& envelopes, double range,
                  Colour colour, const std::string& label, const std::vector<double>& timeTicks, double seconds)
{
    drawPanelBackground(cr, panel);
    drawTimeGrid(cr, panel, timeTicks, seconds);
    const double centre = panel.top + panel.height / 2.0;
    // Full range ends 6 pixels short of each edge, so a 290-pixel panel gives 139 pixels per unit
    // of range.
    const double scale = (panel.height / 2.0 - 6.0) / range;

    // Level marks at 0, -6, -12 and -18 dBFS above and below the centre;
    // lower marks would crowd the centre line's label.
    cairo_set_line_width(cr, 1.0);
    for (double db : {0.0, -6.0, -12.0, -18.0}) {
        // This converts dB to amplitude: -6 dB is 0.501, so at range 1 its marks sit about 70
        // pixels from the centre.
        const double amplitude = std::pow(10.0, db / 20.0);
        for (double sign : {1.0, -1.0}) {
            const double y = std::round(centre - sign * amplitude * scale) + 0.5;
            setColour(cr, kGrid);
            cairo_move_to(cr, kLeft + 1.0, y);
            cairo_line_to(cr, kRight - 1.0, y);
            cairo_stroke(cr);
            drawText(cr, numberText(db, 0), kLeft - 10.0, y, 12.0, kDimText, Align::right, false, true);
        }
    }
    setColour(cr, kZeroLine);
    cairo_move_to(cr, kLeft + 1.0, std::round(centre) + 0.5);
    cairo_line_to(cr, kRight - 1.0, std::round(centre) + 0.5);
    cairo_stroke(cr);
    drawText(cr, "\u2212\u221e", kLeft - 10.0, std::round(centre) + 0.5, 12.0, kDimText, Align::right, false, true);

    const size_t columns = envelopes.size();
    // Samples beyond range, which is capped at 16, are drawn at the panel's edge.
    auto clampY = [&](double y) { return std::clamp(y, panel.top + 1.0, panel.bottom() - 1.0); };
    // The path traces upper values left to right and lower values right to left, giving one closed
    // polygon. Its first line_to on a fresh path acts as move_to.
    auto bandPath = [&](auto upper, auto lower) {
        for (size_t column = 0; column < columns; ++column)
            cairo_line_to(cr, columnX(column), clampY(centre - upper(envelopes[column]) * scale));
        for (size_t column = columns; column-- > 0;)
            cairo_line_to(cr, columnX(column), clampY(centre - lower(envelopes[column]) * scale));
        cairo_close_path(cr);
    };
    cairo_new_path(cr);
    // Clamping the extremes to 0 keeps the band touching the centre line even when a column lies
    // wholly on one side. Adding 0.0 makes both lambdas return double.
    bandPath([](const ColumnEnvelope& e) { return std::max(e.maximum, 0.0f) + 0.0; },
             [](const ColumnEnvelope& e) { return std::min(e.minimum, 0.0f) + 0.0; });
    setColour(cr, colour, 0.55);
    // The fill keeps its path so the outline strokes exactly the same shape.
    cairo_fill_preserve(cr);
    setColour(cr, colour, 0.9);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_new_path(cr);
    bandPath([](const ColumnEnvelope& e) { return static_cast<double>(e.rms); },
             [](const ColumnEnvelope& e) { return -static_cast<double>(e.rms); });
    setColour(cr, colour, 0.95);
    cairo_fill(cr);

    // The label in a plate of its own in the panel's corner.
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13.0);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, label.c_str(), &extents);
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.55);
    // The plate is sized to the label's advance plus room for the colour swatch and padding.
    cairo_rectangle(cr, kLeft + 8.0, panel.top + 8.0, extents.x_advance + 34.0, 24.0);
    cairo_fill(cr);
    setColour(cr, colour);
    cairo_rectangle(cr, kLeft + 15.0, panel.top + 15.0, 10.0, 10.0);
    cairo_fill(cr);
    drawText(cr, label, kLeft + 32.0, panel.top + 25.0, 13.0, kText, Align::left, true);

    drawVerticalLabel(cr, "level (dBFS)", kLeft - 62.0, centre);
}

void drawGain(cairo_t* cr, const Panel& panel, const std::vector<std::optional<double>>& gains,
              const std::vector<double>& timeTicks, double seconds)
{
    drawPanelBackground(cr, panel);
    drawTimeGrid(cr, panel, timeTicks, seconds);

    double lowest = 0.0;
    double highest = 0.0;
    for (const std::optional<double>& gain : gains) {
        if (gain) {
            // Both extremes start at 0, so 0 dB always lies between them.
            lowest = std::min(lowest, *gain);
            highest = std::max(highest, *gain);
        }
    }
    // At least 6 dB shown, so a nearly flat trace does not fill the panel
    // with noise; both ends on whole steps, 0 dB always inside.
    const double step = niceStep(std::max(highest - lowest, 6.0), 3);
    const double top = std::max(std::ceil(highest / step) * step, 0.0);
    // The lower end reaches the step at or below top - 6, so at least 6 dB show. Gains from -3 to
    // +1 give step 2, top 2, low -4 and 23 pixels per dB.
    const double low = std::min(std::floor(lowest / step) * step, std::floor((top - 6.0) / step) * step);
    const double scale = (panel.height - 12.0) / (top - low);
    auto yFor = [&](double db) { return panel.top + 6.0 + (top - db) * scale; };

    cairo_set_line_width(cr, 1.0);
    for (double tick : ticksBetween(low, top, step)) {
        const double y = std::round(yFor(tick)) + 0.5;
        // The exact comparison with 0 works because ticksBetween returns +0.0 for the zero tick.
        setColour(cr, tick == 0.0 ? kZeroLine : kGrid);
        cairo_move_to(cr, kLeft + 1.0, y);
        cairo_line_to(cr, kRight - 1.0, y);
        cairo_stroke(cr);
        // Signed, so a boost (+) and a reduction (-) read apart; 0 dB is
        // where the output is as loud as the input.
        const std::string number = numberText(tick, decimalsFor(step));
        const std::string tickText = tick == 0.0 ? "0 dB" : tick > 0.0 ? "+" + number : number;
        drawText(cr, tickText, kLeft - 10.0, y, 12.0, tick == 0.0 ? kText : kDimText, Align::right, false, true);
    }

    // Each run of measured columns: a filled area down from 0 dB and the
    // trace itself; unmeasured columns (input near silence) stay empty.
    const double zeroY = yFor(0.0);
    size_t column = 0;
    while (column < gains.size()) {
        if (!gains[column]) {
            ++column;
            continue;
        }
        size_t end = column;
        // end stops at the first column without a value or at the end of gains, so [column, end)
        // is one run.
        while (end < gains.size() && gains[end])
            ++end;
        cairo_new_path(cr);
        cairo_move_to(cr, columnX(column), zeroY);
        for (size_t index = column; index < end; ++index)
            cairo_line_to(cr, columnX(index), yFor(*gains[index]));
        // The area closes back down to the 0 dB line at the run's last column, so the fill spans
        // from 0 dB to the trace, whether above or below.
        cairo_line_to(cr, columnX(end - 1), zeroY);
        cairo_close_path(cr);
        setColour(cr, kGain, 0.2);
        cairo_fill(cr);
        cairo_new_path(cr);
        // The trace is redrawn as an open path so the area's closing edges are not stroked.
        for (size_t index = column; index < end; ++index)
            cairo_line_to(cr, columnX(index), yFor(*gains[index]));
        setColour(cr, kGain);
        cairo_set_line_width(cr, 1.6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        column = end;
    }

    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13.0);
    const std::string label = "gain (output / input, dB)";
    cairo_text_extents_t extents;
    cairo_text_extents(cr, label.c_str(), &extents);
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.55);
    // The plate ends 8 pixels inside the right edge and 8 pixels above the panel's bottom.
    cairo_rectangle(cr, kRight - extents.x_advance - 42.0, panel.bottom() - 32.0, extents.x_advance + 34.0, 24.0);
    cairo_fill(cr);
    setColour(cr, kGain);
    cairo_rectangle(cr, kRight - extents.x_advance - 35.0, panel.bottom() - 25.0, 10.0, 10.0);
    cairo_fill(cr);
    drawText(cr, label, kRight - extents.x_advance - 18.0, panel.bottom() - 15.0, 13.0, kText, Align::left, true);

    drawVerticalLabel(cr, "gain (dB)", kLeft - 62.0, panel.top + panel.height / 2.0);
}

}  // namespace

bool writeWavePlot(const Audio& input, const Audio& output, const WavePlotText& text, const std::string& path,
                   std::string& error)
{
    // There is one data column per pixel of the plots.
    const int32_t columns = static_cast<int32_t>(kPlotWidth);
    const int64_t frames = std::min(input.frames(), output.frames());
    // At least one frame is counted so seconds is never 0, since tick positions divide by it.
    // Without a sample rate the axis spans 1 s.
    const double seconds = input.sampleRate > 0 ? static_cast<double>(std::max<int64_t>(frames, 1)) / input.sampleRate : 1.0;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    setColour(cr, kBackground);
    cairo_paint(cr);

    drawText(cr, text.title, kLeft, 44.0, 24.0, kText, Align::left, true);
    char details[160];
    // The rate and channel count come from the input alone.
    std::snprintf(details, sizeof(details), "%d Hz \u00b7 %.1f s \u00b7 %d channel%s", input.sampleRate, seconds,
                  input.channels, input.channels == 1 ? "" : "s");
    drawText(cr, details, kRight, 44.0, 14.0, kDimText, Align::right);
    drawText(cr, "min/max per pixel column, RMS as the bright core", kLeft, 72.0, 13.0, kDimText, Align::left);

    // Both waveforms share one scale so their sizes compare at a glance.
    double peak = 1.0;
    // peak starts at 1.0, so quieter files are drawn on a full-scale range and only louder ones
    // widen it.
    const std::vector<ColumnEnvelope> inputEnvelopes = columnEnvelopes(input, columns);
    const std::vector<ColumnEnvelope> outputEnvelopes = columnEnvelopes(output, columns);
    for (const std::vector<ColumnEnvelope>* envelopes : {&inputEnvelopes, &outputEnvelopes}) {
        for (const ColumnEnvelope& envelope : *envelopes)
            peak = std::max({peak, std::fabs(static_cast<double>(envelope.minimum)), static_cast<double>(envelope.maximum)});
    }
    // The range is capped at 16 so one wild sample cannot squash both waveforms to a line.
    // drawWaveform clamps anything beyond the cap.
    const double range = std::min(peak, 16.0);

    // At least 8 ticks are required: 10 s tries steps of 10, 5 and 2, then stops at 1 s with ticks
    // from 0 to 10.
    const double timeStep = niceStep(seconds, 8);
    const std::vector<double> timeTicks = ticksBetween(0.0, seconds, timeStep);
    drawWaveform(cr, kInputPanel, inputEnvelopes, range, kInput, "input  " + text.inputName, timeTicks, seconds);
    drawWaveform(cr, kOutputPanel, outputEnvelopes, range, kOutput, "output  " + text.outputName, timeTicks, seconds);
    drawGain(cr, kGainPanel, gainChangeDb(input, output, columns, kGainWindowSeconds, kGainFloorDbfs), timeTicks,
             seconds);

    const double axisY = kGainPanel.bottom();
    setColour(cr, kDimText);
    cairo_set_line_width(cr, 1.0);
    for (double tick : timeTicks) {
        // These use the same placement as drawTimeGrid, so the labels line up with the grid lines
        // above.
        const double x = std::round(kLeft + tick / seconds * kPlotWidth) + 0.5;
        cairo_move_to(cr, x, axisY);
        cairo_line_to(cr, x, axisY + 6.0);
        cairo_stroke(cr);
        drawText(cr, numberText(tick, decimalsFor(timeStep)), x, axisY + 24.0, 12.0, kDimText, Align::centre);
    }
    drawText(cr, "time (s)", kLeft + kPlotWidth / 2.0, axisY + 50.0, 14.0, kDimText, Align::centre);
    char caption[240];
    std::snprintf(caption, sizeof(caption),
                  "Gain: output level / input level in dB (above 0 dB louder, below quieter), RMS over both "
                  "files' channels in %.0f ms windows; blank where the input is below %s dBFS.",
                  kGainWindowSeconds * 1000.0, numberText(kGainFloorDbfs, 0).c_str());
    drawText(cr, caption, kLeft, kHeight - 24.0, 13.0, kDimText, Align::left);

    // The context is destroyed and the surface flushed before writing, so every drawing operation
    // is in the saved pixels.
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // This writes straight to path. On failure, cairo's status text is put in error.
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

void releaseFontCaches()
{
    // Frees the global caches of cairo and fontconfig. cairo_debug_reset_static_data requires
    // every surface and context to be destroyed first.
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace qel::waveplot
