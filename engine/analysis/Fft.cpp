/*
 * Runs a radix-2 transform: prepare rounds the size and builds the twiddle tables (cos and −sin of
 * 2πk/N for k < N/2) and the bit-reversal map once; performForward scatters a frame into
 * bit-reversed order, runs log2 N butterfly stages in place and writes the magnitudes of bins 0 …
 * N/2. clear frees every buffer, while resetOutput only zeroes the magnitudes.
 */
#include "engine/analysis/Fft.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tamberlune
{

std::size_t Fft::roundSize (std::size_t requestedSize) noexcept
{
    // 1000 gives 1024, 3 gives 4, and 200000 gives 131072.
    const std::size_t clamped = std::clamp (requestedSize, minSize, maxSize);
    std::size_t n = minSize;
    while (n < clamped)
        n <<= 1;
    return n;
}

bool Fft::prepare (std::size_t requestedSize)
{
    const std::size_t n = roundSize (requestedSize);

    // Same size as the live tables: nothing is allocated, and only the magnitudes are zeroed.
    if (ready && n == size)
    {
        resetOutput();
        return true;
    }

    try
    {
        std::size_t stages = 0;
        while ((std::size_t { 1 } << stages) < n)
            ++stages;

        re.assign (n, 0.0f);
        im.assign (n, 0.0f);
        magnitudes.assign (n / 2 + 1, 0.0f);
        cosTable.resize (n / 2);
        negSinTable.resize (n / 2);
        bitReverse.resize (n);

        for (std::size_t k = 0; k < n / 2; ++k)
        {
            const float angle = static_cast<float> (k) * 6.2831855f / static_cast<float> (n);
            cosTable[k] = std::cos (angle);
            negSinTable[k] = -std::sin (angle);
        }

        for (std::size_t i = 0; i < n; ++i)
        {
            std::uint64_t reversed = 0;
            // Mirrors the low stages bits: with n = 8, i = 1 (001) maps to 4 (100).
            for (std::size_t bit = 0; bit < stages; ++bit)
                if ((i >> bit) & 1u)
                    reversed |= std::uint64_t { 1 } << (stages - 1 - bit);
            bitReverse[i] = reversed;
        }

        size = n;
        numBins = n / 2 + 1;
        numStages = stages;
        ready = true;
        return true;
    }
    catch (const std::bad_alloc&)
    {
        // A failed prepare also drops the tables of an earlier successful one.
        clear();
        return false;
    }
}

void Fft::performForward (const float* input) noexcept
{
    if (! ready || input == nullptr)
        return;

    float* const real = re.data();
    float* const imag = im.data();

    // Bit reversal is its own inverse, so scattering into the reversed slot gives the same order
    // as gathering.
    for (std::size_t i = 0; i < size; ++i)
    {
        const auto target = static_cast<std::size_t> (bitReverse[i]);
        real[target] = input[i];
        imag[target] = 0.0f;
    }

    for (std::size_t stage = 1; stage <= numStages; ++stage)
    {
        const std::size_t blockLength = std::size_t { 1 } << stage;
        const std::size_t half = blockLength / 2;
        // Twiddle index stride·j is the angle 2πj/blockLength; with n = 8 the first stage uses
        // only cosTable[0] = 1.
        const std::size_t stride = size / blockLength;

        for (std::size_t start = 0; start < size; start += blockLength)
        {
            for (std::size_t j = 0; j < half; ++j)
            {
                const float cw = cosTable[stride * j];
                const float sw = negSinTable[stride * j];
                const std::size_t even = start + j;
                const std::size_t odd = even + half;
                const float xr = real[odd];
                const float xi = imag[odd];
                // The odd element is multiplied by the twiddle cos − i·sin, and the pair becomes
                // even ± that product.
                const float tr = cw * xr - sw * xi;
                const float ti = sw * xr + cw * xi;
                real[odd] = real[even] - tr;
                imag[odd] = imag[even] - ti;
                real[even] += tr;
                imag[even] += ti;
            }
        }
    }

    for (std::size_t k = 0; k < numBins; ++k)
        magnitudes[k] = std::sqrt (real[k] * real[k] + imag[k] * imag[k]);
}

void Fft::clear()
{
    ready = false;
    size = 0;
    numBins = 0;
    numStages = 0;
    // Swapping with an empty vector frees the capacity, which clearing the vector would keep.
    std::vector<float>().swap (re);
    std::vector<float>().swap (im);
    std::vector<float>().swap (magnitudes);
    std::vector<float>().swap (cosTable);
    std::vector<float>().swap (negSinTable);
    std::vector<std::uint64_t>().swap (bitReverse);
}

void Fft::resetOutput() noexcept
{
    std::fill (magnitudes.begin(), magnitudes.end(), 0.0f);
}

} // namespace tamberlune
