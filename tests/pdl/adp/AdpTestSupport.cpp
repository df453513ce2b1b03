#include "pdl/adp/AdpTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

int Counters::live = 0;
int Counters::built = 0;
bool Counters::failSerialize = false;
bool Counters::failParse = false;

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
