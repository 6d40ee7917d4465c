// The shaper's vector kernel, written once for any lane width. A kernel translation unit defines
// an operations type O (float vector V, integer vector I and the operations below) for its
// instruction set and includes this file inside an unnamed namespace, so every instruction set
// gets its own copy. All lanes are computed with the same operations in the same order, so the
// result of a lane does not depend on the width, the instruction set or its neighbours.
//
// Operations O provides: V, I, width; fill, load, store, add, sub, mul, div, min, max (with the
// SSE semantics: the second operand when either is NaN), lessThan, greaterThan, greaterEqual,
// bitAnd, bitOr, bitAndNot (~a & b), select (mask of all-ones or all-zero lanes, ifTrue, ifFalse),
// anyLane, allLanes; loadInt, storeInt, shiftLeft<n>, shiftRight<n>,
// bitXor, selectInt (mask, ifTrue, ifFalse) and toFloat (a non-negative integer below 2^24).
//
// Threads: pure code over the job it is handed; it runs on the thread that calls the kernel (the
// audio thread, through ShaperBank) and allocates nothing.

template <typename O>
struct ShaperKernel
{
    using V = typename O::V;
    using I = typename O::I;
    static constexpr int width = O::width;

    static V select (V mask, V ifTrue, V ifFalse) noexcept { return O::select (mask, ifTrue, ifFalse); }
    static V absolute (V v) noexcept { return O::bitAndNot (O::fill (-0.0f), v); }
    static V negate (V v) noexcept { return O::sub (O::fill (0.0f), v); }
    static V isFinite (V v) noexcept { return O::lessThan (absolute (v), O::fill (INFINITY)); }
    static V clampUnitRange (V v) noexcept { return O::min (O::fill (1.0f), O::max (O::fill (-1.0f), v)); }

    /** Langevin function coth(x) - 1/x, relative error below 1e-6: x P(x^2) / Q(x^2) below |x| = 8
        (a convergent of Lambert's continued fraction), sign(x) (|x| - 1) / |x| from there on (|x|
        held below 1e30, so infinities give +-1). Both forms share one division. */
    static V langevin (V x) noexcept
    {
        const V signMask = O::fill (-0.0f);
        const V ax = absolute (x);
        const V one = O::fill (1.0f);
        const V y = O::mul (x, x);
        const V y2 = O::mul (y, y);
        const V y4 = O::mul (y2, y2);
        const auto estrin = [&] (const float (&c)[6])
        {
            const V low = O::add (O::fill (c[0]), O::mul (O::fill (c[1]), y));
            const V mid = O::add (O::fill (c[2]), O::mul (O::fill (c[3]), y));
            const V high = O::add (O::fill (c[4]), O::mul (O::fill (c[5]), y));
            return O::add (O::add (low, O::mul (mid, y2)), O::mul (high, y4));
        };
        const V useNear = O::lessThan (ax, O::fill (8.0f));
        const V farMagnitude = O::min (ax, O::fill (1.0e30f));
        const V farNumerator = O::bitOr (O::sub (farMagnitude, one), O::bitAnd (signMask, x));
        const V numerator = select (useNear, O::mul (x, estrin (langevinFraction::numerator)), farNumerator);
        const V denominator = select (useNear, estrin (langevinFraction::denominator), farMagnitude);
        return O::div (numerator, denominator);
    }

    // (man - mIrr) / (direction * k - alpha * (man - mIrr)), with the denominator kept away from 0.
    static V guardedSlope (V man, V mIrr, V directedK, V alpha) noexcept
    {
        const V numerator = O::sub (man, mIrr);
        const V d = O::sub (directedK, O::mul (alpha, numerator));
        // |d| raised to at least the guard with d's sign (an exact +-0 has +0 here, as k > 0); NaN passes.
        const V raised = O::max (O::fill (shaper_step::tinyDenominator), absolute (d));
        return O::div (numerator, O::bitOr (raised, O::bitAnd (O::fill (-0.0f), d)));
    }

    /** The anhysteretic values at the start, middle and end of the field step, all at the old m. */
    struct SlopeInputs
    {
        V mIrr, manPrev, manMid, manEnd, dH, halfDH, directedK, alpha;
    };

    /** The step exactly as written: every stage clamps its trial magnetisation and guards its
        denominator. */
    template <bool rungeKutta>
    static V irreversibleStepInOrder (const SlopeInputs& in, V& k1) noexcept
    {
        k1 = guardedSlope (in.manPrev, in.mIrr, in.directedK, in.alpha);
        const V k2 =
            guardedSlope (in.manMid, clampUnitRange (O::add (in.mIrr, O::mul (in.halfDH, k1))), in.directedK, in.alpha);
        if constexpr (rungeKutta)
        {
            const V k3 = guardedSlope (in.manMid, clampUnitRange (O::add (in.mIrr, O::mul (in.halfDH, k2))),
                                       in.directedK, in.alpha);
            const V k4 =
                guardedSlope (in.manEnd, clampUnitRange (O::add (in.mIrr, O::mul (in.dH, k3))), in.directedK, in.alpha);
            const V two = O::fill (2.0f);
            const V sum = O::add (O::add (O::add (k1, O::mul (two, k2)), O::mul (two, k3)), k4);
            return clampUnitRange (O::add (in.mIrr, O::mul (O::div (in.dH, O::fill (6.0f)), sum)));
        }
        else
        {
            return clampUnitRange (O::add (in.mIrr, O::mul (in.dH, k2)));
        }
    }

    /** The same step with a short dependency chain. A stage's numerator N' = man' - mIrr - c k follows
        from the previous one through a Moebius map, N' = (q - p N) / (dk - alpha N) with
        p = alpha (man' - mIrr) + c and q = (man' - mIrr) dk, so the later numerators come from the
        first one through the composed maps, side by side instead of one after another. This equals
        the stepwise form as long as no trial magnetisation leaves -1 ... 1 and no denominator needs
        its guard; the lanes where one does (hard saturation) take the step in order instead. */
    template <bool rungeKutta>
    static V irreversibleStep (const SlopeInputs& in, V& k1) noexcept
    {
        const V alpha = in.alpha, dk = in.directedK;
        const V n1 = O::sub (in.manPrev, in.mIrr);
        const V aMid = O::sub (in.manMid, in.mIrr);
        const V d1 = O::sub (dk, O::mul (alpha, n1));
        k1 = O::div (n1, d1);
        const V n2 = O::sub (aMid, O::mul (in.halfDH, k1));
        const V d2 = O::sub (dk, O::mul (alpha, n2));
        const V k2 = O::div (n2, d2);
        const V one = O::fill (1.0f);
        const V tiny = O::fill (shaper_step::tinyDenominator);
        V outOfLine = O::bitOr (O::greaterThan (absolute (O::add (in.mIrr, O::mul (in.halfDH, k1))), one),
                                O::bitOr (O::lessThan (absolute (d1), tiny), O::lessThan (absolute (d2), tiny)));
        V result;
        if constexpr (rungeKutta)
        {
            // Map of the middle stages: [[-p, q], [-alpha, dk]], applied twice to reach N3.
            const V p = O::add (O::mul (alpha, aMid), in.halfDH);
            const V q = O::mul (aMid, dk);
            const V dkMinusP = O::sub (dk, p);
            const V sq11 = O::sub (O::mul (p, p), O::mul (alpha, q));
            const V sq12 = O::mul (q, dkMinusP);
            const V sq21 = negate (O::mul (alpha, dkMinusP));
            const V sq22 = O::sub (O::mul (dk, dk), O::mul (alpha, q));
            const V n3 = O::div (O::add (O::mul (sq11, n1), sq12), O::add (O::mul (sq21, n1), sq22));
            // Last stage map [[-pEnd, qEnd], [-alpha, dk]] after M^2.
            const V aEnd = O::sub (in.manEnd, in.mIrr);
            const V pEnd = O::add (O::mul (alpha, aEnd), in.dH);
            const V qEnd = O::mul (aEnd, dk);
            const V negPEnd = negate (pEnd);
            const V f11 = O::add (O::mul (negPEnd, sq11), O::mul (qEnd, sq21));
            const V f12 = O::add (O::mul (negPEnd, sq12), O::mul (qEnd, sq22));
            const V f21 = O::sub (O::mul (dk, sq21), O::mul (alpha, sq11));
            const V f22 = O::sub (O::mul (dk, sq22), O::mul (alpha, sq12));
            // k4 = N4 / (dk - alpha N4) with N4 = F / G is F / (dk G - alpha F): one division after N1.
            const V f = O::add (O::mul (f11, n1), f12);
            const V g = O::add (O::mul (f21, n1), f22);
            const V lastDenominator = O::sub (O::mul (dk, g), O::mul (alpha, f));
            const V d3 = O::sub (dk, O::mul (alpha, n3));
            const V k3 = O::div (n3, d3);
            outOfLine = O::bitOr (outOfLine,
                                  O::bitOr (O::greaterThan (absolute (O::add (in.mIrr, O::mul (in.halfDH, k2))), one),
                                            O::greaterThan (absolute (O::add (in.mIrr, O::mul (in.dH, k3))), one)));
            // The last stage's denominator is lastDenominator / g: compared without dividing.
            outOfLine =
                O::bitOr (outOfLine, O::bitOr (O::lessThan (absolute (d3), tiny),
                                               O::lessThan (absolute (lastDenominator), O::mul (tiny, absolute (g)))));
            // mIrr + dH/6 (k1 + 2 k2 + 2 k3 + k4), with everything but the k4 term summed first.
            const V sixth = O::mul (in.dH, O::fill (1.0f / 6.0f));
            const V partial = O::add (in.mIrr, O::mul (sixth, O::add (k1, O::mul (O::fill (2.0f), O::add (k2, k3)))));
            result = O::add (partial, O::div (O::mul (sixth, f), lastDenominator));
        }
        else
        {
            result = O::add (in.mIrr, O::mul (in.dH, k2));
        }
        if (O::anyLane (outOfLine))
        {
            V k1InOrder;
            const V inOrder = irreversibleStepInOrder<rungeKutta> (in, k1InOrder);
            k1 = select (outOfLine, k1InOrder, k1);
            result = select (outOfLine, inOrder, result);
        }
        // The final clamp only acts in saturation; testing for it keeps it off the dependency chain.
        if (O::anyLane (O::greaterThan (absolute (result), one)))
            result = clampUnitRange (result);
        return result;
    }

    /** Coefficients of one base-rate sample, one value per lane. */
    struct Constants
    {
        V driveGain, biasOffset, invA, alpha, k, c, oneMinusC, outputGain, grainScale, alphaInvA, passTwoIrreversible,
            alphaInvAc, grainOn;

        using Table = float[ShaperKernelJob::numCoefficients][ShaperKernelJob::maxLanes];

        Constants (const Table& table, int firstLane) noexcept
            : driveGain (O::load (table[ShaperKernelJob::driveGain] + firstLane)),
              biasOffset (O::load (table[ShaperKernelJob::biasOffset] + firstLane)),
              invA (O::load (table[ShaperKernelJob::invA] + firstLane)),
              alpha (O::load (table[ShaperKernelJob::alpha] + firstLane)),
              k (O::load (table[ShaperKernelJob::k] + firstLane)),
              c (O::load (table[ShaperKernelJob::c] + firstLane)),
              oneMinusC (O::load (table[ShaperKernelJob::oneMinusC] + firstLane)),
              outputGain (O::load (table[ShaperKernelJob::outputGain] + firstLane)),
              grainScale (O::load (table[ShaperKernelJob::grainScale] + firstLane)),
              alphaInvA (O::load (table[ShaperKernelJob::alphaInvA] + firstLane)),
              passTwoIrreversible (O::load (table[ShaperKernelJob::passTwoIrreversible] + firstLane)),
              alphaInvAc (O::load (table[ShaperKernelJob::alphaInvAc] + firstLane)),
              grainOn (O::greaterThan (O::load (table[ShaperKernelJob::grainOn] + firstLane), O::fill (0.0f)))
        {
        }
    };

    struct State
    {
        V mIrr, m, hPrev;
    };

    /** One oversampled step of every lane. Returns the model output (m + H) * gain and the grain
        activity. The slopes of the integrator all evaluate the anhysteretic curve at the old m, so
        their Langevin values do not depend on each other and are computed together up front; the
        first slope is also the one the grain activity needs. */
    template <bool rungeKutta>
    static V modelStep (V x, State& s, const Constants& k, V& activity) noexcept
    {
        const V h = O::add (O::mul (k.driveGain, x), k.biasOffset);
        const V dH = O::sub (h, s.hPrev);
        const V rising = O::greaterEqual (dH, O::fill (0.0f));
        const V directedK = select (rising, k.k, negate (k.k));
        const V halfDH = O::mul (dH, O::fill (0.5f));

        // Langevin arguments (alpha m + H) / a at the old m.
        const V mPart = O::mul (k.alphaInvA, s.m);
        const V hScaled = O::mul (h, k.invA);
        SlopeInputs in { s.mIrr,
                         langevin (O::add (mPart, O::mul (s.hPrev, k.invA))),
                         langevin (O::add (mPart, O::mul (O::add (s.hPrev, halfDH), k.invA))),
                         O::fill (0.0f),
                         dH,
                         halfDH,
                         directedK,
                         k.alpha };
        if constexpr (rungeKutta)
            in.manEnd = langevin (O::add (mPart, O::mul (O::add (s.hPrev, dH), k.invA)));
        const V passOne = langevin (O::add (mPart, hScaled));

        V k1;
        const V mIrrNew = irreversibleStep<rungeKutta> (in, k1);

        // Two fixed-point passes for the total magnetisation, the first from the old m:
        // m' = c L((alpha m' + H) / a) + (1 - c) mIrr'.
        const V irreversiblePart = O::mul (k.oneMinusC, mIrrNew);
        const V passTwoBase = O::add (O::mul (k.alphaInvAc, passOne), hScaled);
        const V passTwo = langevin (O::add (passTwoBase, O::mul (k.passTwoIrreversible, mIrrNew)));
        const V m2 = O::add (O::mul (k.c, passTwo), irreversiblePart);

        const V rawActivity = O::add (O::mul (O::fill (0.5f), absolute (dH)), O::mul (O::fill (0.05f), absolute (k1)));
        // A field at rest makes no grain, so a constant input (silence with a bias too) comes to rest.
        const V moving = O::greaterThan (absolute (dH), O::fill (0.0f));
        activity = O::bitAnd (moving, O::min (O::max (rawActivity, O::fill (0.0f)), O::fill (1.0f)));

        // Only a non-finite input makes the new state non-finite; the old state is kept then. Testing
        // for it first keeps the selection off the dependency chain.
        const V finite = O::bitAnd (isFinite (mIrrNew), isFinite (m2));
        if (! O::allLanes (finite))
        {
            s.mIrr = select (isFinite (mIrrNew), mIrrNew, s.mIrr);
            s.m = select (isFinite (m2), m2, s.m);
        }
        else
        {
            s.mIrr = mIrrNew;
            s.m = m2;
        }
        s.hPrev = h;
        return O::mul (O::add (m2, h), k.outputGain);
    }

    // Limits to -8 ... 8; non-finite values pass unchanged.
    static V limitOutput (V v) noexcept
    {
        const V limit = O::fill (shaper_step::outputLimit);
        return select (isFinite (v), O::min (limit, O::max (negate (limit), v)), v);
    }

    /** Uniform in [0, 1) from the top 24 bits of each lane's next xorshift32 state; lanes outside
        the mask keep their state. */
    static V nextUniform (I& state, V mask) noexcept
    {
        I s = state;
        s = O::bitXor (s, O::template shiftLeft<13> (s));
        s = O::bitXor (s, O::template shiftRight<17> (s));
        s = O::bitXor (s, O::template shiftLeft<5> (s));
        state = O::selectInt (mask, s, state);
        return O::mul (O::toFloat (O::template shiftRight<8> (s)), O::fill (1.0f / 16777216.0f));
    }

    template <bool rungeKutta>
    static void runChunk (ShaperKernelJob& job) noexcept
    {
        constexpr int lanes = ShaperKernelJob::maxLanes;
        alignas (32) float x[ShaperKernelJob::maxLanes * 8] = {}; // up to 8 oversampled steps, lane-interleaved
        alignas (32) float y[ShaperKernelJob::maxLanes * 8];
        const int factor = job.factor;
        const int numLanes = job.numLanes;

        for (int group = 0; group < numLanes; group += width)
        {
            State s { O::load (job.mIrr + group), O::load (job.m + group), O::load (job.hPrev + group) };
            I noise = O::loadInt (job.noise + group);
            const int groupLanes = numLanes - group < width ? numLanes - group : width;

            for (int i = 0; i < job.numSamples; ++i)
            {
                for (int lane = 0; lane < groupLanes; ++lane)
                {
                    const float* in = job.in[group + lane] + i * factor;
                    for (int j = 0; j < factor; ++j)
                        x[j * lanes + lane] = in[j];
                }

                const Constants k (job.coefficients[job.constantCoefficients ? 0 : i], group);
                const bool grain = job.anyGrain && O::anyLane (k.grainOn);
                for (int j = 0; j < factor; ++j)
                {
                    V activity;
                    const V out = modelStep<rungeKutta> (O::load (x + j * lanes), s, k, activity);
                    // Lanes without grain add +0 like the others, so a lane never depends on its neighbours.
                    V noiseTerm = O::fill (0.0f);
                    if (grain)
                    {
                        // Only a field in motion draws grain, so a lane at rest leaves its generator alone.
                        const V drawing = O::bitAnd (k.grainOn, O::greaterThan (activity, O::fill (0.0f)));
                        const V centred =
                            O::sub (O::mul (O::fill (2.0f), nextUniform (noise, drawing)), O::fill (1.0f));
                        noiseTerm = O::bitAnd (k.grainOn, O::mul (O::mul (k.grainScale, centred), activity));
                    }
                    O::store (y + j * lanes, limitOutput (O::add (out, noiseTerm)));
                }

                for (int lane = 0; lane < groupLanes; ++lane)
                {
                    float* out = job.out[group + lane] + i * factor;
                    for (int j = 0; j < factor; ++j)
                        out[j] = y[j * lanes + lane];
                }
            }

            O::store (job.mIrr + group, s.mIrr);
            O::store (job.m + group, s.m);
            O::store (job.hPrev + group, s.hPrev);
            O::storeInt (job.noise + group, noise);
        }
    }

    static void run (ShaperKernelJob& job) noexcept
    {
        if (job.rungeKutta)
            runChunk<true> (job);
        else
            runChunk<false> (job);
    }
};
