#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/graphics/Dictionary_SoftMask.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/adp/graphics/Halftone.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

typedef Dictionary_GraphicsStateParameter::BlendMode BlendMode;

const std::string BlendMode::normal = "Normal";
const std::string BlendMode::multiply = "Multiply";
const std::string BlendMode::screen = "Screen";
const std::string BlendMode::overlay = "Overlay";
const std::string BlendMode::darken = "Darken";
const std::string BlendMode::lighten = "Lighten";
const std::string BlendMode::colorDodge = "ColorDodge";
const std::string BlendMode::colorBurn = "ColorBurn";
const std::string BlendMode::hardLight = "HardLight";
const std::string BlendMode::softLight = "SoftLight";
const std::string BlendMode::difference = "Difference";
const std::string BlendMode::exclusion = "Exclusion";
const std::string BlendMode::hue = "Hue";
const std::string BlendMode::saturation = "Saturation";
const std::string BlendMode::color = "Color";
const std::string BlendMode::luminocity = "Luminosity";
const std::string BlendMode::compatible = "Compatible";

namespace {

// A name, or an array of names (any other element: kept as read).
bool ReadBM(Dictionary_GraphicsStateParameter& state, Document& document, const COS::ConstObjectPtr& value, bool)
{
    std::string name;
    std::vector<std::string> names;
    if (GetName(document, value, name, false))
        names.push_back(name);
    else if (!GetArrayOfName(document, value, names, false) || names.empty())
        return false;
    state.BM.swap(names);
    return true;
}

COS::ObjectPtr WriteBM(const Dictionary_GraphicsStateParameter& state)
{
    return state.BM.size() == 1 ? MakeName(state.BM.front()) : MakeArrayOfName(state.BM);
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_GraphicsStateParameter)
{
    return Schema<Self>()
        .Type({"ExtGState"})
        .Member("LW", &Self::LW)
        .Member("LC", &Self::LC)
        .Member("LJ", &Self::LJ)
        .Member("ML", &Self::ML)
        .Member("D", &Self::D)
        .Member("RI", &Self::RI)
        .Member("OP", &Self::OP)
        .Member("op", &Self::op)
        .Member("OPM", &Self::OPM)
        .Member("Font", &Self::Font)
        .Member("BG", &Self::BG).Resolve()
        .Alternatives("BG2", &Self::BG2Name, &Self::BG2)
        .Member("UCR", &Self::UCR).Resolve()
        .Alternatives("UCR2", &Self::UCR2Name, &Self::UCR2)
        .Alternatives("TR", &Self::TRName, &Self::TRArray, &Self::TR)
        .Alternatives("TR2", &Self::TR2Name, &Self::TR2Array, &Self::TR2)
        .Alternatives("HT", &Self::HTName, &Self::HT)
        .Member("FL", &Self::FL)
        .Member("SM", &Self::SM)
        .Member("SA", &Self::SA)
        .Custom("BM", ReadBM, WriteBM)
        .Alternatives("SMask", &Self::SMaskName, &Self::SMask)
        .Member("CA", &Self::CA)
        .Member("ca", &Self::ca)
        .Member("AIS", &Self::AIS)
        .Member("TK", &Self::TK);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
