#include "pdl/adp/content/OperatorSupport.h"

#include <cmath>
#include <cstring>

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {
namespace Detail {

const char* KeywordOf(OperatorType type)
{
#define QVT_KEYWORD_CASE(suffix, keyword, code)                                                            \
    case OperatorType::suffix:                                                                             \
        return keyword;
    switch (type) {
        QVT_CONTENT_OPERATOR_CLASSES(QVT_KEYWORD_CASE)
    default:
        return "";
    }
#undef QVT_KEYWORD_CASE
}

void CheckKeyword(const COS::Content::Operator& op, OperatorType type, const char* alias)
{
    if (op.Name != KeywordOf(type) && (alias[0] == '\0' || op.Name != alias))
        PDL_THROW(ERR_WRONG_PARAM);
}

void CheckCount(const COS::Content::Operator& op, std::size_t count)
{
    if (op.Operands.size() != count)
        PDL_THROW(ERR_PDF_SYNTAX);
}

void CheckVersion(PDFVersion first, PDFVersion version, bool strict)
{
    if (strict && version < first)
        PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE);
}

namespace {

// Written as reals, larger magnitudes would come out without a point and
// read back as integers, which saturate at the 64-bit range. NaN fails too.
bool IsWritable(double value) { return std::fabs(value) < 9.2233720368547758e18; }

} // namespace

bool IsNumber(const COS::Object& object)
{
    return object.type == COS::Object::Numeric && IsWritable(object.ToDouble());
}

bool ReadNumber(const COS::Object& object, double& value)
{
    if (object.type != COS::Object::Numeric)
        return false;
    value = object.ToDouble();
    return IsWritable(value);
}

double Number(const COS::Object& object)
{
    if (object.type != COS::Object::Numeric)
        PDL_THROW(ERR_PDF_SYNTAX);
    const double value = object.ToDouble();
    if (!IsWritable(value))
        PDL_THROW(ERR_PDF_SYNTAX);
    return value;
}

const std::string& NameText(const COS::Object& object)
{
    if (object.type != COS::Object::Name)
        PDL_THROW(ERR_PDF_SYNTAX);
    return object.text;
}

COS::ObjectPtr RealObject(double value)
{
    if (!IsWritable(value))
        PDL_THROW(ERR_WRONG_PARAM);
    const COS::ObjectPtr object(new COS::Object(value));
    // A negative value that rounds to zero would read back as a positive
    // zero: written so, content saves to the same bytes every time.
    if (object->text == "-0")
        object->text = "0";
    return object;
}

void AppendReal(COS::Content::Operator& target, double value) { target.Operands.push_back(RealObject(value)); }

void AppendInteger(COS::Content::Operator& target, long long value)
{
    target.Operands.push_back(COS::ObjectPtr(new COS::Object(value)));
}

void AppendName(COS::Content::Operator& target, const std::string& name)
{
    target.Operands.push_back(COS::ObjectPtr(new COS::Object(name, true)));
}

} // namespace Detail
} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
