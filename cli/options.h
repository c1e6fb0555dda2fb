// The command line of linemeasure-cli.
#pragma once

#include "engine/scan_flags.h"

namespace lm::cli {

struct Options {
    ScanFlags flags = 0;  // as the windows' check boxes would set them
    bool json = false;
    bool help = false;
    bool version = false;
    const char* file = nullptr;
};

extern const char kUsage[];

// 0 when the arguments are well formed; 1 for an unknown option, a missing
// or second FILE.
int ParseOptions(int argc, char** argv, Options* options);

}  // namespace lm::cli
