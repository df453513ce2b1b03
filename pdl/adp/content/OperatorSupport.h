#pragma once
// Steps shared by the checking constructors and the writers of the typed
// operator classes (not for use outside them).
#include <cstdint>
#include <string>

#include "pdl/adp/content/Operator.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/content/Operator.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {
namespace Detail {

// The keyword a class is written with.
const char* KeywordOf(OperatorType type);

// The whole keyword must be the class's own (or `alias` when not empty):
// otherwise "PDL::ERR_WRONG_PARAM".
void CheckKeyword(const COS::Content::Operator& op, OperatorType type, const char* alias = "");
// Exactly `count` operands, else "PDL::ERR_PDF_SYNTAX".
void CheckCount(const COS::Content::Operator& op, std::size_t count);
// In strict mode a version before `first`: "PDL::ERR_PDF_UNSUPPORTED_FEATURE".
void CheckVersion(PDFVersion first, PDFVersion version, bool strict);

// A number operand whose value is finite and below 2^63 in magnitude. Other
// values (number texts too long for a double or for a 64-bit integer) would
// not write back as they were read, so such an operand counts as the wrong
// kind.
bool IsNumber(const COS::Object& object);
// IsNumber, also giving the value of such an operand.
bool ReadNumber(const COS::Object& object, double& value);
// Its value; not a number: "PDL::ERR_PDF_SYNTAX".
double Number(const COS::Object& object);
// The text of a name operand; not a name: "PDL::ERR_PDF_SYNTAX".
const std::string& NameText(const COS::Object& object);

// A real-number object; a value that is not finite or not below 2^63 in
// magnitude: "PDL::ERR_WRONG_PARAM". A negative zero is written as 0.
COS::ObjectPtr RealObject(double value);
void AppendReal(COS::Content::Operator& target, double value);
void AppendInteger(COS::Content::Operator& target, long long value);
void AppendName(COS::Content::Operator& target, const std::string& name);

} // namespace Detail
} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
