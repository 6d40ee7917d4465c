#pragma once

#include "engine/lane/LaneEngine.h"
#include "engine/parameters/ParameterCache.h"

#include <cstdint>
#include <vector>

namespace lanetest
{
using Samples = std::vector<float>;

struct Stereo
{
    Samples left, right;
};

constexpr float testRate = 48000.0f;

/** Defaults with the DC blocker off, so that linear checks see the bare chain. */
tamberlune::LaneParameters plainParameters (int quality);

/** A prepared lane with the given parameters. */
void prepareLane (tamberlune::LaneEngine& lane, const tamberlune::LaneParameters& p, float rate = testRate,
                  int maxBlockSize = 512);

/** Runs the signal through in blocks of blockSize (the last one shorter), out of place. */
Stereo runLane (tamberlune::LaneEngine& lane, const Stereo& in, int blockSize);

Stereo noise (int n, float amplitude, std::uint32_t seed);
Stereo sine (int n, float amplitude, float hz, float rate = testRate);
Stereo impulse (int n, int at, float amplitude);

/** Writes a plain value into the cache field named by a parameter ID; an unknown ID fails the test. */
void setCached (tamberlune::ParameterCache& cache, const char* id, float value);

/** The router tests' common settings: drive 6 dB in both lanes, splits at 200 and 3000 Hz. */
void setRouterTestDefaults (tamberlune::ParameterCache& cache);

/** The input through the all-passes of the two crossovers, delayed by whole samples. */
Samples allPassReference (const Samples& in, double rate, float lowMidHz, float midHighHz, int delay);

float maxAbsDifference (const Samples& a, const Samples& b, size_t from = 0);
size_t indexOfPeak (const Samples& s);
/** Magnitude in dB of the DFT of h at one frequency. */
double magnitudeDb (const Samples& h, double hz, double rate);
bool allFinite (const Samples& s);
} // namespace lanetest

// ---- Switches while playing: the signals they are heard with ----
namespace lanetest
{
/** Pink noise (white noise through a -3 dB/octave filter), about amplitude at its peaks. */
Stereo pinkNoise (int n, float amplitude, std::uint32_t seed);
} // namespace lanetest
