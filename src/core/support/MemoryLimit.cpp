/*
 * Works out a memory limit by lowering a fixed maximum step by step and applying the minimum last.
 */
#include "core/support/MemoryLimit.h"

#include <algorithm>
#include <charconv>

namespace wayfend {

namespace {

constexpr std::uint64_t kBytesPerMiB = std::uint64_t{1024} * 1024;
constexpr std::uint64_t kShareOfMachine = 4;

std::optional<std::uint64_t> ParseMiB(std::string_view text)
{
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0)
        return std::nullopt;
    return value;
}

}  // namespace

std::uint64_t WebProcessMemoryLimitMiB(std::uint64_t physicalBytes, std::optional<std::string_view> asked)
{
    std::uint64_t limit = kMaxWebProcessMemoryMiB;
    // A size of 0 counts as unknown and leaves the maximum in place; 4 GiB give 1024.
    if (physicalBytes > 0)
        limit = std::min(limit, physicalBytes / kBytesPerMiB / kShareOfMachine);
    if (asked) {
        if (auto value = ParseMiB(*asked))
            limit = std::min(limit, *value);
    }
    // The minimum wins over both earlier steps: a 128 MiB machine gives 32, which becomes 64.
    return std::max(limit, kMinWebProcessMemoryMiB);
}

}  // namespace wayfend
