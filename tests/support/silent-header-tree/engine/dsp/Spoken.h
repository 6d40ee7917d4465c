// Threads: any thread.
#pragma once

struct Spoken
{};
