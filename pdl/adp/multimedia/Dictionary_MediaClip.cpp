/*
 * Reads and writes a media clip whose layout depends on /S. The schema maps /S to a Subtype and
 * then offers two conditional blocks: the MCS rows bind straight to members of the clip, while the
 * MCD rows go through custom functions that reach into ClipData. The row for /N stands outside
 * both blocks and serves either kind.
 */
#include "pdl/adp/multimedia/Dictionary_MediaClip.h"

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Bimap.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/ValueIO.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/multimedia/Dictionary_Media_ClipData_MH_BE.h"
#include "pdl/adp/multimedia/Dictionary_Media_ClipSection_MH_BE.h"
#include "pdl/adp/multimedia/Dictionary_Media_Permissions.h"
#include "pdl/adp/multimedia/Dictionary_Media_Players.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// The names here must stay the same as those in the When conditions of the schema, which select
// the block by name.
const Bimap<COS::NameString, Dictionary_MediaClip::Subtype>& MediaClipSubtypes()
{
    static const Bimap<COS::NameString, Dictionary_MediaClip::Subtype> table = {
        {COS::NameConvert("MCD"), Dictionary_MediaClip::Subtype::MCD},
        {COS::NameConvert("MCS"), Dictionary_MediaClip::Subtype::MCS}};
    return table;
}

typedef Dictionary_MediaClip::SMCD SMCD;

// A content type is written only when it is set.
bool Writes(const ASCIIString& text) { return !text.empty(); }
// Serves the field types other than ASCIIString; for that one the plain overload above is the
// better match.
template <class M>
bool Writes(const M& field)
{
    return ValueIO<M>::Writes(field);
}

// The entries of a media clip data live in ClipData, out of reach of member
// rows: each has a custom row over its field.
template <class M>
Schema<Dictionary_MediaClip>::ReadFunc ReadField(M SMCD::*field)
{
    // The member pointer is captured by value, so the function stays usable after ReadField has
    // returned.
    return [field](Dictionary_MediaClip& clip, Document& document, const COS::ConstObjectPtr& value,
                   bool required) {
        M& target = clip.ClipData.*field;
        // Both conditions must hold: a value that reads well but leaves nothing to write, such as
        // an empty /CT, is reported as false.
        return ValueIO<M>::Read(document, value, target, required) && Writes(target);
    };
}

// Counterpart of ReadField, using the same Writes test, so a field that the reader would report as
// false yields a null object here.
template <class M>
Schema<Dictionary_MediaClip>::WriteFunc WriteField(M SMCD::*field)
{
    return [field](const Dictionary_MediaClip& clip) {
        const M& source = clip.ClipData.*field;
        return Writes(source) ? ValueIO<M>::Write(source) : COS::ObjectPtr();
    };
}

// /D of a media clip data: a file specification or a form XObject.
bool ReadData(Dictionary_MediaClip& clip, Document& document, const COS::ConstObjectPtr& value, bool)
{
    // Both types are tried on the same value and both fields are assigned on each call, so no
    // earlier /D survives. One success is enough; the result is false only when both come out
    // empty.
    SMCD& data = clip.ClipData;
    data.D_FileSpecification = Dictionary_FileSpecification::Create(document, value, true);
    data.D_Form = Stream_XObject_Form::Create(document, value, true);
    return !data.D_FileSpecification.IsEmpty() || !data.D_Form.IsEmpty();
}

COS::ObjectPtr WriteData(const Dictionary_MediaClip& clip)
{
    const SMCD& data = clip.ClipData;
    // The form is tested first because one /D may have filled both fields and only one object can
    // be returned.
    if (!data.D_Form.IsEmpty())
        return Serialize(data.D_Form);
    if (!data.D_FileSpecification.IsEmpty())
        return Serialize(data.D_FileSpecification);
    return COS::ObjectPtr();
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_MediaClip)
{
    // /D, /Alt, /MH and /BE appear in both blocks with different targets. Under MCS, /D is another
    // clip and must be present; under MCD it goes to ReadData, which accepts a file specification
    // or a form. EndWhen closes the condition, and a row for one kind only must stand before it.
    return Schema<Self>()
        .Type({"MediaClip"})
        .Member("S", &Self::S, MediaClipSubtypes()).Required(ERR_PDF_SYNTAX)
        .When("S", {"MCS"})
        .Member("D", &Self::D).Present(ERR_PDF_SYNTAX)
        .Member("Alt", &Self::Alt)
        .Member("MH", &Self::MH)
        .Member("BE", &Self::BE)
        .When("S", {"MCD"})
        .Custom("D", ReadData, WriteData)
        .Custom("CT", ReadField(&SMCD::CT), WriteField(&SMCD::CT)).Strict()
        .Custom("P", ReadField(&SMCD::P), WriteField(&SMCD::P))
        .Custom("Alt", ReadField(&SMCD::Alt), WriteField(&SMCD::Alt))
        .Custom("PL", ReadField(&SMCD::PL), WriteField(&SMCD::PL))
        .Custom("MH", ReadField(&SMCD::MH), WriteField(&SMCD::MH))
        .Custom("BE", ReadField(&SMCD::BE), WriteField(&SMCD::BE))
        .EndWhen()
        .Member("N", &Self::N);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
