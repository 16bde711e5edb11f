// A plain model of the compressing kernels, written straight from their
// description with none of the engine's machinery: delay lines instead of
// masked rings and shared indices, and the look-ahead window's maximum taken
// by scanning the window instead of the backward walk. It reads the engine's
// derived coefficients and runs one sample at a time; the tests compare the
// engine's output against it.
#pragma once

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "ambermill2/EngineControls.h"
#include "dsp/BiquadFilter.h"
#include "dsp/Oversampler2x.h"

namespace qel::test {

// Delays by a fixed number of samples using a circular buffer whose size is the delay. For
// example, with a delay of 2, pushing 5, 6 and 7 returns 0, 0 and then 5.
class DelayLine {
public:
    // A negative delay is clamped to an empty ring, which push treats as no delay at all.
    explicit DelayLine(int delaySamples) : ring(static_cast<std::size_t>(std::max(delaySamples, 0)), 0.0) {}
    // Answers the sample pushed delaySamples calls ago (0 before that).
    double push(double x)
    {
        // An empty ring passes the input straight through and also avoids the modulo by zero
        // below.
        if (ring.empty())
            return x;
        // Reading the slot before overwriting it makes the delay exactly ring.size(). Writing
        // first would return the new sample.
        const double out = ring[position];
        ring[position] = x;
        position = (position + 1) % ring.size();
        return out;
    }

private:
    std::vector<double> ring;
    std::size_t position = 0;
};

// The largest of the last `length` values pushed (0 for those before).
class WindowMaximum {
public:
    // Starts with `length` zeros, so the earliest windows include silence. Length must be at least
    // 1 so that pop_front always has an element; the kernel passes lookAhead + 2.
    explicit WindowMaximum(int length) : values(static_cast<std::size_t>(length), 0.0) {}
    // Scans the whole window on each push. With length 3, pushing 0.5, 0.2, 0.1 gives 0.5 each
    // time, and a further 0.05 drops the 0.5 and gives 0.2.
    double push(double v)
    {
        values.pop_front();
        values.push_back(v);
        return *std::max_element(values.begin(), values.end());
    }

private:
    std::deque<double> values;
};

// The five routings that process() switches on. The three mono ones process one input and pass or
// ignore the other.
enum class ReferenceLink { MonoBoth, MonoLeft, MonoRight, Unlinked, Linked };

// ringSize sets every delay length in the kernel, and rateHz sets the detector filter designs.
struct ReferenceConfig {
    ReferenceLink link;
    bool multiBand;
    int ringSize;   // N
    double rateHz;  // processing rate
    // In the mono routings, decides whether the unprocessed side is multiplied by outputGain.
    bool passedTakesOutputGain = true;
};

// Keeps a reference to the engine's controls and reads most coefficients from it on every sample,
// so the controls must outlive this object.
class KernelReference {
public:
    // Only the two look-ahead lengths are copied here; later changes to them in the engine do not
    // resize these delay lines.
    KernelReference(const EngineControls& engine, const ReferenceConfig& referenceConfig)
        : c(engine), config(referenceConfig), lookAhead(engine.lookAheadSamples),
          bandLookAhead(engine.bandLookAheadSamples)
    {
        const int n = config.ringSize;
        // Makes the wet path as late as the dry path (n - 1). Single band: main (lookAhead + 1)
        // plus wet (n - lookAhead - 2) is n - 1; with n = 128 and lookAhead = 10 that is 11 + 116
        // = 127. Multiband adds the sum delay of bandLookAhead + 1, so one more sample and
        // bandLookAhead come off the wet delay.
        const int wetDelay = config.multiBand ? n - lookAhead - bandLookAhead - 3 : n - lookAhead - 2;
        for (int channel = 0; channel < 2; ++channel) {
            Channel& ch = channels[channel];
            ch.dry = DelayLine(n - 1);
            ch.passed = DelayLine(n - 1);
            ch.wet = DelayLine(wetDelay);
            ch.main = DelayLine(lookAhead + 1);
            // One sample longer than the main delay, so the window spans the sample leaving the
            // delay line and every newer sample still inside it.
            ch.window = WindowMaximum(lookAhead + 2);
            ch.sumMain = DelayLine(bandLookAhead + 1);
            ch.sumWindow = WindowMaximum(bandLookAhead + 2);
            for (int band = 0; band < 3; ++band) {
                ch.bandMain[band] = DelayLine(lookAhead + 1);
                ch.bandWindow[band] = WindowMaximum(lookAhead + 2);
            }
        }
        // Detector sections: 200/20 Hz for the single band and the second
        // stage; per band 50/5, 200/20, 1000/100 Hz on the left chain and
        // 200/20 Hz on the unlinked right chain.
        const double bandFast[2][3] = {{50, 200, 1000}, {200, 200, 200}};
        // Row 0 is used by the left chain and row 1 by the right chain.
        const double bandSlow[2][3] = {{5, 20, 100}, {20, 20, 20}};
        for (int channel = 0; channel < 2; ++channel) {
            channels[channel].fast = BiquadFilter(config.rateHz, 200.0, 0.5);
            channels[channel].slow = BiquadFilter(config.rateHz, 20.0, 0.5);
            for (int band = 0; band < 3; ++band) {
                channels[channel].bandFast[band] = BiquadFilter(config.rateHz, bandFast[channel][band], 0.5);
                channels[channel].bandSlow[band] = BiquadFilter(config.rateHz, bandSlow[channel][band], 0.5);
            }
        }
    }

    // One sample of the kernel; left and right in and out.
    void process(double inLeft, double inRight, double& outLeft, double& outRight)
    {
        // Flips sign before use, so the first sample adds -1e-16 and each later sample alternates.
        o = -o;
        const double a = inLeft + o;
        const double b = inRight + o;
        switch (config.link) {
        case ReferenceLink::MonoBoth:
        case ReferenceLink::MonoLeft:
        case ReferenceLink::MonoRight: {
            // MonoRight runs the kernel on the right input using channel 1's filter state; the
            // other mono modes use the left input and channel 0.
            const bool right = config.link == ReferenceLink::MonoRight;
            Channel& ch = channels[right ? 1 : 0];
            // The mono kernel's detectors are the left chain's.
            const double out = config.multiBand ? multiBand(ch, channels[0], right ? b : a, 0)
                                                : singleBand(ch, channels[0], right ? b : a, 3.0, 1.0);
            const double passedGain = config.passedTakesOutputGain ? c.outputGain.load() : 1.0;
            // The passed side's delay line sits in the opposite channel. In MonoBoth this value is
            // computed and pushed but neither output uses it.
            const double passed = passedGain * channels[right ? 0 : 1].passed.push(right ? a : b);
            outLeft = config.link == ReferenceLink::MonoRight ? passed : out;
            outRight = config.link == ReferenceLink::MonoLeft ? passed : out;
            break;
        }
        case ReferenceLink::Unlinked:
            // Each side detects itself. In single band the left side uses a release gain of 4 and
            // the right side 3; in multiband each side's band detectors take their own row of
            // cutoffs.
            outLeft = config.multiBand ? multiBand(channels[0], channels[0], a, 0)
                                       : singleBand(channels[0], channels[0], a, 4.0, 1.0);
            outRight = config.multiBand ? multiBand(channels[1], channels[1], b, 1)
                                        : singleBand(channels[1], channels[1], b, 3.0, 1.0);
            break;
        case ReferenceLink::Linked:
            if (config.multiBand)
                linkedMultiBand(a, b, outLeft, outRight);
            else
                linkedSingleBand(a, b, outLeft, outRight);
            break;
        }
    }

private:
    // Direct-form-I history: the last two inputs and the last two outputs.
    struct Section {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    struct Channel {
        Section dcBlock;
        double lowW1 = 0, lowW2 = 0, highW1 = 0, highW2 = 0;
        DelayLine dry{0}, passed{0}, wet{0}, main{0}, sumMain{0};
        WindowMaximum window{1}, sumWindow{1};
        DelayLine bandMain[3] = {DelayLine(0), DelayLine(0), DelayLine(0)};
        WindowMaximum bandWindow[3] = {WindowMaximum(1), WindowMaximum(1), WindowMaximum(1)};
        BiquadFilter fast{44100, 200, 0.5}, slow{44100, 20, 0.5};
        BiquadFilter bandFast[3] = {{44100, 200, 0.5}, {44100, 200, 0.5}, {44100, 200, 0.5}};
        BiquadFilter bandSlow[3] = {{44100, 20, 0.5}, {44100, 20, 0.5}, {44100, 20, 0.5}};
        // The starting envelopes are nonzero because the gain computation divides by the envelope.
        double envelope = 0.0001;
        double bandEnvelope[3] = {0.0001, 0.0001, 0.0001};
    };

    // A direct-form-I biquad with the engine's shared coefficients (the tests treat it as the 15
    // Hz high-pass). The alternating offset is added to its output.
    double dcBlock(Channel& ch, double x)
    {
        const SharedCoefficients& k = c.dcBlockCoefs;
        Section& s = ch.dcBlock;
        const double y = k.b0 * x + k.b1 * s.x1 + k.b2 * s.x2 - k.a1 * s.y1 - k.a2 * s.y2 + o;
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        return y;
    }

    // A direct-form-II section whose numerator reuses b0 for the third tap. Each section updates
    // the w1/w2 state passed to it, so the low and high splits keep separate state.
    double splitSection(const SharedCoefficients& k, double& w1, double& w2, double y)
    {
        const double w = y - k.a1 * w1 - k.a2 * w2 + o;
        const double out = k.b0 * (w + w2) + k.b1 * w1;
        w2 = w1;
        w1 = w;
        return out;
    }

    // Knee mode 0 blends the parabola 2h - h², which reaches 1 with zero slope at h = 1, with a
    // hard min(h, 1), weighted by kneeShape. With k = 0.5 and h = 0.5 this gives 0.5·0.75 +
    // 0.5·0.5 = 0.625.
    double curveLevel(double h) const
    {
        const double k = c.kneeShape;
        if (c.kneeMode == 0) {
            const double soft = h < 1.0 ? 2.0 * h - h * h : 1.0;
            const double hard = std::min(h, 1.0);
            return soft * k + hard * (1.0 - k);
        }
        // The other mode first bends h by a factor derived from the knee; bent is 1 at h = 1. With
        // k = 1, bigK is 1.4, and h = 0.5 gives bent 0.778 and a level of about 0.951.
        const double bigK = 1.4 * std::pow(30.0, 1.0 - std::sqrt(std::sqrt(std::sqrt(k))));
        const double bent = bigK * h / (h + bigK - 1.0);
        return bent < 1.0 ? 2.0 * bent - bent * bent : 1.0;
    }

    // e towards pk: attack when rising, else release, sped up or slowed down
    // by the fast/slow sections when " Auto " is on.
    double follow(double e, double pk, BiquadFilter& fast, BiquadFilter& slow, double attack, double release,
                  double ratioScale, double gain, double floor, double multiplier, double scale) const
    {
        // Both sections run on every sample, whichever branch follows, so their state tracks the
        // peak continuously.
        const double f = fast.processSample(pk);
        const double s = slow.processSample(pk);
        if (pk > e) {
            e += (pk - e) * attack;
        } else if (c.autoRelease != 0) {
            // Rises when the fast section leads the slow one. For the single band with f ≈ s, the
            // ratio is 0.18 and the factor is (3·0.18/1.18 + 0.1)·1.4 ≈ 0.78, which slows the
            // release slightly.
            const double ratio = ratioScale * f / (s + 1e-6);
            e += (pk - e) * release * (gain * ratio / (ratio + 1.0) + floor) * multiplier * scale;
        } else {
            e += (pk - e) * release;
        }
        // The lower bound keeps the later division by the envelope finite.
        return std::max(e, 1e-6);
    }

    double tilt(Channel& ch, double y)
    {
        const double hp = splitSection(c.lowSplitCoefs, ch.lowW1, ch.lowW2, y);
        const double lp = splitSection(c.highSplitCoefs, ch.highW1, ch.highW2, y);
        // y - hp is the low part and y - lp the high part, so adjust gains of 1 return y
        // unchanged.
        return y + (c.lowAdjustGain - 1.0) * (y - hp) + (c.highAdjustGain - 1.0) * (y - lp);
    }

    double mixOut(Channel& ch, double wetSample, double dryDelayed)
    {
        // The ceiling gain is applied before the wet delay. Mix 0 yields outputGain times the
        // delayed dry signal, and mix 1 only the wet path.
        const double wet = ch.wet.push(wetSample * c.ceilingOutGain);
        return c.outputGain * (dryDelayed + c.mix * (wet - dryDelayed));
    }

    double singleBand(Channel& ch, Channel& detector, double x, double releaseGain, double scale)
    {
        const double y = dcBlock(ch, x);
        const double dry = ch.dry.push(y);
        const double t = tilt(ch, y);
        const double delayed = ch.main.push(t);
        // The window sees the undelayed signal, so the envelope already knows a peak before that
        // sample leaves the main delay line. The constant keeps pk above zero.
        const double pk = ch.window.push(std::abs(1.0115795 * t)) + 0.0009766 + o;
        detector.envelope = follow(detector.envelope, pk, detector.fast, detector.slow, c.attackCoef,
                                   c.releaseCoef, 0.18, releaseGain, 0.1, 1.4, scale);
        // The gain is the curve's output level divided by the envelope, so the envelope's level
        // comes out at the curve's level.
        const double g = curveLevel(detector.envelope * c.driveGain * c.curveInputScale) / detector.envelope;
        double w = delayed * g;
        if (c.brickWall != 0)
            w = std::clamp(w, -1.0, 1.0);
        return mixOut(ch, w, dry);
    }

    // One detector, channel 0's, is fed the larger of both sides, and the same gain goes to both.
    // Channel 1's envelope and filter sections are not used here.
    void linkedSingleBand(double a, double b, double& outLeft, double& outRight)
    {
        Channel& l = channels[0];
        Channel& r = channels[1];
        const double yl = dcBlock(l, a);
        const double yr = dcBlock(r, b);
        const double dryL = l.dry.push(yl);
        const double dryR = r.dry.push(yr);
        const double tl = tilt(l, yl);
        const double tr = tilt(r, yr);
        const double xl = l.main.push(tl);
        const double xr = r.main.push(tr);
        const double pk =
            l.window.push(std::max(std::abs(1.0115795 * tl), std::abs(1.0115795 * tr))) + 0.0009766 + o;
        l.envelope = follow(l.envelope, pk, l.fast, l.slow, c.attackCoef, c.releaseCoef, 0.18, 3.0, 0.1, 1.4,
                            c.linkedReleaseScale);
        const double g = curveLevel(l.envelope * c.driveGain * c.curveInputScale) / l.envelope;
        double wl = xl * g;
        double wr = xr * g;
        if (c.brickWall != 0) {
            wl = std::clamp(wl, -1.0, 1.0);
            wr = std::clamp(wr, -1.0, 1.0);
        }
        outLeft = mixOut(l, wl, dryL);
        outRight = mixOut(r, wr, dryR);
    }

    struct Split {
        double bands[3];
    };

    Split split(Channel& ch, double y)
    {
        const double hp = splitSection(c.lowSplitCoefs, ch.lowW1, ch.lowW2, y);
        const double lp = splitSection(c.highSplitCoefs, ch.highW1, ch.highW2, y);
        // Low is y - hp, mid is hp + lp - y, and high is y - lp. With both adjust gains at 1 the
        // three add back to exactly y.
        return {{(y - hp) * c.lowAdjustGain, hp + lp - y, (y - lp) * c.highAdjustGain}};
    }

    double bandGain(Channel& detector, int band, double pk, double floor)
    {
        const double releases[3] = {c.lowReleaseCoef, c.midReleaseCoef, c.highReleaseCoef};
        const double gains[3] = {c.lowSatGain, c.midSatGain, c.highSatGain};
        const double inverses[3] = {c.lowSatInverse, c.midSatInverse, c.highSatInverse};
        double& e = detector.bandEnvelope[band];
        e = follow(e, pk, detector.bandFast[band], detector.bandSlow[band], c.attackCoef, releases[band],
                   0.15, 2.0, floor, 1.5, 1.0);
        // The inverse scales the envelope into the curve, and the saturation gain scales the
        // curve's level back out.
        return curveLevel(e * c.driveGain * inverses[band] * c.curveInputScale) * gains[band] / e;
    }

    double limiterGain(Channel& detector, double pk0)
    {
        detector.envelope = follow(detector.envelope, pk0, detector.fast, detector.slow, c.bandAttackCoef,
                                   c.bandReleaseBaseCoef, 0.2, 4.0, 0.1, 1.3, 1.0);
        // Below an envelope of 1 the second stage leaves the sum untouched. At an envelope of 1.25
        // it scales the sum by 0.8.
        return detector.envelope >= 1.0 ? 1.0 / detector.envelope : 1.0;
    }

    // The unnamed int is ignored. Which cutoff row is used depends only on the detector passed in.
    double multiBand(Channel& ch, Channel& detector, double x, int)
    {
        const double y = dcBlock(ch, x);
        const double dry = ch.dry.push(y);
        const Split bands = split(ch, y);
        double sum = 0.0;
        for (int band = 0; band < 3; ++band) {
            const double delayed = ch.bandMain[band].push(bands.bands[band]);
            const double pk = ch.bandWindow[band].push(std::abs(bands.bands[band])) + 0.0009766 + o;
            sum += delayed * bandGain(detector, band, pk, 0.1);
        }
        // The summed bands are delayed again while their window sees the undelayed sum. This is
        // the second look-ahead, which the wet delay accounts for.
        double z = ch.sumMain.push(sum);
        const double pk0 = ch.sumWindow.push(std::abs(1.0115795 * sum)) + 0.0009766 + o;
        // The limiter's envelope is only updated while BrickWall is on.
        if (c.brickWall != 0)
            z = std::clamp(z * limiterGain(detector, pk0), -1.0, 1.0);
        return mixOut(ch, z, dry);
    }

    void linkedMultiBand(double a, double b, double& outLeft, double& outRight)
    {
        Channel& l = channels[0];
        Channel& r = channels[1];
        const double yl = dcBlock(l, a);
        const double yr = dcBlock(r, b);
        const double dryL = l.dry.push(yl);
        const double dryR = r.dry.push(yr);
        const Split bl = split(l, yl);
        const Split br = split(r, yr);
        double sumL = 0.0;
        double sumR = 0.0;
        for (int band = 0; band < 3; ++band) {
            const double delayedL = l.bandMain[band].push(bl.bands[band]);
            const double delayedR = r.bandMain[band].push(br.bands[band]);
            const double pk =
                l.bandWindow[band].push(std::max(std::abs(bl.bands[band]), std::abs(br.bands[band]))) +
                0.0009766 + o;
            // In linked multiband mode the high band's release uses a floor of 0.15 instead of
            // 0.1.
            const double g = bandGain(l, band, pk, band == 2 ? 0.15 : 0.1);
            sumL += delayedL * g;
            sumR += delayedR * g;
        }
        double zl = l.sumMain.push(sumL);
        double zr = r.sumMain.push(sumR);
        const double pk0 =
            l.sumWindow.push(std::max(std::abs(1.0115795 * sumL), std::abs(1.0115795 * sumR))) + 0.0009766 +
            o;
        if (c.brickWall != 0) {
            const double gl = limiterGain(l, pk0);
            zl = std::clamp(zl * gl, -1.0, 1.0);
            zr = std::clamp(zr * gl, -1.0, 1.0);
        }
        outLeft = mixOut(l, zl, dryL);
        outRight = mixOut(r, zr, dryR);
    }

    const EngineControls& c;
    ReferenceConfig config;
    int lookAhead;
    int bandLookAhead;
    Channel channels[2];
    // The engine's alternating offset, +1e-16 before the first sample.
    double o = 1e-16;
};

// The whole signal path around the reference kernel at host rate: the
// 64-sample input and output delays, or with " FAT " the twice-rate stage
// and its alignment delay, or (an edition without oversampling) nothing.
enum class ReferencePath { Delays, TwiceRate, KernelOnly };

// Without the twice-rate path, total latency is n - 1 plus both 64-sample delays; n = 512 gives
// 639, the figure the tests use at 44100 Hz.
inline void runReference(const EngineControls& engine, ReferenceConfig config, ReferencePath path,
                         const std::vector<double>& inLeft, const std::vector<double>& inRight,
                         std::vector<double>& outLeft, std::vector<double>& outRight)
{
    const std::size_t frames = inLeft.size();
    outLeft.assign(frames, 0.0);
    outRight.assign(frames, 0.0);
    if (path != ReferencePath::TwiceRate) {
        KernelReference kernel(engine, config);
        const int delay = path == ReferencePath::Delays ? 64 : 0;
        DelayLine inputDelay[2] = {DelayLine(delay), DelayLine(delay)};
        DelayLine outputDelay[2] = {DelayLine(delay), DelayLine(delay)};
        for (std::size_t i = 0; i < frames; ++i) {
            double l = 0.0;
            double r = 0.0;
            kernel.process(inputDelay[0].push(inLeft[i]), inputDelay[1].push(inRight[i]), l, r);
            outLeft[i] = outputDelay[0].push(l);
            outRight[i] = outputDelay[1].push(r);
        }
        return;
    }
    // The kernel runs at the doubled rate, so its detector filters are designed for twice the host
    // rate.
    config.rateHz *= 2.0;
    KernelReference kernel(engine, config);
    Oversampler2x up[2];
    Oversampler2x down[2];
    // Alignment at twice the rate, in front of the kernel.
    DelayLine align[2] = {DelayLine(config.ringSize - 3), DelayLine(config.ringSize - 3)};
    // Each buffer holds a 64-frame block and, after upsampling in place, its 2 × 64 samples.
    std::vector<double> block[2] = {std::vector<double>(128), std::vector<double>(128)};
    // The last block may be short. For 30000 frames, 468 full blocks cover 29952 and a final block
    // of 48 covers the rest.
    for (std::size_t start = 0; start < frames; start += 64) {
        const int count = static_cast<int>(std::min<std::size_t>(64, frames - start));
        for (int i = 0; i < count; ++i) {
            block[0][static_cast<std::size_t>(i)] = inLeft[start + static_cast<std::size_t>(i)];
            block[1][static_cast<std::size_t>(i)] = inRight[start + static_cast<std::size_t>(i)];
        }
        // The loop below reads 2·count samples back from the same buffer.
        up[0].upsample(block[0].data(), count);
        up[1].upsample(block[1].data(), count);
        for (std::size_t i = 0; i < static_cast<std::size_t>(2 * count); ++i) {
            double l = 0.0;
            double r = 0.0;
            kernel.process(align[0].push(block[0][i]), align[1].push(block[1][i]), l, r);
            block[0][i] = l;
            block[1][i] = r;
        }
        down[0].downsample(block[0].data(), 2 * count);
        down[1].downsample(block[1].data(), 2 * count);
        for (int i = 0; i < count; ++i) {
            double l = block[0][static_cast<std::size_t>(i)];
            double r = block[1][static_cast<std::size_t>(i)];
            // The final clip holds the downsampled output within ±outputGain, and only with
            // BrickWall on.
            if (engine.brickWall != 0) {
                l = std::clamp(l, -engine.outputGain.load(), engine.outputGain.load());
                r = std::clamp(r, -engine.outputGain.load(), engine.outputGain.load());
            }
            outLeft[start + static_cast<std::size_t>(i)] = l;
            outRight[start + static_cast<std::size_t>(i)] = r;
        }
    }
}

}  // namespace qel::test
