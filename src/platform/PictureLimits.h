#pragma once
// Limits on picture files, shared by the program and its converter process.
#include <cstdint>

namespace platform {

// A picture file larger than this is not read: far above any logo or stamp,
// and small enough to hold in memory.
inline constexpr std::int64_t kMaxPictureBytes = std::int64_t(64) << 20;

} // namespace platform
