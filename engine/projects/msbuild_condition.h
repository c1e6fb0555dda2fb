// MSBuild's conditions, for one configuration: '...' == '...', !=, <, >,
// <=, >= (numbers), and, or, !, parentheses, Exists(...) and
// HasTrailingSlash(...). Strings compare without regard to ASCII case;
// properties expand as conditions expand them (an undefined one is empty).
#pragma once

#include <string_view>

#include "engine/projects/msbuild_expand.h"

namespace lm {

// True when the condition holds. An empty condition holds; so does one that
// cannot be parsed here (item metadata, functions not known): a file is
// rather listed than dropped.
bool ConditionHolds(std::string_view condition, const ExpandScope& scope);

}  // namespace lm
