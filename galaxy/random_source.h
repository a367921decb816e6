// The generator's random source: the C runtime's classic linear congruential
// sequence, reproduced here so that a galaxy is the same on every host
// whatever the host's own rand() does.
#pragma once

#include <cstdint>

class RandomSource {
  public:
    static constexpr int kMaxDraw = 0x7FFF;

    explicit RandomSource(std::uint32_t seed = 0) : m_state(seed) {}

    void Seed(std::uint32_t seed) { m_state = seed; }

    // A whole number from 0 to 32767.
    int Draw() {
        m_state = m_state * 214013u + 2531011u;  // modulo 2^32 by unsigned wrap-around
        return static_cast<int>((m_state >> 16) & 0x7FFFu);
    }

  private:
    std::uint32_t m_state;
};
