/*
 * Reads and writes shadings of seven types through one schema whose rows are switched on by the
 * type number. The type row comes first because the rows after it depend on it: their When lists
 * select by it, and the Coords check looks at the member it fills. It also ties the type to the
 * kind of object, dictionary or stream, held in m_IsStream. The helpers before the schema cover
 * entries that take two forms, have a default that depends on the type, or need a count checked.
 */
#include "pdl/adp/graphics/Shading.h"

#include "pdl/adp/Rectangle.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/adp/graphics/GraphicsRows.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef enum Shading::ShadingType ShadingKind;

// The one table serves both directions: ReadShadingType looks a number up in it and the schema's
// WriteEnum turns the member back into a number, so a type added here is known to both.
const Bimap<long long, ShadingKind>& ShadingTypes()
{
    static const Bimap<long long, ShadingKind> table = {{1, ShadingKind::FunctionBased},
                                                        {2, ShadingKind::Axial},
                                                        {3, ShadingKind::Radial},
                                                        {4, ShadingKind::FreeFormGouraud},
                                                        {5, ShadingKind::LatticeFormGouraud},
                                                        {6, ShadingKind::CoonsPatch},
                                                        {7, ShadingKind::TensorProductPatch}};
    return table;
}

// Relies on the enumerators being the PDF numbers in order: Radial is 3 and no mesh,
// FreeFormGouraud is 4 and the first mesh.
bool IsMesh(ShadingKind type) { return static_cast<int>(type) >= 4; }

bool ReadShadingType(Shading& shading, Document& document, const COS::ConstObjectPtr& value, bool)
{
    long long number = 0;
    // A number left at 0 matches no row of the table, so it is refused below just as 8 would be.
    GetInteger(document, value, number, true);
    const ShadingKind* type = ShadingTypes().Find(number);
    // The type must agree with the object that holds it: type 2 in a stream and type 6 in a plain
    // dictionary both throw. Past this point IsMesh and m_IsStream say the same.
    if (!type || IsMesh(*type) != shading.m_IsStream)
        PDL_THROW(ERR_PDF_SYNTAX);
    shading.ShadingType = *type;
    return true;
}

// /Function as one function or as an array of them; a value that is neither
// is kept as read, never an error.
bool ReadFunction(Shading& shading, Document& document, const COS::ConstObjectPtr& value, bool)
{
    // Both forms are tried and both members assigned, so a second read leaves nothing of the
    // first. The result is false only when neither took the value.
    shading.Function = Function::Create(document, value, true);
    shading.FunctionArray = Shading::A_Function::Create(document, value, true);
    return !shading.Function.IsEmpty() || !shading.FunctionArray.IsEmpty();
}

COS::ObjectPtr WriteFunction(const Shading& shading)
{
    // The array is tested first, which makes it win when a caller has set both members.
    if (!shading.FunctionArray.IsEmpty())
        return Serialize(shading.FunctionArray);
    return shading.Function.IsEmpty() ? COS::ObjectPtr() : Serialize(shading.Function);
}

// Domain is written unless it is the type's default.
COS::ObjectPtr WriteDomain(const Shading& shading)
{
    // A Domain whose size does not fit the type, the empty one included, is not written either.
    // For an axial shading {0, 1} and {0, 1, 0, 1} both give no entry, while {0, 0.5} gives an
    // array.
    static const std::vector<double> functionBased = {0, 1, 0, 1}, axial = {0, 1};
    const std::vector<double>& fallback = shading.ShadingType == ShadingKind::FunctionBased ? functionBased : axial;
    return shading.Domain.size() != fallback.size() || shading.Domain == fallback ? COS::ObjectPtr()
                                                                                  : MakeArrayOfDouble(shading.Domain);
}

// Decode holds pairs of minimum and maximum, so 10 values pass and 9 do not.
bool EvenCount(const Shading&, const std::vector<double>& values) { return values.size() % 2 == 0; }

} // namespace

// Sets m_IsStream along with the type, since ReadShadingType refuses a pair that disagrees: Axial
// makes a dictionary, CoonsPatch a stream.
Shading::Shading(enum ShadingType type) : ShadingType(type) { m_IsStream = IsMesh(type); }

// Domain and Function each have two rows, under When lists that do not overlap, so one type meets
// one row of each. Domain needs four values for type 1 and two for types 2 and 3; Function is
// required for types 1 to 3 and optional for the meshes.
PDL_ADP_SCHEMA(Shading)
{
    using namespace Rows;
    const std::vector<std::uint8_t> coordinates = {1, 2, 4, 8, 12, 16, 24, 32}, components = {1, 2, 4, 8, 12, 16};
    return Schema<Self>()
        .Custom("ShadingType", ReadShadingType, WriteEnum(&Self::ShadingType, ShadingTypes())).Required(ERR_PDF_SYNTAX)
        .Custom("ColorSpace", ReadHandle(&Self::ColorSpace, true), WriteHandle(&Self::ColorSpace))
        .Required(ERR_PDF_SYNTAX)
        .Member("Background", &Self::Background)
        .Member("BBox", &Self::BBox)
        .Member("AntiAlias", &Self::AntiAlias)
        .When("ShadingType", {"1"})
        .Custom("Domain", ReadNumbersIfFit(&Self::Domain, Count<Self>(4)), WriteDomain)
        .Member("Matrix", &Self::Matrix).OmitDefault()
        .When("ShadingType", {"2", "3"})
        .Custom("Coords", ReadNumbers<Self>(&Self::Coords, [](const Shading& s, const std::vector<double>& v) {
                    // Axial takes two points, four numbers; Radial adds a radius to each, six
                    // numbers. ShadingType must already be set when this runs.
                    return v.size() == (s.ShadingType == ShadingKind::Axial ? 4u : 6u);
                }),
                WriteNumbers(&Self::Coords))
        .Required(ERR_PDF_SYNTAX)
        .Custom("Domain", ReadNumbersIfFit(&Self::Domain, Count<Self>(2)), WriteDomain)
        .When("ShadingType", {"1", "2", "3"})
        .Custom("Function", ReadFunction, WriteFunction).Required(ERR_PDF_SYNTAX)
        .When("ShadingType", {"2", "3"})
        .Member("Extend", &Self::Extend).OmitDefault()
        .When("ShadingType", {"4", "5", "6", "7"})
        .Custom("BitsPerCoordinate", ReadIntegerIn(&Self::BitsPerCoordinate, coordinates),
                WriteInteger(&Self::BitsPerCoordinate))
        .Required(ERR_PDF_SYNTAX)
        .Custom("BitsPerComponent", ReadIntegerIn(&Self::BitsPerComponent, components),
                WriteInteger(&Self::BitsPerComponent))
        .Required(ERR_PDF_SYNTAX)
        .When("ShadingType", {"4", "6", "7"})
        .Custom("BitsPerFlag", ReadIntegerIn<Self, std::uint8_t>(&Self::BitsPerFlag, {2, 4, 8}),
                WriteInteger(&Self::BitsPerFlag))
        .Required(ERR_PDF_SYNTAX)
        .When("ShadingType", {"5"})
        .Custom("VerticesPerRow",
                [](Shading& shading, Document& document, const COS::ConstObjectPtr& value, bool) {
                    std::uint32_t vertices = 0;
                    GetInteger(document, value, vertices, true);
                    // One vertex in a row spans no cell of the lattice, so 0 and 1 are refused;
                    // the member is assigned only after the test and keeps its old value when this
                    // throws.
                    if (vertices < 2)
                        PDL_THROW(ERR_PDF_SYNTAX);
                    shading.VerticesPerRow = vertices;
                    return true;
                },
                WriteInteger(&Self::VerticesPerRow))
        .Required(ERR_PDF_SYNTAX)
        .When("ShadingType", {"4", "5", "6", "7"})
        .Custom("Decode", ReadNumbers<Self>(&Self::Decode, EvenCount), WriteNumbers(&Self::Decode))
        .Required(ERR_PDF_SYNTAX)
        .Custom("Function", ReadFunction, WriteFunction)
        .EndWhen();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
