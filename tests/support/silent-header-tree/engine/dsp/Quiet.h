#pragma once

#include <thread>

/** Holds a worker; its comments say nothing of who calls it. */
struct Quiet
{
    std::thread worker;
};
