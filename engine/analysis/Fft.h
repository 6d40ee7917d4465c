// Threads: one owner thread at a time. The analysers prepare it while no block is processed and
// run it from update on the message thread, under their own lock; the audio thread never
// touches it. prepare allocates (and reports failure); a transform does not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tamberlune
{

/** Radix-2 decimation-in-time FFT of a real input frame, in place on its own
    working arrays, giving the magnitudes of the non-negative-frequency bins.

    The result is the plain forward DFT without scaling: a sine of amplitude A
    centred on a bin reads A × N/2 (A × N/4 after a Hann window).
    Only prepare allocates; a transform allocates nothing. */
class Fft
{
public:
    static constexpr std::size_t minSize = 4;
    static constexpr std::size_t maxSize = 131072;

    /** Clamps the request to 4 … 131072 and rounds it up to a power of two.
        Returns false (and releases everything) when allocation fails.
        Preparing again with the same size allocates nothing. */
    bool prepare (std::size_t requestedSize);

    /** Transforms input[0 … N − 1]; ignored while unprepared or for null input. */
    void performForward (const float* input) noexcept;

    const float* getMagnitudes() const noexcept { return ready ? magnitudes.data() : nullptr; }
    std::size_t getSize() const noexcept { return ready ? size : 0; }
    std::size_t getNumBins() const noexcept { return ready ? numBins : 0; }
    bool isReady() const noexcept { return ready; }

    void clear();
    void resetOutput() noexcept;

    /** The power of two the transform would use for a request. */
    static std::size_t roundSize (std::size_t requestedSize) noexcept;

private:
    std::size_t size = 0;
    std::size_t numBins = 0;
    std::size_t numStages = 0;
    bool ready = false;
    std::vector<float> re, im;
    std::vector<float> magnitudes;
    std::vector<float> cosTable, negSinTable;
    std::vector<std::uint64_t> bitReverse;
};

} // namespace tamberlune
