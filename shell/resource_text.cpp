#include "shell/resource_text.h"

namespace lm {

std::string ResourceText(HINSTANCE instance, UINT id) {
    // The longest text of the table is under 200 bytes.
    char text[1024] = {};
    int n = LoadStringA(instance, id, text, sizeof text);
    return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace lm
