// The parameter table against the host contract, its own rules, and every view made
// from it: the ID table, the linked pairs, the shaper knobs, the cache and the lanes'
// parameter records.
#include "engine/lane/LaneRouter.h"
#include "engine/lane/ShaperAmountRanges.h"
#include "engine/parameters/ParameterCache.h"
#include "engine/parameters/ParameterIds.h"
#include "tests/support/CachedValues.h"
#include "tests/support/ParameterContract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace tamberlune;
using test_support::cachedValue;
using test_support::parameterContract;

namespace
{
// Looks up a row by ID for the tests below; a missing ID fails the running test through EXPECT_NE
// but still returns the table's first row, so the caller reads a real row instead of dereferencing
// null.
const ParameterRow& info (const char* id)
{
    const auto* found = findParameterRow (id);
    EXPECT_NE (found, nullptr) << id;
    return found != nullptr ? *found : parameterTable[0];
}
} // namespace

TEST (ParameterTable, HostOrderMatchesTheContract)
{
    // Both sizes are asserted before the loop because it indexes parameterLayoutOrder and
    // parameterTable by the contract's positions; a shorter layout would be read out of bounds.
    ASSERT_EQ (numParameters, parameterContract.size());
    ASSERT_EQ (parameterLayoutOrder.size(), parameterContract.size());
    for (std::size_t i = 0; i < parameterContract.size(); ++i)
    {
        const auto& expected = parameterContract[i];
        // parameterLayoutOrder maps a host position to an index into parameterTable, so the table
        // itself is free to keep its own order.
        const auto& row = parameterTable[(std::size_t) parameterLayoutOrder[i]];
        SCOPED_TRACE (expected.id);
        EXPECT_STREQ (row.id, expected.id);
        EXPECT_STREQ (row.name, expected.name);
        EXPECT_EQ (row.range.start, (float) expected.minimum);
        EXPECT_EQ (row.range.end, (float) expected.maximum);
        EXPECT_EQ (row.defaultValue, (float) expected.defaultValue);
        // Any kind other than continuous counts as stepped to the host, so switches and choices
        // both match the contract's stepped flag.
        EXPECT_EQ (row.kind != ParameterKind::continuous, expected.stepped);
    }
}

TEST (ParameterTable, IdTableIsTheHostOrderWithTheChoicesMovedUp)
{
    // The core's order differs from the host's only in "quality" after "dcBlock" and
    // "stereoMode" after "link".
    std::vector<std::string> expected;
    // Builds the expected core order by dropping the two choices from the host order and putting
    // them back at their own places.
    for (const auto& entry : parameterContract)
        if (std::strcmp (entry.id, "quality") != 0 && std::strcmp (entry.id, "stereoMode") != 0)
            expected.push_back (entry.id);
    expected.insert (expected.begin() + 3, "quality");
    // Index 5 is counted in the list that already holds "quality" at index 3, since the first
    // insert shifts every later entry up by one.
    expected.insert (expected.begin() + 5, "stereoMode");

    ASSERT_EQ (parameterIds.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (expected[i]);
        EXPECT_EQ (parameterIds[i], expected[i]);
        EXPECT_STREQ (parameterTable[i].id, parameterIds[i]);
        // parameterIndex must invert the ID table: each ID maps back to the position it holds.
        EXPECT_EQ (parameterIndex (expected[i].c_str()), (int) i);
        // The switches fill the front of the table; from numSwitchParameters on, table position i
        // is cache float field i - numSwitchParameters, so the first float parameter is field 0.
        if (i >= numSwitchParameters)
        {
            EXPECT_STREQ (ParameterCache::floatFieldName (i - numSwitchParameters), parameterIds[i]);
        }
    }
    // The switch block must be exactly as long as the number of stepped entries in the contract.
    EXPECT_EQ (numSwitchParameters, (std::size_t) std::count_if (parameterContract.begin(), parameterContract.end(),
                                                                 [] (const auto& entry) { return entry.stepped; }));
    // Unknown and null IDs both give -1 rather than an index.
    EXPECT_EQ (parameterIndex ("nonsense"), -1);
    EXPECT_EQ (parameterIndex (nullptr), -1);
}

TEST (ParameterTable, LinkedPairsFollowTheLaneNamingInMirroringOrder)
{
    // Lane-1 IDs in the order linkedParameterPairs must hold them, so pair p is the p-th entry
    // here.
    const char* const lane1InOrder[] = {
        "inputGain1",   "outputTrim",  "drive",      "bias",         "hysteresis",   "saturation",
        "memory",       "coupling",    "barkhausen", "laneABypass",  "lowMidHz1",    "midHighHz1",
        "bandMixLo1",   "bandMixMid1", "bandMixHi1", "biasLo",       "biasHi",       "saturationLo",
        "saturationHi", "memoryLo",    "memoryHi",   "driveLo",      "driveHi",      "hysteresisLo",
        "hysteresisHi", "couplingLo",  "couplingHi", "barkhausenLo", "barkhausenHi",
    };
    ASSERT_EQ (linkedParameterPairs.size(), std::size (lane1InOrder));
    for (std::size_t p = 0; p < linkedParameterPairs.size(); ++p)
    {
        const std::string lane1 = lane1InOrder[p];
        // A lane-2 ID ends in "2"; a lane-1 "…1" drops its "1"; the lane bypasses are A and B.
        std::string lane2 = lane1.back() == '1' ? lane1.substr (0, lane1.size() - 1) + "2" : lane1 + "2";
        if (lane1 == "laneABypass")
            lane2 = "laneBBypass";
        SCOPED_TRACE (lane1);
        EXPECT_EQ (linkedParameterPairs[p].lane1, lane1);
        EXPECT_EQ (linkedParameterPairs[p].lane2, lane2);
        // Both rows of a pair store the pair's index as linkedPair, and linkPartnerId must lead
        // from either member to the other.
        EXPECT_EQ (info (lane1.c_str()).linkedPair, (int) p);
        EXPECT_EQ (info (lane2.c_str()).linkedPair, (int) p);
        EXPECT_STREQ (linkPartnerId (lane1.c_str()), lane2.c_str());
        EXPECT_STREQ (linkPartnerId (lane2.c_str()), lane1.c_str());
        // The display names follow the same rule; both members share range, default and texts.
        const auto &row1 = info (lane1.c_str()), &row2 = info (lane2.c_str());
        std::string name1 = row1.name;
        // A lane-1 name ending in " 1" loses it before " 2" is appended; any other name just gets
        // " 2".
        if (name1.size() > 2 && name1.substr (name1.size() - 2) == " 1")
            name1.resize (name1.size() - 2);
        EXPECT_EQ (row2.name, lane1 == "laneABypass" ? std::string ("Lane 2 Bypass") : name1 + " 2");
        EXPECT_EQ (row1.range.start, row2.range.start);
        EXPECT_EQ (row1.range.end, row2.range.end);
        EXPECT_EQ (row1.range.centre, row2.range.centre);
        EXPECT_EQ (row1.defaultValue, row2.defaultValue);
        EXPECT_EQ (row1.texts, row2.texts);
        EXPECT_EQ (row1.lane, LaneRole::lane1);
        EXPECT_EQ (row2.lane, LaneRole::lane2);
    }
    // IDs outside every pair, an unknown one included, have no partner.
    for (const char* unpaired : { "mix", "link", "quality", "enabled", "nonsense" })
        EXPECT_EQ (linkPartnerId (unpaired), nullptr) << unpaired;
}

TEST (ParameterTable, CacheStartsAndResetsToTheDefaults)
{
    ParameterCache cache;
    // Every row, switches included, must read back its default through cachedValue.
    const auto expectDefaults = [&cache]
    {
        for (const auto& row : parameterTable)
            EXPECT_EQ (cachedValue (cache, row.id), row.defaultValue) << row.id;
    };
    expectDefaults();

    // Changes every switch field and writes -7 to every float field, so resetToDefaults has to
    // rewrite each of them for the second check to pass.
    cache.enabled = false;
    cache.quality = 3;
    cache.stereoMode = 1;
    cache.laneBBypass = true;
    for (std::size_t i = 0; i < numFloatParameters; ++i)
        cache.floatField (i)->set (-7.0f);
    cache.resetToDefaults();
    expectDefaults();
}

TEST (ParameterTable, LaneRecordsTakeEachLanesOwnFields)
{
    // Every cache field gets its own value, so a field read into the wrong member shows.
    ParameterCache cache;
    // 100 + i gives each float field its own value (field 0 holds 100, field 5 holds 105), so a
    // lane member read from a neighbouring field differs by at least one.
    for (std::size_t i = 0; i < numFloatParameters; ++i)
        cache.floatField (i)->set (100.0f + (float) i);
    cache.enabled = false;
    cache.bypass = true;
    cache.dcBlock = false;
    cache.quality = 3;
    // The two lane bypasses are set to opposite values so that a swap between the lanes shows.
    cache.laneABypass = true;
    cache.laneBBypass = false;

    using Member = float (*) (const LaneParameters&);
    // Pairs a lane-1 ID with an accessor for the LaneParameters member that ID should fill; the
    // lane-2 ID comes from linkPartnerId.
    struct Slot
    {
        const char* lane1Id;
        Member member;
    };
    const Slot slots[] = {
        { "inputGain1", [] (const LaneParameters& p) { return p.inputGain; } },
        { "outputTrim", [] (const LaneParameters& p) { return p.outputTrim; } },
        { "drive", [] (const LaneParameters& p) { return p.drive; } },
        { "bias", [] (const LaneParameters& p) { return p.bias; } },
        { "hysteresis", [] (const LaneParameters& p) { return p.hysteresis; } },
        { "saturation", [] (const LaneParameters& p) { return p.saturation; } },
        { "memory", [] (const LaneParameters& p) { return p.memory; } },
        { "coupling", [] (const LaneParameters& p) { return p.coupling; } },
        { "barkhausen", [] (const LaneParameters& p) { return p.barkhausen; } },
        { "lowMidHz1", [] (const LaneParameters& p) { return p.lowMidHz; } },
        { "midHighHz1", [] (const LaneParameters& p) { return p.midHighHz; } },
        { "bandMixLo1", [] (const LaneParameters& p) { return p.bandMixLo; } },
        { "bandMixMid1", [] (const LaneParameters& p) { return p.bandMixMid; } },
        { "bandMixHi1", [] (const LaneParameters& p) { return p.bandMixHi; } },
        { "driveLo", [] (const LaneParameters& p) { return p.low.drive; } },
        { "biasLo", [] (const LaneParameters& p) { return p.low.bias; } },
        { "hysteresisLo", [] (const LaneParameters& p) { return p.low.hysteresis; } },
        { "saturationLo", [] (const LaneParameters& p) { return p.low.saturation; } },
        { "memoryLo", [] (const LaneParameters& p) { return p.low.memory; } },
        { "couplingLo", [] (const LaneParameters& p) { return p.low.coupling; } },
        { "barkhausenLo", [] (const LaneParameters& p) { return p.low.barkhausen; } },
        { "driveHi", [] (const LaneParameters& p) { return p.high.drive; } },
        { "biasHi", [] (const LaneParameters& p) { return p.high.bias; } },
        { "hysteresisHi", [] (const LaneParameters& p) { return p.high.hysteresis; } },
        { "saturationHi", [] (const LaneParameters& p) { return p.high.saturation; } },
        { "memoryHi", [] (const LaneParameters& p) { return p.high.memory; } },
        { "couplingHi", [] (const LaneParameters& p) { return p.high.coupling; } },
        { "barkhausenHi", [] (const LaneParameters& p) { return p.high.barkhausen; } },
    };

    // The first record is built from the cache with seed 0x1234; the second is built from the
    // cache and the first record.
    const auto first = LaneRouter::makeLaneParameters (cache, 0x1234u);
    const auto second = LaneRouter::makeSecondLaneParameters (cache, first);
    for (const auto& slot : slots)
    {
        SCOPED_TRACE (slot.lane1Id);
        EXPECT_EQ (slot.member (first), cachedValue (cache, slot.lane1Id));
        EXPECT_EQ (slot.member (second), cachedValue (cache, linkPartnerId (slot.lane1Id)));
    }
    // The members outside the linked pairs must come from the same cache fields in both records.
    for (const auto* record : { &first, &second })
    {
        EXPECT_EQ (record->mix, cache.mix.get());
        EXPECT_FALSE (record->enabled);
        EXPECT_TRUE (record->bypass);
        EXPECT_FALSE (record->dcBlock);
        EXPECT_EQ (record->quality, 3);
    }
    EXPECT_TRUE (first.laneBypass);
    EXPECT_FALSE (second.laneBypass);
    EXPECT_EQ (first.seed, 0x1234u);
    // The second lane's seed follows from the first by XOR with secondLaneSeedMask.
    EXPECT_EQ (second.seed, 0x1234u ^ LaneRouter::secondLaneSeedMask);
    // The slots above and the lane bypasses are all the linked pairs.
    EXPECT_EQ (std::size (slots) + 1, linkedParameterPairs.size());
}

namespace
{
using Rows = std::array<ParameterRow, numParameters>;

// Finds a row by ID within the given copy, so a case can break that copy and leave parameterTable
// as it is.
ParameterRow& rowOf (Rows& rows, const char* id)
{
    return rows[(std::size_t) parameterIndexIn (rows, id)];
}
} // namespace

// The table's rules each catch the slip they name: every broken copy of the table is
// refused, and the unbroken copy passes (so a rule that always failed would show too).
TEST (ParameterTable, RulesRefuseEachBrokenTable)
{
    // Names a slip and a function that puts that slip into a copy of the table.
    struct Case
    {
        const char* slip;
        void (*breakRows) (Rows&);
    };
    const Case cases[] = {
        { "two rows with one ID", [] (Rows& r) { rowOf (r, "drive2").id = "drive"; } },
        { "a float among the switches",
          [] (Rows& r) { std::swap (r[numSwitchParameters - 1], r[numSwitchParameters]); } },
        { "a switch with percent texts", [] (Rows& r) { rowOf (r, "enabled").texts = ParameterTexts::percent; } },
        { "a float shown as on/off", [] (Rows& r) { rowOf (r, "mix").texts = ParameterTexts::onOff; } },
        { "a choice missing a name", [] (Rows& r) { rowOf (r, "quality").range.numChoiceNames = 3; } },
        { "a default above the range", [] (Rows& r) { rowOf (r, "mix").defaultValue = 1.5f; } },
        { "a default below the range", [] (Rows& r) { rowOf (r, "bias").defaultValue = -2.0f; } },
        { "an empty range", [] (Rows& r) { rowOf (r, "mix").range.end = 0.0f; } },
        { "a linked row in both lanes", [] (Rows& r) { rowOf (r, "inputGain1").lane = LaneRole::both; } },
        { "a pair with both members in lane 1", [] (Rows& r) { rowOf (r, "drive2").lane = LaneRole::lane1; } },
        { "a pair whose members fill different slots",
          [] (Rows& r) { rowOf (r, "bias2").laneSlot = LaneSlot::shaper (0, ShaperAmount::bias); } },
        { "two rows filling one slot",
          [] (Rows& r) { rowOf (r, "mix").laneSlot = LaneSlot::of (LaneMember::inputGain); } },
        { "a slot for no lane", [] (Rows& r) { rowOf (r, "link").laneSlot = LaneSlot::of (LaneMember::mix); } },
        { "a lane row without a slot", [] (Rows& r) { rowOf (r, "mix").laneSlot = LaneSlot {}; } },
        { "a gap in the pair numbers",
          [] (Rows& r)
          {
              // Raising both members of the last pair keeps them agreeing with each other but
              // leaves one pair number unused, so only the gap rule can catch it.
              rowOf (r, "barkhausenHi").linkedPair += 1;
              rowOf (r, "barkhausenHi2").linkedPair += 1;
          } },
        { "a band's amount with another range",
          [] (Rows& r)
          {
              // Both members change together so the pair rule still holds; the slip shows only
              // against the same amount in the other bands.
              rowOf (r, "driveLo").range.end = 12.0f;
              rowOf (r, "driveLo2").range.end = 12.0f;
          } },
        { "a band's amount with another default",
          [] (Rows& r)
          {
              // As above, both members move together, so only the comparison with the other bands'
              // default can catch it.
              rowOf (r, "couplingHi").defaultValue = 0.2f;
              rowOf (r, "couplingHi2").defaultValue = 0.2f;
          } },
        { "a lane's member with another default", [] (Rows& r) { rowOf (r, "lowMidHz2").defaultValue = 30.0f; } },
        { "a shaper knob without its high band (its rows in a band that is not there)",
          [] (Rows& r)
          {
              // Band 3 is past the last shaper band (findShaperRow (3, 0) finds nothing below), so
              // the high band loses its memory knob.
              rowOf (r, "memoryHi").laneSlot.band = 3;
              rowOf (r, "memoryHi2").laneSlot.band = 3;
          } },
    };
    // The unbroken copy must pass, so a rule that refused every table would show here.
    Rows sound = parameterTable;
    EXPECT_TRUE (parameterRowsAreSound (sound));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slip);
        // Each case starts from a fresh copy so only its own slip is present.
        Rows broken = parameterTable;
        c.breakRows (broken);
        EXPECT_FALSE (parameterRowsAreSound (broken));
    }
}

// The shaper clamps each amount to its rows' range: a range widened in the table alone is caught
// (the lanes make the same check of the real table as they compile).
TEST (ParameterTable, AWiderAmountRangeThanTheShapersIsRefused)
{
    EXPECT_TRUE (shaperTakesTheRangesOf (parameterTable));
    for (const char* id : { "drive", "driveLo2", "biasHi", "barkhausen2" })
    {
        SCOPED_TRACE (id);
        Rows wider = parameterTable;
        // Widening just the range end by 12 is enough to be refused, whether the row is lane 1 or
        // 2, and whichever band it is in.
        rowOf (wider, id).range.end += 12.0f;
        EXPECT_FALSE (shaperTakesTheRangesOf (wider));
    }
}

// The shaper knobs in order, and the parameter each shows in each band.
TEST (ParameterTable, ShaperKnobsFindTheirParameterInEveryBand)
{
    // Rows are bands 0 to 2 (low, middle, high); columns are the knobs in their order.
    const char* const expected[numShaperBands][numShaperKnobs] = {
        { "biasLo", "saturationLo", "memoryLo", "driveLo", "hysteresisLo", "couplingLo", "barkhausenLo" },
        { "bias", "saturation", "memory", "drive", "hysteresis", "coupling", "barkhausen" },
        { "biasHi", "saturationHi", "memoryHi", "driveHi", "hysteresisHi", "couplingHi", "barkhausenHi" },
    };
    for (int band = 0; band < numShaperBands; ++band)
        for (int knob = 0; knob < numShaperKnobs; ++knob)
        {
            SCOPED_TRACE (expected[band][knob]);
            const auto* row = findShaperRow (band, knob);
            ASSERT_NE (row, nullptr);
            EXPECT_STREQ (row->id, expected[band][knob]);
            // The band and knob read from a row must invert findShaperRow.
            EXPECT_EQ (shaperBandOf (*row), band);
            EXPECT_EQ (shaperKnobOf (*row), knob);
        }
    // Rows that are not shaper amounts report band -1.
    for (const char* other : { "mix", "inputGain1", "bandMixLo1", "lowMidHz1", "link" })
        EXPECT_EQ (shaperBandOf (*findParameterRow (other)), -1) << other;
    // A band or knob index one past the end finds no row.
    EXPECT_EQ (findShaperRow (3, 0), nullptr);
    EXPECT_EQ (findShaperRow (1, numShaperKnobs), nullptr);
}
