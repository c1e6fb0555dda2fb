// The command line of linemeasure-cli.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scan_flags.h"

namespace lm::cli {

enum class Output : std::uint8_t {
    kReport,  // the text of the results window (and the table with --by-file)
    kJson,
    kCsv,
    kTsv,
};

struct Options {
    ScanFlags flags = 0;  // as the windows' check boxes would set them
    Output output = Output::kReport;
    bool byFile = false;
    bool japanese = false;  // --ja: CSV and TSV in the window's words
    unsigned jobs = 0;      // threads; 0: one per processor
    // The MSBuild configuration ("Release|x64"); empty: each project's default.
    std::string configuration;
    bool help = false;
    bool version = false;
    bool hasFile = false;
    std::string file;   // without the quotes around it and the blanks outside them; NEW of a diff
    bool diff = false;  // --diff OLD NEW: the diff count of oldFile against file
    std::string oldFile;
    bool ignoreBlanks = false;  // -w: a diff compares lines without their spaces and tabs
    bool allDirs = false;       // a chosen folder keeps bin, obj, .git, ...
};

// The usage text, the offered kinds' extensions from the kind table. Every
// line ends in "\r\n"; the caller writes the platform's line end.
std::string UsageText();

enum class [[nodiscard]] ParseOutcome : std::uint8_t{
    kOk,
    kUsageError,  // an unknown option, a missing or second FILE, a bad -j, two outputs,
                  // --ja without --csv or --tsv, --diff without two names, with a FILE
                  // or with -g
};

ParseOutcome ParseOptions(int argc, char** argv, Options* options);

// The name as the count takes it: TypedName, as the window takes a name.
std::string TakeFileName(const char* arg);

}  // namespace lm::cli
