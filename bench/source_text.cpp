/*
 * Appends randomly chosen blocks to a string until it reaches the wanted size, with one generator
 * behind every choice. MakeSource owns that generator and passes it by reference through CBlock or
 * BasicBlock down to Words and Pick. A draw added or removed anywhere therefore shifts all the
 * text after it for the same seed. Utf16WithMark takes no part in this and only widens text that
 * is already made.
 */
#include "bench/source_text.h"

#include <random>

namespace lm::bench {
namespace {

const char* const kCNames[] = {"count",  "buffer", "length", "node",
                               "result", "index",  "table",  "flags"};
const char* const kCTypes[] = {"int",           "char *", "unsigned long",
                               "struct item *", "size_t", "DWORD"};
const char* const kWords[] = {"the",    "file", "count", "is",  "checked",
                              "before", "each", "line",  "read"};

// n must not be 0, as it is the divisor of the remainder.
std::string Pick(std::mt19937& rng, const char* const* list, std::size_t n) {
    return list[rng() % n];
}

// Takes the count from the array's type, so a list can grow without a number to keep in step.
template <std::size_t N>
std::string Pick(std::mt19937& rng, const char* const (&list)[N]) {
    return Pick(rng, list, N);
}

std::string Words(std::mt19937& rng, int n) {
    std::string s;
    // The separator goes before each word but the first: n = 3 gives two spaces and none at either
    // end, n = 0 an empty string.
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + Pick(rng, kWords);
    return s;
}

void CBlock(std::mt19937& rng, std::string& out, bool cpp) {
    // Drawn before the switch, so blocks that have no indentation spend this draw too.
    std::string indent = (rng() % 2) ? "\t" : "    ";
    switch (rng() % 10) {
        case 0:
            out += "/*\r\n * " + Words(rng, 6) + "\r\n * " + Words(rng, 4) + "\r\n */\r\n";
            break;
        case 1:
            out += (cpp ? "// " : "/* ") + Words(rng, 5) + (cpp ? "\r\n" : " */\r\n");
            break;
        case 2:
            out += "\r\n";
            break;
        case 3:
            out += "static " + Pick(rng, kCTypes) + " " + Pick(rng, kCNames) + "_" +
                   std::to_string(rng() % 100) + "(" + Pick(rng, kCTypes) + " " +
                   Pick(rng, kCNames) + ")\r\n{\r\n";
            break;
        case 4:
            out += indent + "if (" + Pick(rng, kCNames) + " > " + std::to_string(rng() % 1000) +
                   ") {\r\n" + indent + indent + "return " + Pick(rng, kCNames) + ";\r\n" + indent +
                   "}\r\n";
            break;
        case 5:
            // The + 1 keeps the divisor in 1 to 9, never 0.
            out += indent + Pick(rng, kCNames) + " = " + Pick(rng, kCNames) + " / " +
                   std::to_string(rng() % 9 + 1) + "; " + (cpp ? "// " : "/* ") + Words(rng, 3) +
                   (cpp ? "\r\n" : " */\r\n");
            break;
        case 6:
            out += "}\r\n";
            break;
        // 7, 8 and 9 end here, so about three blocks in ten are this statement.
        default:
            out += indent + Pick(rng, kCNames) + "[" + Pick(rng, kCNames) +
                   "++] = " + Pick(rng, kCNames) + "->" + Pick(rng, kCNames) + ";\r\n";
            break;
    }
}

void BasicBlock(std::mt19937& rng, std::string& out) {
    switch (rng() % 6) {
        case 0:
            out += "' " + Words(rng, 6) + "\r\n";
            break;
        case 1:
            out += "Private Sub " + Pick(rng, kCNames) + "_Click()\r\n";
            break;
        case 2:
            out += "    Dim " + Pick(rng, kCNames) + " As Long ' " + Words(rng, 2) + "\r\n";
            break;
        case 3:
            out += "End Sub\r\n\r\n";
            break;
        default:
            out += "    " + Pick(rng, kCNames) + " = " + Pick(rng, kCNames) + " + 1\r\n";
            break;
    }
}

}  // namespace

std::string MakeSource(Language language, std::size_t bytes, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::string out;
    out.reserve(bytes + 256);
    // The size is tested only between blocks, so the last one is kept whole and may run past
    // bytes; the 256 spare bytes reserved above hold that excess.
    while (out.size() < bytes) {
        if (language == Language::kBasic) {
            BasicBlock(rng, out);
        } else {
            CBlock(rng, out, language == Language::kCpp);
        }
    }
    return out;
}

std::string Utf16WithMark(const std::string& text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    out.reserve(2 + 2 * text.size());
    for (char c : text) {
        // Each byte becomes one 16-bit unit with a zero high byte: 'A' (0x41) is written 00 41 in
        // big-endian order and 41 00 in little-endian order.
        out += bigEndian ? '\0' : c;
        out += bigEndian ? c : '\0';
    }
    return out;
}

}  // namespace lm::bench
