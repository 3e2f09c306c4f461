// Level, envelope and spectrum measurements on stretches of a mono signal,
// full scale = 1.
#pragma once
#include <stddef.h>

#include <vector>

struct Stretch {
  const float* samples;
  size_t count;
};

// RMS level in dB below full scale (a full-scale square wave is 0 dBFS).
double RmsDb(Stretch s);
// The same after A-weighting (IEC 61672), which follows the ear's lesser
// sensitivity at low and very high frequencies; a 1 kHz tone reads as RmsDb.
double AWeightedDb(Stretch s, int sampleRate);
// The level of the mean power of levels given in dB.
double PowerMeanDb(const std::vector<double>& levelsDb);
// Largest magnitude and mean of the stretch.
double PeakDb(Stretch s);
double Mean(Stretch s);

// The stretch through a second-order low-pass or high-pass (Butterworth)
// at cutoff Hz.
std::vector<float> LowPassed(Stretch s, int sampleRate, double cutoff);
std::vector<float> HighPassed(Stretch s, int sampleRate, double cutoff);
// RMS in dB over windows of `window` samples, one every `hop` samples. A
// window shorter than a tone's period reads where in its cycle it falls,
// not how loud the tone is.
std::vector<double> EnvelopeDb(Stretch s, size_t window, size_t hop);
// The frequency between low and high Hz where the stretch is strongest.
double StrongestFrequency(Stretch s, int sampleRate, double low, double high);

// The share of the stretch's energy that lies from low to high Hz, in dB
// (0 for all of it), over whole blocks of up to 8192 samples.
double BandShareDb(Stretch s, int sampleRate, double low, double high);
// The largest step from one sample to the next, over the 99th percentile of
// the steps: a click stands far above the slopes of the tones around it.
double SteepestStepRatio(Stretch s);

// Power spectrum of `size` samples from `samples` under a Hann window,
// size / 2 + 1 bins, in dB.
std::vector<double> SpectrumDb(const float* samples, size_t size);
