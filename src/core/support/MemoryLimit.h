// How much memory one web process may take before the engine reclaims its caches and then ends
// it: a page that allocates in a loop must not take the whole machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace wayfend {

inline constexpr std::uint64_t kMaxWebProcessMemoryMiB = 2048;
// Below this the engine cannot show an ordinary page: a smaller limit asked for is raised to it.
inline constexpr std::uint64_t kMinWebProcessMemoryMiB = 64;

// The web process limit in MiB: a quarter of the machine's memory, at most 2 GiB. A limit asked
// for (a number of MiB, from the environment) may only lower it; text that is not a plain
// positive number is not asked for at all.
std::uint64_t WebProcessMemoryLimitMiB(std::uint64_t physicalBytes, std::optional<std::string_view> asked);

}  // namespace wayfend
