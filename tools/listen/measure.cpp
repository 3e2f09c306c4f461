/*
 * Reduces stretches of samples to levels, filtered copies and spectra, keeping nothing from one
 * call to the next. Levels are worked out as powers and turned into decibels last, by one helper
 * that also sets the floor for silence. The A-weighted level, the band share and the Hann spectrum
 * go through one FFT helper and so share its way of counting bins. The envelope is built on the
 * RMS level, the search for the strongest frequency on the Hann spectrum.
 */
#include "tools/listen/measure.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

// Finite where the logarithm of zero would be minus infinity, so levels of silence can still be
// averaged and compared.
constexpr double kSilenceDb = -200.0;

// Takes a power, not an amplitude, hence 10 and not 20: amplitude 0.5 is power 0.25 and reads
// -6.02 dB.
double Db(double power) { return power > 0 ? 10 * std::log10(power) : kSilenceDb; }

// The A-weighting curve's gain at f Hz, 1 at 1 kHz.
double AWeight(double f) {
  auto curve = [](double f) {
    const double f2 = f * f;
    return 12194.0 * 12194.0 * f2 * f2 /
           ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) * (f2 + 12194.0 * 12194.0));
  };
  return curve(f) / curve(1000.0);
}

// Runs the real FFT of `input` and hands each bin's frequency index and
// squared magnitude to `use`, with the bins between 0 and size / 2 counted
// twice so that the sum over all bins is size times the stretch's energy.
template <typename Use>
void PowerBins(std::vector<double>& input, Use use) {
  const size_t size = input.size();
  std::vector<std::complex<double>> output(size / 2 + 1);
  // FFTW_ESTIMATE plans without writing to the arrays; a measuring plan would overwrite the
  // samples already in `input`.
  fftw_plan plan = fftw_plan_dft_r2c_1d(int(size), input.data(), reinterpret_cast<fftw_complex*>(output.data()),
                                        FFTW_ESTIMATE);
  fftw_execute(plan);
  fftw_destroy_plan(plan);
  for (size_t k = 0; k < output.size(); ++k) {
    // Bin 0 and, for an even size, bin size / 2 have no mirror image among the negative
    // frequencies. With 8192 samples, bins 1 to 4095 count twice, 0 and 4096 once.
    const bool paired = k != 0 && 2 * k != size;
    use(k, std::norm(output[k]) * (paired ? 2.0 : 1.0));
  }
}

}  // namespace

double RmsDb(Stretch s) {
  double sum = 0;
  for (size_t i = 0; i < s.count; ++i) sum += double(s.samples[i]) * s.samples[i];
  return s.count ? Db(sum / double(s.count)) : kSilenceDb;
}

// Parseval over whole blocks without a window: unweighted, the blocks'
// energies add up to the stretch's exactly.
double AWeightedDb(Stretch s, int sampleRate) {
  constexpr size_t kBlock = 8192;
  double energy = 0;
  size_t used = 0;
  // A tail shorter than a block is left out of both the energy and `used`, so the mean stays
  // right: 20000 samples give two blocks and 16384 used. Under 8192 samples the result is
  // kSilenceDb.
  for (size_t start = 0; start + kBlock <= s.count; start += kBlock, used += kBlock) {
    std::vector<double> block(s.samples + start, s.samples + start + kBlock);
    PowerBins(block, [&](size_t k, double power) {
      const double gain = AWeight(double(k) * sampleRate / kBlock);
      energy += power * gain * gain / kBlock;
    });
  }
  return used ? Db(energy / double(used)) : kSilenceDb;
}

double BandShareDb(Stretch s, int sampleRate, double low, double high) {
  // A short stretch becomes a single smaller block. An empty one makes the block 0, which the loop
  // must test for, since its start would never advance.
  const size_t block = std::min<size_t>(s.count, 8192);
  double band = 0, whole = 0;
  for (size_t start = 0; block && start + block <= s.count; start += block) {
    std::vector<double> samples(s.samples + start, s.samples + start + block);
    PowerBins(samples, [&](size_t k, double power) {
      const double f = double(k) * sampleRate / double(block);
      whole += power;
      // The upper edge is left out, so adjoining bands never count a bin twice.
      if (f >= low && f < high) band += power;
    });
  }
  return whole > 0 ? Db(band / whole) : kSilenceDb;
}

double SteepestStepRatio(Stretch s) {
  if (s.count < 2) return 0;
  std::vector<float> steps(s.count - 1);
  for (size_t i = 1; i < s.count; ++i) steps[i - 1] = std::fabs(s.samples[i] - s.samples[i - 1]);
  const float steepest = *std::max_element(steps.begin(), steps.end());
  // The index stays below the size: 1000 steps give 990, a single step gives 0.
  auto percentile = steps.begin() + ptrdiff_t(steps.size() * 99 / 100);
  std::nth_element(steps.begin(), percentile, steps.end());
  return *percentile > 0 ? steepest / *percentile : 0;
}

double PowerMeanDb(const std::vector<double>& levelsDb) {
  double sum = 0;
  // Averages powers, not decibels: 0 dB and -10 dB give (1 + 0.1) / 2 = 0.55, or -2.6 dB, not -5.
  for (double db : levelsDb) sum += std::pow(10.0, db / 10);
  return levelsDb.empty() ? kSilenceDb : Db(sum / double(levelsDb.size()));
}

double PeakDb(Stretch s) {
  float peak = 0;
  for (size_t i = 0; i < s.count; ++i) peak = std::max(peak, std::fabs(s.samples[i]));
  return Db(double(peak) * peak);
}

double Mean(Stretch s) {
  double sum = 0;
  for (size_t i = 0; i < s.count; ++i) sum += s.samples[i];
  return s.count ? sum / double(s.count) : 0.0;
}

namespace {

// The coefficients are already divided by a0, so the filter loop needs no division.
struct Biquad {
  double b0, b1, b2, a1, a2;
};

std::vector<float> Filtered(Stretch s, const Biquad& f) {
  std::vector<float> out(s.count);
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (size_t i = 0; i < s.count; ++i) {
    const double x = s.samples[i], y = f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
    // The older value of each pair must move first, or it would be lost. The state stays in
    // double, so rounding the output to float does not feed back.
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    out[i] = float(y);
  }
  return out;
}

// The bilinear-transform biquads of the audio cookbook, Q = 1/sqrt(2);
// `sign` is +1 for the low-pass, -1 for the high-pass.
Biquad Butterworth(int sampleRate, double cutoff, double sign) {
  // The cookbook's alpha is sin(w) / 2Q, and 2Q is sqrt(2) here. The cutoff must lie between 0 and
  // half the sample rate.
  const double w = 2 * M_PI * cutoff / sampleRate, alpha = std::sin(w) / std::sqrt(2.0), cosw = std::cos(w);
  const double a0 = 1 + alpha, b0 = (1 - sign * cosw) / 2 / a0;
  // With sign -1 the three b terms sum to zero, so the high-pass removes a constant offset.
  return {b0, sign * 2 * b0, b0, -2 * cosw / a0, (1 - alpha) / a0};
}

}  // namespace

std::vector<float> LowPassed(Stretch s, int sampleRate, double cutoff) {
  return Filtered(s, Butterworth(sampleRate, cutoff, +1));
}

std::vector<float> HighPassed(Stretch s, int sampleRate, double cutoff) {
  return Filtered(s, Butterworth(sampleRate, cutoff, -1));
}

std::vector<double> EnvelopeDb(Stretch s, size_t window, size_t hop) {
  std::vector<double> envelope;
  // Only whole windows count: 10 samples with window 4 and hop 3 give starts 0, 3 and 6. A hop of
  // 0 would never end.
  for (size_t start = 0; start + window <= s.count; start += hop) envelope.push_back(RmsDb({s.samples + start, window}));
  return envelope;
}

std::vector<double> SpectrumDb(const float* samples, size_t size) {
  std::vector<double> input(size);
  for (size_t i = 0; i < size; ++i) input[i] = samples[i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(size)));
  std::vector<double> spectrum(size / 2 + 1);
  // Dividing by the size twice makes the level of a steady tone independent of it: a full-scale
  // sine centred on a bin reads 1/8, or -9 dB, after the Hann window.
  PowerBins(input, [&](size_t k, double power) { spectrum[k] = Db(power / double(size) / double(size)); });
  return spectrum;
}

double StrongestFrequency(Stretch s, int sampleRate, double low, double high) {
  constexpr size_t kBlock = 16384;  // 3 Hz bins at the card's rate
  std::vector<double> power(kBlock / 2 + 1, 0.0);
  // Blocks overlap by half, so sound that the Hann window fades at one block's edge is near the
  // middle of the next.
  for (size_t start = 0; start + kBlock <= s.count; start += kBlock / 2) {
    const std::vector<double> block = SpectrumDb(s.samples + start, kBlock);
    for (size_t k = 0; k < block.size(); ++k) power[k] += std::pow(10.0, block[k] / 10);
  }
  size_t best = 0;
  for (size_t k = 0; k < power.size(); ++k) {
    const double f = double(k) * sampleRate / kBlock;
    // best == 0 also means that no bin is chosen yet, so bin 0 gives way to any later bin in
    // range. If no bin lies in range, the result is 0 Hz.
    if (f >= low && f <= high && (best == 0 || power[k] > power[best])) best = k;
  }
  return double(best) * sampleRate / kBlock;
}
