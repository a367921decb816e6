#include "view/tick_count.h"

#include <chrono>

std::uint32_t GetTickCount() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Only a steadily growing count matters; wrap it as a 32-bit uptime.
    return static_cast<std::uint32_t>(ms);
}
