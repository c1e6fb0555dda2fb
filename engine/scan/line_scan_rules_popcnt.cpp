// The rules' block scans compiled with -mpopcnt, for the variants whose
// processors all have POPCNT (SearchVariant::popcnt).
#include "engine/scan/line_scan_cstyle.h"
#include "engine/scan/line_scan_leading.h"

namespace lm::scan_text {

const RuleScans kPopcntRuleScans = {CountCStyle, CountLeadingComments};

}  // namespace lm::scan_text
