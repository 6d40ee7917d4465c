#pragma once

namespace tamberlune
{
/** A parameter on its way to a new value: a one-pole glide with a time constant in seconds (so it
    sounds alike at every sample rate) that lands exactly on its target once within a hundred-
    thousandth of it, so a settled glide plays the target bit for bit and changes no state. The
    first target after configure or reset is taken at once.

    Audio thread: setTarget, step, jumpTo (whenever the value is not heard) and reset (also while
    no block is processed). configure runs while no block is processed. Never allocates, never
    fails. */
class ParameterGlide
{
public:
    /** a = exp(-1 / (sampleRate · seconds)); forgets the value and waits for a first target. */
    void configure (float sampleRate, float seconds) noexcept;

    void setTarget (float value) noexcept
    {
        target = value;
        if (! initialised)
            jumpTo (value);
    }

    /** Current and target become the value. */
    void jumpTo (float value) noexcept
    {
        target = value;
        current = value;
        initialised = true;
    }

    /** One sample further; returns the value for that sample. */
    float step() noexcept
    {
        if (! isSettled())
        {
            current = target + a * (current - target);
            const float distance = current > target ? current - target : target - current;
            const float size = target < 0.0f ? -target : target;
            if (distance <= landing * (size > 1.0f ? size : 1.0f))
                current = target;
        }
        return current;
    }

    /** n samples further at once (for paths that do not hear the value). */
    void advance (int n) noexcept
    {
        for (int i = 0; i < n && ! isSettled(); ++i)
            step();
    }

    bool isSettled() const noexcept { return ! (current < target) && ! (current > target); }
    float getCurrent() const noexcept { return current; }
    float getTarget() const noexcept { return target; }

    void reset() noexcept
    {
        current = target = 0.0f;
        initialised = false;
    }

private:
    static constexpr float landing = 1.0e-5f;

    float current = 0.0f;
    float target = 0.0f;
    float a = 0.0f;
    bool initialised = false;
};
} // namespace tamberlune
