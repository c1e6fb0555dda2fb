// The rules' block scans for any processor.
#include "engine/scan/line_scan_cstyle.h"
#include "engine/scan/line_scan_leading.h"

namespace lm::scan_text {

const RuleScans kPlainRuleScans = {CountCStyle, CountLeadingComments};

}  // namespace lm::scan_text
