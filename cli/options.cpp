#include "cli/options.h"

#include <cstring>

namespace lm::cli {

const char kUsage[] =
    "usage: linemeasure-cli [options] FILE\n"
    "  -c, --exclude-comments   leave comment lines out\n"
    "  -r, --exclude-resource   leave resource scripts out\n"
    "  -H, --exclude-header     leave header files out\n"
    "  -d, --exclude-def        leave linker definition files out\n"
    "      --json               print one JSON object instead of the report\n"
    "  -h, --help               usage\n"
    "  -V, --version            version\n"
    "FILE: a source file (.c .h .cpp .hpp .rc .def .frm .bas .cls), a project\n"
    "(.dsp .vcproj .vbp) or a workspace (.dsw).\n";

namespace {

struct Flag {
    char shortName;
    const char* longName;
    ScanFlags bit;
};

constexpr Flag kFlags[] = {
    {'c', "--exclude-comments", EXCLUDE_COMMENTS},
    {'r', "--exclude-resource", EXCLUDE_RESOURCE},
    {'H', "--exclude-header", EXCLUDE_HEADER},
    {'d', "--exclude-def", EXCLUDE_DEF},
};

int ParseLong(const char* arg, Options* o) {
    for (const Flag& f : kFlags) {
        if (std::strcmp(arg, f.longName) == 0) {
            o->flags |= f.bit;
            return 0;
        }
    }
    if (std::strcmp(arg, "--json") == 0) {
        o->json = true;
    } else if (std::strcmp(arg, "--help") == 0) {
        o->help = true;
    } else if (std::strcmp(arg, "--version") == 0) {
        o->version = true;
    } else {
        return 1;
    }
    return 0;
}

// A cluster of short options such as -cH.
int ParseShort(const char* arg, Options* o) {
    for (const char* p = arg + 1; *p != '\0'; ++p) {
        bool known = false;
        for (const Flag& f : kFlags) {
            if (*p == f.shortName) {
                o->flags |= f.bit;
                known = true;
            }
        }
        if (*p == 'h') {
            o->help = known = true;
        } else if (*p == 'V') {
            o->version = known = true;
        }
        if (!known) return 1;
    }
    return 0;
}

}  // namespace

int ParseOptions(int argc, char** argv, Options* o) {
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!optionsEnd && std::strcmp(arg, "--") == 0) {
            optionsEnd = true;
            continue;
        }
        if (!optionsEnd && arg[0] == '-' && arg[1] == '-') {
            if (ParseLong(arg, o) != 0) return 1;
            continue;
        }
        if (!optionsEnd && arg[0] == '-' && arg[1] != '\0') {
            if (ParseShort(arg, o) != 0) return 1;
            continue;
        }
        if (o->file != nullptr) return 1;
        o->file = arg;
    }
    if (o->help || o->version) return 0;
    return o->file == nullptr ? 1 : 0;
}

}  // namespace lm::cli
