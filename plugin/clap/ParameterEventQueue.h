#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tamberlune::clap
{

/** A bounded queue of parameter events travelling from the plug-in side
    (editor, programs, link mirroring) to the host. Any thread may push; one
    thread at a time pops (the one inside process or flush). Neither side
    allocates or locks; a push into a full queue fails. */
class ParameterEventQueue
{
public:
    enum class Kind : uint8_t
    {
        gestureBegin,
        value,
        gestureEnd
    };

    struct Event
    {
        Kind kind = Kind::value;
        int parameterIndex = 0;
        double plainValue = 0.0;
        uint32_t eventFlags = 0; // CLAP event header flags
    };

    /** capacity is rounded up to a power of two. */
    explicit ParameterEventQueue (size_t capacity);

    bool push (const Event& event) noexcept;
    bool pop (Event& event) noexcept;

private:
    struct Cell
    {
        std::atomic<size_t> sequence { 0 };
        Event event;
    };

    size_t mask = 0;
    std::unique_ptr<Cell[]> cells;
    alignas (64) std::atomic<size_t> writePosition { 0 };
    alignas (64) std::atomic<size_t> readPosition { 0 };
};

} // namespace tamberlune::clap
