#include <string.h>

#include "support/system_error.h"

namespace lm {
namespace {

// strerror_r comes in two forms: the GNU one returns the text, the POSIX
// one fills the buffer.
[[maybe_unused]] const char* TextOf(int result, const char* buffer) {
    return result == 0 ? buffer : "";
}
[[maybe_unused]] const char* TextOf(const char* result, const char*) {
    return result;
}

}  // namespace

std::string SystemErrorText(std::uint32_t code) {
    char buffer[256] = "";
    std::string text = TextOf(strerror_r(static_cast<int>(code), buffer, sizeof buffer), buffer);
    if (text.empty()) text = "error " + std::to_string(code);
    return text;
}

}  // namespace lm
