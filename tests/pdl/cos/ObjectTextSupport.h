#pragma once
// One PDF object read from its text, for tests that build objects by hand.
#include <string>

#include "pdl/cos/Object.h"
#include "pdl/cos/Reader.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace Testing {

// One object from PDF text (PDF 1.7, lenient, no document).
inline COS::ObjectPtr Parse(const std::string& text)
{
    const std::string bytes = text + " ";
    COS::Reader reader(IO::InputStream::ConstPtr(new IO::ConstStringBuffer(bytes)), nullptr, 7, false);
    return reader.Read(false, true);
}

} // namespace Testing
} // namespace PDL
} // namespace Talvorennick
