// The bytes a file holds for a decoded text: what the tests write to make a scrambled file.
#pragma once

#include "core/settings/Scrambler.h"

#include <string>

namespace wayfend::test {

inline std::string Scrambled(std::string text)
{
    ScrambleText(text);
    return text;
}

}  // namespace wayfend::test
