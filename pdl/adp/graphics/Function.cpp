/*
 * Reads and writes the four supported PDF function types through one schema whose rows depend on
 * FunctionType. Row order carries data: the type is checked against the kind of object, Domain and
 * Range give the numbers of inputs and outputs, and later rows check their lengths against these
 * or against the sub-functions already read. Strict readers throw on a misfit, while lenient ones
 * return false so that the value is kept as read.
 */
#include "pdl/adp/graphics/Function.h"

#include "pdl/adp/graphics/GraphicsRows.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef enum Function::FunctionType Kind;

const Bimap<long long, Kind>& Types()
{
    // Type 1 has no entry, so ReadType refuses it like any other unknown number.
    static const Bimap<long long, Kind> table = {{0, Kind::Sampled},
                                                 {2, Kind::Exponential},
                                                 {3, Kind::Stitching},
                                                 {4, Kind::PostScriptCalculator}};
    return table;
}

// Shared by the constructor and ReadType, so both agree on which types need a stream.
bool IsStreamType(Kind type) { return type == Kind::Sampled || type == Kind::PostScriptCalculator; }

// The type decides the kind of object, and the defaults that the type's own
// entries then replace.
bool ReadType(Function& function, Document& document, const COS::ConstObjectPtr& value, bool)
{
    long long number = 0;
    GetInteger(document, value, number, true);
    const Kind* type = Types().Find(number);
    // Type 0 in a plain dictionary or type 2 in a stream fails here, so m_IsStream must be set
    // before this row is read.
    if (!type || IsStreamType(*type) != function.m_IsStream)
        PDL_THROW(ERR_PDF_SYNTAX);
    function.FunctionType = *type;
    // These defaults survive only when C0 or C1 is absent, because ReadNumbersIfFit clears the
    // member as soon as its row runs.
    if (*type == Kind::Exponential) {
        function.C0.assign(1, 0.0);
        function.C1.assign(1, 1.0);
    }
    return true;
}

bool EvenPairs(const Function&, const std::vector<double>& values)
{
    // An empty array is refused as well as an odd count: [0 1 0] would leave a minimum without its
    // maximum.
    return !values.empty() && values.size() % 2 == 0;
}

std::size_t Inputs(const Function& function) { return function.Domain.size() / 2; }
// Gives 0 when there is no Range, which types 2 and 3 allow.
std::size_t Outputs(const Function& function) { return function.Range.size() / 2; }

// One size per input; Encode and Decode take their defaults from the sizes and
// the range.
bool ReadSize(Function& function, Document& document, const COS::ConstObjectPtr& value, bool)
{
    std::vector<std::uint32_t> sizes;
    GetArrayOfInteger(document, value, sizes, true);
    // Relies on the Domain row having run: a Domain of [0 1 0 1] means two inputs and so exactly
    // two sizes.
    if (sizes.size() != Inputs(function))
        PDL_THROW(ERR_PDF_SYNTAX);
    function.Size.swap(sizes);
    function.Encode.clear();
    // Sizes 4 and 3 give an Encode of [0 3 0 2]. The cast comes before the subtraction, so a size
    // of 0 gives -1 instead of wrapping round as an unsigned number.
    for (const std::uint32_t size : function.Size) {
        function.Encode.push_back(0);
        function.Encode.push_back(static_cast<double>(size) - 1);
    }
    // Range must already be read. The Encode and Decode rows come after Size, or this fill would
    // overwrite their values.
    function.Decode = function.Range;
    return true;
}

COS::ObjectPtr WriteSize(const Function& function) { return MakeArrayOfInteger(function.Size); }

bool ReadOrder(Function& function, Document& document, const COS::ConstObjectPtr& value, bool)
{
    std::uint8_t order = 1;
    // Returning false leaves Order at its default and raises no error.
    if (!GetInteger(document, value, order, false) || (order != 1 && order != 3))
        return false;
    function.Order = order;
    return true;
}

COS::ObjectPtr WriteOrder(const Function& function)
{
    // Only the default 1 is left out; any other value set in memory is written unchecked.
    return function.Order == 1 ? COS::ObjectPtr() : MakeInteger(function.Order);
}

// C0 and C1 at the defaults of an absent entry write nothing.
std::function<COS::ObjectPtr(const Function&)> WriteUnless(std::vector<double> Function::*member, double single)
{
    return [member, single](const Function& function) {
        const std::vector<double>& values = function.*member;
        // With a default of 0, [0] writes nothing, while [0 0] and [0.5] are written as arrays.
        return values.size() == 1 && values[0] == single ? COS::ObjectPtr() : MakeArrayOfDouble(values);
    };
}

// Always written, an empty array for one sub-function.
COS::ObjectPtr WriteBounds(const Function& function)
{
    // Built by hand because WriteNumbers writes nothing for an empty sequence, and /Bounds is
    // required even when it is empty.
    COS::ObjectPtr bounds(new COS::Object());
    bounds->MakeArray();
    for (const double bound : function.Bounds)
        bounds->array.PushBack(MakeDouble(bound));
    return bounds;
}

} // namespace

Function::Function(enum FunctionType type) : FunctionType(type) { m_IsStream = IsStreamType(type); }

PDL_ADP_SCHEMA(Function)
{
    using namespace Rows;
    const auto ranges = [](const Function& f, const std::vector<double>& v) { return EvenPairs(f, v); };
    // Each When replaces the condition before it. Range has two rows because it is required for
    // types 0 and 4 but optional for 2 and 3. Encode also has two, each with its own member and
    // length rule.
    return Schema<Self>()
        .Custom("FunctionType", ReadType, WriteEnum(&Self::FunctionType, Types())).Required(ERR_PDF_SYNTAX)
        .Custom("Domain", ReadNumbers<Self>(&Self::Domain, ranges), WriteNumbers(&Self::Domain))
        .Required(ERR_PDF_SYNTAX)
        .When("FunctionType", {"0", "4"})
        .Custom("Range", ReadNumbers<Self>(&Self::Range, ranges), WriteNumbers(&Self::Range))
        .Required(ERR_PDF_SYNTAX)
        .When("FunctionType", {"2", "3"})
        .Custom("Range", ReadNumbers<Self>(&Self::Range, ranges), WriteNumbers(&Self::Range))
        .When("FunctionType", {"0"})
        .Custom("Size", ReadSize, WriteSize).Required(ERR_PDF_SYNTAX)
        .Custom("BitsPerSample", ReadIntegerIn(&Self::BitsPerSample, {1, 2, 4, 8, 12, 16, 24, 32}),
                WriteInteger(&Self::BitsPerSample))
        .Required(ERR_PDF_SYNTAX)
        .Custom("Order", ReadOrder, WriteOrder)
        .Custom("Encode", ReadNumbersIfFit<Self>(&Self::Encode, [](const Function& f, const std::vector<double>& v) {
                    // On a misfit the defaults that ReadSize filled in are gone too, and the
                    // member stays empty.
                    return v.size() == 2 * Inputs(f);
                }),
                WriteNumbers(&Self::Encode))
        .Custom("Decode", ReadNumbersIfFit<Self>(&Self::Decode, [](const Function& f, const std::vector<double>& v) {
                    return v.size() == 2 * Outputs(f);
                }),
                WriteNumbers(&Self::Decode))
        .When("FunctionType", {"2"})
        .Custom("C0", ReadNumbersIfFit<Self>(&Self::C0, [](const Function& f, const std::vector<double>& v) {
                    // Without a Range the number of outputs is unknown and any length passes; a
                    // Range of six values demands three.
                    return Outputs(f) == 0 || v.size() == Outputs(f);
                }),
                WriteUnless(&Self::C0, 0))
        .Custom("C1", ReadNumbersIfFit<Self>(&Self::C1, [](const Function& f, const std::vector<double>& v) {
                    // C0 may still hold its default [0] here, in which case C1 must have one
                    // value.
                    return f.C0.empty() || v.size() == f.C0.size();
                }),
                WriteUnless(&Self::C1, 1))
        .Member("N", &Self::N).Required(ERR_PDF_SYNTAX)
        .When("FunctionType", {"3"})
        .Member("Functions", &Self::Functions).Required(ERR_PDF_SYNTAX)
        .Custom("Bounds", ReadNumbers<Self>(&Self::Bounds, [](const Function& f, const std::vector<double>& v) {
                    // Three functions need two bounds. Adding 1 on the left avoids an unsigned
                    // wrap for an empty Functions, which never fits.
                    return v.size() + 1 == f.Functions.size();
                }),
                WriteBounds)
        .Required(ERR_PDF_SYNTAX)
        .Custom("Encode",
                ReadNumbers<Self>(&Self::StitchingEncode, [](const Function& f, const std::vector<double>& v) {
                    // A pair per sub-function, so three functions need six values.
                    return v.size() == 2 * f.Functions.size();
                }),
                WriteNumbers(&Self::StitchingEncode))
        .Required(ERR_PDF_SYNTAX)
        .EndWhen();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
