// Threads: plain state of its owner (a shaper or an output stage), stepped on the audio thread;
// the owner configures it while no block is processed. Nothing allocates or fails.
#pragma once

namespace tamberlune
{
/** One-pole parameter smoother: current = a * current + (1 - a) * target, with the first target
    taken at once. Stepped once per base-rate sample. */
class OnePoleSmoother
{
public:
    /** a = exp(-1 / (sampleRate * seconds)); clears the value and waits for a first target. */
    void configure (float sampleRate, float seconds) noexcept;

    void setTarget (float value) noexcept
    {
        target = value;
        if (! initialised)
        {
            current = value;
            initialised = true;
        }
    }

    float step() noexcept
    {
        if (initialised)
            current = a * current + oneMinusA * target;
        else
        {
            current = target;
            initialised = true;
        }
        return current;
    }

    void reset() noexcept
    {
        current = 0.0f;
        initialised = false;
    }

    float getCurrent() const noexcept { return current; }
    float getTarget() const noexcept { return target; }
    float getCoefficient() const noexcept { return a; }
    bool isInitialised() const noexcept { return initialised; }

private:
    float current = 0.0f;
    float a = 0.0f;
    float oneMinusA = 1.0f;
    float target = 0.0f;
    bool initialised = false;
};
} // namespace tamberlune
