/*
 * Turns a parsed inline image, a dictionary operand followed by a data string, into typed fields
 * and back. Reading takes full or abbreviated keys, while WriteDictionary emits the abbreviated
 * ones, apart from Intent, so a plain save normalises the spelling. To keep the spelling as read,
 * KeepSpelling stores the original operands with a snapshot of the decoded fields;
 * HasUnchangedSpelling compares the current fields with that snapshot, and SaveSpelling writes the
 * stored operands. KeepSpelling has to run before the other two can succeed.
 */
#include "pdl/adp/content/InlineImageOperator.h"

#include "pdl/adp/content/OperatorSupport.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/filters/FilterNames.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

using namespace Detail;

namespace {

std::uint64_t Fingerprint(const std::string& bytes)
{
    // FNV-1a: enough to tell samples changed in place from the ones read.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The families an Indexed space may have as its base when written inline.
bool IsDevice(ColorSpace::Type family)
{
    return family == ColorSpace::Type::DeviceGray || family == ColorSpace::Type::DeviceRGB ||
           family == ColorSpace::Type::DeviceCMYK;
}

// The entry under either key; a value of another kind: "PDL::ERR_PDF_SYNTAX".
COS::ConstObjectPtr Entry(const COS::Dictionary& image, const char* full, const char* abbreviation,
                          COS::Object::Type kind)
{
    const COS::ConstObjectPtr value =
        abbreviation ? image.GetAny(full, abbreviation, "") : image.Get(full);
    // A missing entry passes through as null, and the caller then leaves its field at the default.
    if (value && value->type != kind)
        PDL_THROW(ERR_PDF_SYNTAX);
    return value;
}

int TypeCode(const COS::Object& object) { return static_cast<int>(object.type); }

void SetEntry(COS::Object& image, const char* key, const COS::ObjectPtr& value)
{
    image.dictionary.Set(key, value);
}

} // namespace

Operator_BI_ID_EI::Operator_BI_ID_EI() : Operator(OperatorType::BI_ID_EI) {}

Operator_BI_ID_EI::Operator_BI_ID_EI(const COS::Content::Operator& op, PDFVersion, bool)
    : Operator(OperatorType::BI_ID_EI)
{
    CheckKeyword(op, OperatorType::BI_ID_EI);
    // The count must hold before the two operands are indexed. Version and strictness are unused,
    // as this operator has no version gate.
    CheckCount(op, 2);
    if (op.Operands[0]->type != COS::Object::Dictionary)
        PDL_THROW(ERR_PDF_SYNTAX);
    const COS::Dictionary& image = op.Operands[0]->dictionary;

    if (const COS::ConstObjectPtr bits = Entry(image, "BitsPerComponent", "BPC", COS::Object::Numeric))
        BitsPerComponent = static_cast<std::uint8_t>(bits->ToInt());
    // Fetched without Entry because the value may be a name or an array; ReadColorSpace checks the
    // kind itself.
    if (const COS::ConstObjectPtr space = image.GetAny("ColorSpace", "CS", ""))
        ReadColorSpace(*space);
    if (const COS::ConstObjectPtr height = Entry(image, "Height", "H", COS::Object::Numeric))
        Height = static_cast<std::uint32_t>(height->ToInt());
    if (const COS::ConstObjectPtr width = Entry(image, "Width", "W", COS::Object::Numeric))
        Width = static_cast<std::uint32_t>(width->ToInt());
    if (const COS::ConstObjectPtr decode = Entry(image, "Decode", "D", COS::Object::Array)) {
        Decode.reserve(decode->array.Size());
        for (std::size_t i = 0; i < decode->array.Size(); ++i) {
            const COS::Object& element = *decode->array[i];
            if (element.type != COS::Object::Numeric)
                PDL_THROW(ERR_INCONSISTENCY);
            Decode.push_back(Number(element));
        }
    }
    if (const COS::ConstObjectPtr mask = Entry(image, "ImageMask", "IM", COS::Object::Boolean))
        ImageMask = mask->ToBoolean();
    // Intent has no abbreviated key, so the null makes Entry look up the full key alone.
    if (const COS::ConstObjectPtr intent = Entry(image, "Intent", nullptr, COS::Object::Name))
        Intent = intent->text;
    if (const COS::ConstObjectPtr interpolate = Entry(image, "Interpolate", "I", COS::Object::Boolean))
        Interpolate = interpolate->ToBoolean();

    if (op.Operands[1]->type != COS::Object::String)
        PDL_THROW(ERR_PDF_SYNTAX);
    Data = op.Operands[1]->text;
}

// Accepts a name, a one-element array holding a device name, or a four-element Indexed array over
// a device base. Each error carries what was wrong: the type code, the name or the array size.
void Operator_BI_ID_EI::ReadColorSpace(const COS::Object& value)
{
    ADP::ColorSpace::Type family;
    if (value.type == COS::Object::Name) {
        // A name that is no device family is kept as text and ColorSpace stays empty;
        // WriteDictionary later writes that name back.
        if (ADP::ColorSpace::DeviceFamily(value.text, family))
            ColorSpace.Reset(new ADP::ColorSpace(family));
        else
            ColorSpaceName = value.text;
        return;
    }
    if (value.type != COS::Object::Array)
        PDL_THROW(ERR_PDF_SYNTAX, TypeCode(value));
    const COS::Array& array = value.array;
    if (array.Size() == 1) {
        if (array[0]->type != COS::Object::Name)
            PDL_THROW(ERR_PDF_SYNTAX, TypeCode(*array[0]));
        if (!ADP::ColorSpace::DeviceFamily(array[0]->text, family))
            PDL_THROW(ERR_PDF_SYNTAX, array[0]->text);
        ColorSpace.Reset(new ADP::ColorSpace(family));
        return;
    }
    // The four elements are family, base, highest index and lookup string, as in /Indexed
    // /DeviceRGB 1 and six bytes: two entries of three components.
    if (array.Size() != 4)
        PDL_THROW(ERR_PDF_SYNTAX, static_cast<unsigned long>(array.Size()));

    if (array[0]->type != COS::Object::Name)
        PDL_THROW(ERR_PDF_SYNTAX, TypeCode(*array[0]));
    if (!COS::IsCSNameIndexed(array[0]->text, true))
        PDL_THROW(ERR_PDF_SYNTAX, array[0]->text);
    Memory::SwapablePtr<ADP::ColorSpace> indexed(new ADP::ColorSpace(ADP::ColorSpace::Type::Indexed));

    if (array[1]->type != COS::Object::Name)
        PDL_THROW(ERR_PDF_SYNTAX, TypeCode(*array[1]));
    if (!ADP::ColorSpace::DeviceFamily(array[1]->text, family))
        PDL_THROW(ERR_PDF_SYNTAX, array[1]->text);
    indexed->Base.Reset(new ADP::ColorSpace(family));

    if (array[2]->type != COS::Object::Numeric)
        PDL_THROW(ERR_PDF_SYNTAX, TypeCode(*array[2]));
    indexed->HiVal = static_cast<std::uint8_t>(array[2]->ToInt());

    if (array[3]->type != COS::Object::String)
        PDL_THROW(ERR_PDF_SYNTAX, TypeCode(*array[3]));
    indexed->LookupString = array[3]->text;
    // Assigned only once all four elements have passed, so a half-built space never reaches the
    // field.
    ColorSpace = indexed;
}

// Serves saving as well as the snapshot and comparison of the kept spelling, so a field left out
// here would also go unnoticed as a change.
void Operator_BI_ID_EI::WriteDictionary(COS::Object& image) const
{
    SetEntry(image, "BPC", COS::ObjectPtr(new COS::Object(static_cast<long long>(BitsPerComponent))));
    // The name wins over ColorSpace, so code that sets a new ColorSpace must also clear
    // ColorSpaceName for it to be written.
    if (!ColorSpaceName.empty()) {
        SetEntry(image, "CS", COS::ObjectPtr(new COS::Object(ColorSpaceName, true)));
    } else if (!ColorSpace.IsEmpty()) {
        // An inline image sits inside the content stream, where an indirect reference cannot be
        // written.
        if (ColorSpace.IsIndirect())
            PDL_THROW(ERR_INCONSISTENCY);
        const ADP::ColorSpace& space = *ColorSpace.operator->();
        switch (space.Family) {
        case ADP::ColorSpace::Type::DeviceGray:
            SetEntry(image, "CS", COS::ObjectPtr(new COS::Object(std::string(COS::CS_NAME_DEVICE_GRAY_SHORT), true)));
            break;
        case ADP::ColorSpace::Type::DeviceRGB:
            SetEntry(image, "CS", COS::ObjectPtr(new COS::Object(std::string(COS::CS_NAME_DEVICE_RGB_SHORT), true)));
            break;
        case ADP::ColorSpace::Type::DeviceCMYK:
            SetEntry(image, "CS", COS::ObjectPtr(new COS::Object(std::string(COS::CS_NAME_DEVICE_CMYK_SHORT), true)));
            break;
        case ADP::ColorSpace::Type::Indexed:
            // The same limit applies inside an Indexed space: its base must be a direct device
            // space, and its lookup a string, as a stream cannot be embedded here.
            if (space.Base.IsEmpty() || space.Base.IsIndirect() || !IsDevice(space.Base->Family) ||
                !space.LookupStream.IsEmpty())
                PDL_THROW(ERR_INCONSISTENCY);
            SetEntry(image, "CS", space.SaveSerialize());
            break;
        default:
            PDL_THROW(ERR_INCONSISTENCY);
        }
    }
    SetEntry(image, "H", COS::ObjectPtr(new COS::Object(static_cast<long long>(Height))));
    SetEntry(image, "W", COS::ObjectPtr(new COS::Object(static_cast<long long>(Width))));
    // From here on, entries that are empty or false are left out, since reading without them gives
    // the same fields.
    if (!Decode.empty()) {
        const COS::ObjectPtr decode(new COS::Object());
        decode->MakeArray();
        decode->array.Reserve(Decode.size());
        for (double value : Decode)
            decode->array.PushBack(RealObject(value));
        SetEntry(image, "D", decode);
    }
    if (ImageMask)
        SetEntry(image, "IM", COS::ObjectPtr(new COS::Object(true)));
    if (!Intent.empty())
        SetEntry(image, "Intent", COS::ObjectPtr(new COS::Object(Intent, true)));
    if (Interpolate)
        SetEntry(image, "I", COS::ObjectPtr(new COS::Object(true)));
}

void Operator_BI_ID_EI::SaveSerialize(COS::Content::Operator& target) const
{
    target.Clear();
    target.Name = KeywordOf(OperatorType::BI_ID_EI);
    const COS::ObjectPtr image(new COS::Object());
    image->MakeDictionary();
    // The operand list shares this object, so filling it after the push also fills the target.
    target.Operands.push_back(image);
    WriteDictionary(*image);
    target.Operands.push_back(COS::ObjectPtr(new COS::Object(Data, false)));
}

// Call it once the fields hold the values decoded from these operands and before any edit, because
// the current fields become the baseline for later comparison. Operands are fetched with at, so
// fewer than two throws.
void Operator_BI_ID_EI::KeepSpelling(const COS::Content::Operator& spelled)
{
    std::shared_ptr<Spelling> spelling(new Spelling());
    spelling->Dictionary = spelled.Operands.at(0);
    spelling->Data = spelled.Operands.at(1);
    // The baseline goes through WriteDictionary rather than copying the dictionary as read. An
    // image read with /Width 8 thus gives /W 8 both here and in the later comparison, and the key
    // spelling does not count as a change.
    const COS::ObjectPtr decoded(new COS::Object());
    decoded->MakeDictionary();
    WriteDictionary(*decoded);
    spelling->DecodedDictionary = decoded;
    spelling->DecodedSize = Data.size();
    spelling->DecodedHash = Fingerprint(Data);
    Spelled = spelling;
}

bool Operator_BI_ID_EI::HasUnchangedSpelling() const
{
    // The size test is cheap and settles many edits before a dictionary is built or the data
    // hashed.
    if (!Spelled || Data.size() != Spelled->DecodedSize)
        return false;
    COS::Object current;
    current.MakeDictionary();
    // Fields edited into something that cannot be written inline, such as an indirect colour
    // space, count as changed here; the error is left for a real save to raise.
    try {
        WriteDictionary(current);
    } catch (const CEL::Errors&) {
        return false;
    }
    // The hash catches edits that keep the data length, and runs last because it walks every byte.
    return current.IsEqual(*Spelled->DecodedDictionary) && Fingerprint(Data) == Spelled->DecodedHash;
}

void Operator_BI_ID_EI::SaveSpelling(COS::Content::Operator& target) const
{
    // Only the presence of a spelling is tested; callers must ask HasUnchangedSpelling first, or
    // edits to the fields are missing from the output.
    if (!Spelled)
        PDL_THROW(ERR_INCONSISTENCY);
    target.Clear();
    target.Name = KeywordOf(OperatorType::BI_ID_EI);
    // New objects are made from the kept ones, so the target does not share its operand objects
    // with the stored spelling.
    target.Operands.push_back(COS::ObjectPtr(new COS::Object(*Spelled->Dictionary)));
    target.Operands.push_back(COS::ObjectPtr(new COS::Object(*Spelled->Data)));
}

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
