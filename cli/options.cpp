/*
 * Turns argv into an Options and builds the usage text. ParseOptions runs a Parser once; its Run
 * hands each argument to Long or Short, or takes it as the file name. These write straight into
 * the caller's Options, so after a usage error it may be partly filled. Rules that join several
 * options, such as --ja with a table output, wait until the walk is over and so do not depend on
 * the order of the arguments. The index i_ is shared: Next moves it on, and Run's loop then passes
 * over the values already taken.
 */
#include "cli/options.h"

#include <cstring>

#include "engine/count.h"
#include "engine/kinds.h"
#include "engine/typed_name.h"
#include "linemeasure_version.h"

namespace lm::cli {

namespace {

// These lines are broken by hand and do not go through Wrapped, so a new one has to be kept within
// the width here.
const char kUsageOptions[] =
    "usage: linemeasure-cli [options] FILE\r\n"
    "       linemeasure-cli [options] --diff OLD NEW\r\n"
    "  -c, --exclude-comments   leave comment lines out\r\n"
    "  -b, --exclude-blank      leave blank lines out\r\n"
    "  -g, --exclude-generated  leave generated code out (designer headers,\r\n"
    "                           files a tool wrote)\r\n"
    "  -r, --exclude-resource   leave resource scripts out\r\n"
    "  -H, --exclude-header     leave header files out\r\n"
    "  -d, --exclude-def        leave linker definition files out\r\n"
    "      --by-file            after the report, a table of every file\r\n"
    "      --json               print one JSON object instead of the report\r\n"
    "                           (with --by-file, one entry per file in it)\r\n"
    "      --csv                print one CSV row per file (UTF-8) instead\r\n"
    "      --tsv                print one tab-separated row per file instead\r\n"
    "      --ja                 with --csv or --tsv, Japanese headers and status\r\n"
    "                           words, as the results window copies them\r\n"
    "      --diff OLD NEW       the lines added, changed and deleted from OLD\r\n"
    "                           to NEW (each a file, project or folder)\r\n"
    "  -w, --ignore-blanks      with --diff, compare lines without their\r\n"
    "                           spaces and tabs\r\n"
    "      --all-dirs           in a folder, count bin, obj, Debug, Release,\r\n"
    "                           x64, ipch, .vs, .git, .svn and .hg too\r\n"
    "  -j, --jobs N             count on N threads (1: one; default: one per\r\n"
    "                           processor; at most 16)\r\n"
    "      --config C           evaluate MSBuild projects in configuration C\r\n"
    "                           (\"Release|x64\"; of a solution: its own; default:\r\n"
    "                           each project's first, the solution's first)\r\n"
    "  -h, --help               usage\r\n"
    "  -V, --version            version (" LM_VERSION_TEXT ")\r\n";

const char kUsageExamples[] =
    "examples:\r\n"
    "  linemeasure-cli -c sample.dsw             without comment lines\r\n"
    "  linemeasure-cli -b -c sample.dsw          code lines only\r\n"
    "  linemeasure-cli -g --by-file app.vbp      without the designer's lines\r\n"
    "  linemeasure-cli -r -H -d sample.dsw       sources only\r\n"
    "  linemeasure-cli --by-file sample.dsw      and every file's figures\r\n"
    "  linemeasure-cli --json --by-file p.dsp    for scripts\r\n"
    "  linemeasure-cli --csv sample.dsw > a.csv  for a spreadsheet\r\n"
    "  linemeasure-cli --tsv sample.dsw          to paste into one\r\n"
    "  linemeasure-cli --tsv --ja sample.dsw     the same in Japanese\r\n"
    "  linemeasure-cli -j 1 sample.dsw           on one thread\r\n"
    "  linemeasure-cli --diff old.dsw new.sln    what changed between them\r\n";

// The usage text's lines are at most this wide.
constexpr std::size_t kUsageWidth = 76;

// text's words in lines of at most kUsageWidth bytes, each ending in "\r\n".
std::string Wrapped(const std::string& text) {
    std::string out;
    // The bytes already on the current output line, without its line end.
    std::size_t line = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::size_t word = end - at;
        // The 1 is the space before the word: at 70 bytes a word of 5 still fits (76), one of 6
        // moves to the next line. The test of line > 0 lets a word longer than the whole width
        // stand uncut on a line of its own, with no empty line before it.
        if (line > 0 && line + 1 + word > kUsageWidth) {
            out += "\r\n";
            line = 0;
        }
        if (line > 0) {
            out += ' ';
            ++line;
        }
        out.append(text, at, word);
        line += word;
        // Steps over the space; after the last word this passes text.size() and ends the loop.
        at = end + 1;
    }
    return out + "\r\n";
}

}  // namespace

std::string UsageText() {
    // Only the middle paragraph is wrapped, because the length of its extension lists is not fixed
    // here.
    return kUsageOptions +
           Wrapped("FILE: a source file (" + OfferedExtensionList(kCategorySource) +
                   "), a project, workspace, solution or group (" +
                   OfferedExtensionList(kCategoryProject) + ") or a folder.") +
           kUsageExamples;
}

namespace {

// One row serves both spellings of an option: Long compares longName, Short compares shortName,
// and both add bit to the flags.
struct Flag {
    char shortName;
    const char* longName;
    ScanFlags bit;
};

// The letters j, h, V and w are handled in Short itself and must not be used for a row here. The
// usage text is not made from this table, so a new row needs its own line there.
constexpr Flag kFlags[] = {
    {'c', "--exclude-comments", kExcludeComments},   {'b', "--exclude-blank", kExcludeBlank},
    {'g', "--exclude-generated", kExcludeGenerated}, {'r', "--exclude-resource", kExcludeResource},
    {'H', "--exclude-header", kExcludeHeader},       {'d', "--exclude-def", kExcludeDef},
};

// kReport has no row: it is the default, and SetOutput reads it as "nothing chosen yet".
struct OutputName {
    const char* longName;
    Output output;
};

constexpr OutputName kOutputs[] = {
    {"--json", Output::kJson},
    {"--csv", Output::kCsv},
    {"--tsv", Output::kTsv},
};

// Decimal digits only; 0 is no thread count. More threads than the count
// uses are taken as its most, however many digits.
bool ParseJobs(const char* text, unsigned* jobs) {
    // Without this an empty value, as in "--jobs=", would only be caught as a 0 further down.
    if (*text == '\0') return false;
    unsigned value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + static_cast<unsigned>(*p - '0');
        // Holds the value one above the maximum, so that more digits cannot overflow it, while the
        // loop goes on to refuse a later character that is no digit. With a maximum of 16, "999"
        // runs 9, 99 held at 17, 179 held at 17, and ends as 16; "99x" still fails.
        if (value > kMaxCountThreads) value = kMaxCountThreads + 1;
    }
    if (value == 0) return false;
    *jobs = value > kMaxCountThreads ? kMaxCountThreads : value;
    return true;
}

bool SetOutput(Output output, Options* o) {
    // The same output named twice is accepted; --csv followed by --json is not.
    if (o->output != Output::kReport && o->output != output) return false;
    o->output = output;
    return true;
}

// Walks argv; `next` hands out the argument after the current one.
class Parser {
  public:
    Parser(int argc, char** argv, Options* o) : argc_(argc), argv_(argv), o_(o) {}

    ParseOutcome Run() {
        bool optionsEnd = false;
        // Starts after the program's name. The index is a member, not a local, so that Next can
        // move it.
        for (i_ = 1; i_ < argc_; ++i_) {
            const char* arg = argv_[i_];
            bool ok = true;
            // Only the first "--" is dropped. After it each argument is a name, even "-c" or
            // another "--".
            if (!optionsEnd && std::strcmp(arg, "--") == 0) {
                optionsEnd = true;
            } else if (!optionsEnd && arg[0] == '-' && arg[1] == '-') {
                ok = Long(arg);
            } else if (!optionsEnd && arg[0] == '-' && arg[1] != '\0') {
                ok = Short(arg);
            } else if (o_->hasFile || o_->diff) {
                // A second FILE, or a FILE after --diff, which has already taken its two names.
                ok = false;
            } else {
                // A lone "-" comes here as well and is taken as a name.
                o_->hasFile = true;
                o_->file = TakeFileName(arg);
            }
            if (!ok) return ParseOutcome::kUsageError;
        }
        // Help and version need no FILE and skip the checks below, but an argument refused during
        // the walk has already returned: "--help --unknown" is still a usage error.
        if (o_->help || o_->version) return ParseOutcome::kOk;
        // Japanese words are for the tables only.
        if (o_->japanese && o_->output != Output::kCsv && o_->output != Output::kTsv)
            return ParseOutcome::kUsageError;
        // The diff compares whole lines; it has no line class for generated code.
        if (o_->diff && (o_->flags & kExcludeGenerated) != 0) return ParseOutcome::kUsageError;
        // Diff sets hasFile too, so this one test covers both forms of the command line.
        if (o_->hasFile) return ParseOutcome::kOk;
        return ParseOutcome::kUsageError;
    }

  private:
    // Null when no argument is left, with i_ unmoved. A value is handed out whatever it looks
    // like, even with a leading dash.
    const char* Next() { return i_ + 1 < argc_ ? argv_[++i_] : nullptr; }

    // --diff OLD NEW, once, and never beside a FILE.
    bool Diff() {
        if (o_->diff || o_->hasFile) return false;
        // Two statements, because the first call must take OLD; as arguments of one call their
        // order would not be fixed.
        const char* oldName = Next();
        const char* newName = Next();
        if (oldName == nullptr || newName == nullptr) return false;
        o_->diff = true;
        // Makes Run refuse a FILE that follows, and satisfies its last check.
        o_->hasFile = true;
        o_->oldFile = TakeFileName(oldName);
        o_->file = TakeFileName(newName);
        return true;
    }

    // Null stands for a missing argument. When the option is repeated, the last value counts.
    bool Jobs(const char* value) { return value != nullptr && ParseJobs(value, &o_->jobs); }

    // A configuration is a name ("Release") or a name and a platform
    // ("Release|x64"); an empty one names none.
    bool Config(const char* value) {
        if (value == nullptr || *value == '\0') return false;
        o_->configuration = value;
        return true;
    }

    bool Long(const char* arg) {
        for (const Flag& f : kFlags) {
            if (std::strcmp(arg, f.longName) == 0) {
                o_->flags |= f.bit;
                return true;
            }
        }
        for (const OutputName& out : kOutputs) {
            if (std::strcmp(arg, out.longName) == 0) return SetOutput(out.output, o_);
        }
        if (std::strcmp(arg, "--by-file") == 0) {
            o_->byFile = true;
        } else if (std::strcmp(arg, "--ja") == 0) {
            o_->japanese = true;
        } else if (std::strcmp(arg, "--diff") == 0) {
            return Diff();
        } else if (std::strcmp(arg, "--ignore-blanks") == 0) {
            o_->ignoreBlanks = true;
        } else if (std::strcmp(arg, "--all-dirs") == 0) {
            o_->allDirs = true;
        } else if (std::strcmp(arg, "--jobs") == 0) {
            // The value is the next argument here; in the "--jobs=" form it starts at arg + 7,
            // just after the "=", and may be empty, which ParseJobs refuses.
            return Jobs(Next());
        } else if (std::strncmp(arg, "--jobs=", 7) == 0) {
            return Jobs(arg + 7);
        } else if (std::strcmp(arg, "--config") == 0) {
            return Config(Next());
        } else if (std::strncmp(arg, "--config=", 9) == 0) {
            return Config(arg + 9);
        } else if (std::strcmp(arg, "--help") == 0) {
            o_->help = true;
        } else if (std::strcmp(arg, "--version") == 0) {
            o_->version = true;
        } else {
            return false;
        }
        return true;
    }

    // A cluster of short options such as -cH; -j takes the rest of the
    // cluster (-j4, -cj4) or the next argument.
    bool Short(const char* arg) {
        for (const char* p = arg + 1; *p != '\0'; ++p) {
            // Ends the cluster whatever follows: "-cj4" sets the flag of c and then 4 threads,
            // while "-j4c" passes "4c" to ParseJobs and fails. With nothing after the j, the next
            // argument is the value.
            if (*p == 'j') return Jobs(p[1] != '\0' ? p + 1 : Next());
            bool known = false;
            for (const Flag& f : kFlags) {
                if (*p == f.shortName) {
                    o_->flags |= f.bit;
                    known = true;
                }
            }
            if (*p == 'h') {
                o_->help = known = true;
            } else if (*p == 'V') {
                o_->version = known = true;
            } else if (*p == 'w') {
                o_->ignoreBlanks = known = true;
            }
            // One unknown letter refuses the whole argument, though the letters before it have
            // already taken effect.
            if (!known) return false;
        }
        return true;
    }

    int argc_;
    char** argv_;
    Options* o_;
    // Index of the argument last taken, by Run or by Next.
    int i_ = 0;
};

}  // namespace

// Expects a fresh Options: fields that no argument names keep their values, and a hasFile already
// set would make the first FILE an error.
ParseOutcome ParseOptions(int argc, char** argv, Options* options) {
    return Parser(argc, argv, options).Run();
}

std::string TakeFileName(const char* arg) {
    return TypedName(arg);
}

}  // namespace lm::cli
