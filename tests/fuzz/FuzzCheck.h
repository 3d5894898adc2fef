// Property checks shared by the fuzz targets. A broken property stops the run as a crash does,
// so libFuzzer reports it and keeps the input that broke it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace wayfend::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

inline void Require(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "==wayfend fuzz== property broken: %s\n", property);
    std::abort();
}

inline bool HasAnyOf(std::string_view text, std::string_view bytes)
{
    return text.find_first_of(bytes) != std::string_view::npos;
}

inline bool EndsWithBlank(std::string_view text)
{
    return !text.empty() && text.back() == ' ';
}

}  // namespace wayfend::fuzz
