/*
 * Undoes the filters of inline images on their way to the next consumer. Consume forwards an
 * operator as it came unless it is an inline image with data and a filter entry. Such an image is
 * copied, DecodeImageData decodes the copy's string in place, and the filter keys are dropped
 * before the target gets it. DecodeImageData brings the filter and parameter entries into two
 * lists of equal length and calls DecodeOne for each pair.
 */
#include "pdl/cos/content/Decoder.h"

#include <string>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/BasicFilters.h"
#include "pdl/cos/filters/CCITTFax.h"
#include "pdl/cos/filters/DCT.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/cos/filters/LZW.h"
#include "pdl/cos/filters/Predictor.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Content {

namespace {

ObjectPtr NewNull() { return ObjectPtr(new Object(nullptr)); }

// Returns false for another operator and true for an inline image with a dictionary and then a
// string; other operands throw, so after true both can be used untested.
bool IsInlineImage(const Operator& op)
{
    if (!IsInlineImageName(op.Name))
        return false;
    if (op.Operands.size() != 2 || !op.Operands[0] || op.Operands[0]->type != Object::Dictionary ||
        !op.Operands[1] || op.Operands[1]->type != Object::String)
        PDL_THROW(ERR_WRONG_PARAM);
    return true;
}

void DecodeOne(const std::string& name, const ConstObjectPtr& parms, const Object& image, std::string& data,
               PDFVersion version, bool strict)
{
    // A null object in the list stands for no parameters, so the filters get an empty pointer.
    const ConstObjectPtr params = parms && parms->type == Object::Null ? ConstObjectPtr() : parms;
    if (IsFilterNameASCIIHex(name, true)) {
        Filter::ASCIIHexDecode(data);
    } else if (IsFilterNameASCII85(name, true)) {
        Filter::ASCII85Decode(data);
    } else if (IsFilterNameLZW(name, true)) {
        Filter::LZWDecode(data, params, nullptr);
        // The predictor was applied before compression, so it is undone after it; the same holds
        // for Flate.
        Filter::PredictorDecode(data, params, nullptr);
    } else if (IsFilterNameFlate(name, true)) {
        // Version 1 is PDF 1.1, and Flate came with 1.2; without strict the version does not
        // matter.
        if (strict && version <= 1)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        Filter::FlateDecode(data);
        Filter::PredictorDecode(data, params, nullptr);
    } else if (IsFilterNameRunLength(name, true)) {
        Filter::RunLengthDecode(data);
    } else if (IsFilterNameCCITTFax(name, true)) {
        Filter::CCITTFaxDecode(data, image, params, nullptr);
    } else if (IsFilterNameDCT(name, true)) {
        Filter::DCTDecode(data, image, params, nullptr);
    } else {
        PDL_THROW(ERR_PDF_SYNTAX);
    }
}

} // namespace

Decoder::Decoder(PDFVersion version, bool strict, Consumer& target)
    : Strict(strict), Version(version), Target(target)
{
}

void DecodeImageData(const Object& image, std::string& data, PDFVersion version, bool strict)
{
    const ConstObjectPtr filter = image.dictionary.GetAny("F", "Filter", "");
    if (!filter)
        return;

    ConstObjectPtr filters;
    if (filter->type == Object::Name) {
        ObjectPtr list(new Object());
        list->MakeArray();
        list->array.PushBack(ObjectPtr(new Object(*filter)));
        filters = list;
    } else if (filter->type == Object::Array) {
        filters = filter;
    } else {
        ObjectPtr list(new Object());
        list->MakeArray();
        filters = list;
    }
    const std::size_t count = filters->array.Size();

    ConstObjectPtr parms = image.dictionary.GetAny("DP", "DecodeParms", "DecodeParams");
    // An empty list, as for a stream, gives no parameters to any filter.
    if (!parms || (parms->type == Object::Array && parms->array.Size() == 0)) {
        ObjectPtr list(new Object());
        list->MakeArray();
        for (std::size_t i = 0; i < count; ++i)
            list->array.PushBack(NewNull());
        parms = list;
    } else if (parms->type == Object::Dictionary) {
        ObjectPtr list(new Object());
        list->MakeArray();
        list->array.PushBack(ObjectPtr(new Object(*parms)));
        parms = list;
    }
    // With two filters, a lone parameter dictionary has become a list of one, so 1 against 2
    // throws here, before any data is decoded.
    if (parms->array.Size() != count)
        PDL_THROW(ERR_PDF_SYNTAX);

    // The first filter listed is the outermost: with ASCII85 and then LZW, the text becomes LZW
    // bytes first. If a later filter fails, data stays decoded by the earlier ones.
    for (std::size_t i = 0; i < count; ++i) {
        const ConstObjectPtr name = filters->array[i];
        if (name->type != Object::Name)
            PDL_THROW(ERR_PDF_SYNTAX);
        DecodeOne(name->text, parms->array[i], image, data, version, strict);
    }
}

bool Decoder::Consume(const Operator& op)
{
    if (!IsInlineImage(op) || op.Operands[1]->text.empty())
        return Target.Consume(op);

    if (!op.Operands[0]->dictionary.GetAny("F", "Filter", ""))
        return Target.Consume(op);
    // The copy is this call's own: the target may take its decoded samples.
    Operator copy(op);
    Object& image = *copy.Operands[0];
    DecodeImageData(image, copy.Operands[1]->text, Version, Strict);
    // Must follow the decoding, which reads these entries; a filter key left behind would describe
    // the plain samples as still encoded.
    for (const char* key : {"Filter", "F", "DecodeParms", "DP", "DecodeParams"})
        image.dictionary.Erase(key);
    return Target.ConsumeExpiring(copy);
}

} // namespace Content
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
