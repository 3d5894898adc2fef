// wayfendctl scramble / unscramble: standard input to standard output, byte for byte.
#include "cli/CliCommon.h"
#include "core/support/Translation.h"

#include "core/settings/Scrambler.h"

#include <iostream>

namespace wayfend::cli {

namespace {
// Standard input is held whole in memory and changed in place, so no output is written before the
// transform has finished.
int Transform(const Args& args, void (*transform)(std::string&))
{
    if (!args.empty())
        return Fail(_("this command reads standard input and takes no arguments"));
    std::string bytes = ReadStandardInput();
    transform(bytes);
    // Written by byte count, so zero bytes within the data are kept.
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Without the flush, a full disk could go unnoticed and the exit code would claim success.
    return std::cout.flush() ? kExitSuccess : Fail(_("cannot write standard output"));
}
}  // namespace

int RunScramble(Args args)
{
    return Transform(args, ScrambleText);
}

int RunUnscramble(Args args)
{
    return Transform(args, UnscrambleText);
}

}  // namespace wayfend::cli
