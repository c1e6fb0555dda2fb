#include "cli/console.h"

namespace lm::cli {

const char kLineEnd[] = "\n";

void UseBinaryConsole() {}

std::string SystemTextToUtf8(const std::string& text) {
    return text;
}

}  // namespace lm::cli
