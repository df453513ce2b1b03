/*
 * Reads a PDF colour space from a name or an array into typed members and writes it back, together
 * with the data those members cannot hold. The reading constructor finds the family name, copies
 * the array elements and hands over to the reader of that family, which creates nested spaces and
 * functions through handles. Values read through a reference are noted by array index beside the
 * copies. On saving, SaveSerialize builds the elements from the members, and WriteArray merges in
 * the copies while the family is still the one read. The defaults set before reading are also what
 * saving compares with to leave entries out.
 */
#include "pdl/adp/colors/ColorSpace.h"

#include <algorithm>

#include "pdl/adp/CreateHandle.h"
#include "pdl/adp/colors/Dictionary_CS_DeviceN_Attributes.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/colors/Stream_ICC_Profile.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// Upper bound of the constructor's range check; it has to name the highest value of the
// enumeration.
const std::int32_t kLastFamily = static_cast<std::int32_t>(ColorSpace::Type::DeviceN);

// Apart from kWhite, these defaults have two uses: SetDefaults fills them in for absent entries,
// and WriteCalOrLab leaves out an entry equal to them. Changing one therefore changes both reading
// and saving.
const std::array<double, 3> kWhite = {1, 1, 1};
const std::array<double, 3> kBlack = {0, 0, 0};
const std::array<double, 3> kGamma3 = {1, 1, 1};
const std::array<double, 9> kIdentity3 = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const std::array<double, 4> kLabRange = {-100, 100, -100, 100};

// The kinds accepted where a nested colour space is expected. A reference passes on its kind
// alone; what it names is not looked at here.
bool IsArrayElement(const COS::Object& value)
{
    return value.type == COS::Object::Name || value.type == COS::Object::Array ||
           value.type == COS::Object::Reference;
}

COS::ConstObjectPtr Copy(const COS::ConstObjectPtr& value) { return COS::ConstObjectPtr(new COS::Object(*value)); }

// The object behind a reference, for an element that must be a name, a
// number or a names array; a reference that cannot be read is a syntax error.
COS::ConstObjectPtr Fetched(Document& document, const COS::ConstObjectPtr& reference)
{
    COS::ObjectPtr fetched;
    // GetCOSObject returns its errors, so an empty result means success; a missing object is still
    // refused, because callers dereference what they get.
    if (!document.GetCOSObject(*reference, fetched).empty() || !fetched)
        PDL_THROW(ERR_PDF_SYNTAX);
    return fetched;
}

// False, writing nothing, unless the object is a direct array of exactly
// `count` elements; the numbers are stored up to the first element that is
// none, where it gives false.
template <std::size_t N>
bool FillArrayOfDoubles(const COS::ConstObjectPtr& object, std::array<double, N>& values)
{
    // References are not followed, neither for the array nor for a number in it; an entry given
    // that way counts as not fitting.
    if (!object || object->type != COS::Object::Array || object->array.Size() != N)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        const COS::ConstObjectPtr element = object->array[i];
        if (element->type != COS::Object::Numeric)
            return false;
        values[i] = element->ToDouble();
    }
    return true;
}

// Exact comparison: a NaN differs from everything.
template <std::size_t N>
bool Equal(const std::array<double, N>& values, const std::array<double, N>& expected)
{
    // Because a NaN is never equal to a default, it reaches MakeDouble on saving and throws there
    // instead of being dropped in silence.
    for (std::size_t i = 0; i < N; ++i)
        if (!(values[i] == expected[i]))
            return false;
    return true;
}

template <std::size_t N>
COS::ObjectPtr MakeArray(const std::array<double, N>& values)
{
    return MakeArrayOfDouble(values.data(), N);
}

// Depends on Family, so it must run again whenever the family changes during reading.
void SetDefaults(ColorSpace& space)
{
    space.WhitePoint = kWhite;
    space.BlackPoint = kBlack;
    space.CalRGBParams.Gamma = kGamma3;
    space.CalRGBParams.Matrix = kIdentity3;
    // CalGray and Lab share storage with the CalRGB values just written, so their own defaults
    // must come after them. Without the Lab case its range would lie over the gamma and the first
    // matrix number and read 1 1 1 1.
    switch (space.Family) {
    case ColorSpace::Type::CalGray:
        space.CalGrayParams.Gamma = 1;
        break;
    case ColorSpace::Type::Lab:
        space.LabParams.Range = kLabRange;
        break;
    default:
        break;
    }
}

} // namespace

// Defined here, where the function and attribute types its handles point to are complete; the
// header just declares them forward.
ColorSpace::DeviceN::DeviceN() = default;

// On a false result family is left untouched. The reading constructor relies on that when it
// passes its own Family member and goes on to test other names.
bool ColorSpace::DeviceFamily(const std::string& name, Type& family)
{
    if (COS::IsCSNameDeviceGray(name, true))
        family = ColorSpace::Type::DeviceGray;
    else if (COS::IsCSNameDeviceRGB(name, true))
        family = ColorSpace::Type::DeviceRGB;
    else if (COS::IsCSNameDeviceCMYK(name, true))
        family = ColorSpace::Type::DeviceCMYK;
    else
        return false;
    return true;
}

ColorSpace::ColorSpace(Type family)
    : CommonProperties(SwappingPriority::Low), Family(family), CalRGBParams(), m_ReadFamily(family)
{
    // The enumeration has a fixed underlying type, so a cast can bring in any 32-bit number; both
    // ends are checked.
    const std::int32_t value = static_cast<std::int32_t>(family);
    if (value < 0 || value > kLastFamily)
        PDL_THROW(ERR_WRONG_PARAM);
    SetDefaults(*this);
}

ColorSpace::ColorSpace(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(SwappingPriority::Low, document, object), Family(Type::DeviceGray), CalRGBParams(),
      m_ReadFamily(Type::DeviceGray)
{
    SetDefaults(*this);
    if (object->type == COS::Object::Name) {
        // m_ReadFamily can stay DeviceGray on this path, since a bare name leaves no elements or
        // entries to write back.
        if (DeviceFamily(object->text, Family))
            return;
        if (object->text != "Pattern")
            PDL_THROW(ERR_PDF_SYNTAX);
        // A bare Pattern has no underlying space and is saved as an array holding just the name.
        Family = m_ReadFamily = Type::Pattern;
        return;
    }
    if (object->type != COS::Object::Array)
        PDL_THROW(ERR_PDF_SYNTAX);
    const COS::Array& array = object->array;
    if (array.Empty())
        return;
    // Going through Checked notes a family name given by reference under index 0, so that saving
    // can restore the reference.
    const COS::ConstObjectPtr family = Checked(document, *object, 0);
    if (family->type != COS::Object::Name)
        PDL_THROW(ERR_PDF_SYNTAX);
    const std::string& name = family->text;
    if (DeviceFamily(name, Family)) {
        m_ReadFamily = Family;
        // An array such as [/DeviceRGB] is saved as the bare name, so the note for index 0 has no
        // array to go into.
        m_Resolved.clear();
        return;
    }
    // Copied in full and in order, so an index into m_ReadElements is also the index in the array
    // read; m_Resolved and WriteArray count on this.
    for (std::size_t i = 0; i < array.Size(); ++i)
        m_ReadElements.push_back(Copy(array[i]));

    if (name == "CalGray" || name == "CalRGB" || name == "Lab") {
        Family = name == "CalGray" ? Type::CalGray : name == "CalRGB" ? Type::CalRGB : Type::Lab;
        // The first call ran with Family at DeviceGray; this one puts the right defaults into the
        // shared storage before the dictionary overrides them.
        SetDefaults(*this);
        ReadCalOrLab(document, *object);
    } else if (name == "ICCBased") {
        // A stream is an indirect object in PDF, so the profile can be given by reference alone.
        if (array.Size() < 2 || array[1]->type != COS::Object::Reference)
            PDL_THROW(ERR_PDF_SYNTAX);
        Family = Type::ICCBased;
        ICCStream = Stream_ICC_Profile::Create(document, array[1], false);
    } else if (COS::IsCSNameIndexed(name, true)) {
        ReadIndexed(document, *object);
    } else if (name == "Pattern") {
        // One element means no underlying space and two give one. Unlike the other array families,
        // extra elements are refused here instead of kept.
        if (array.Size() > 2)
            PDL_THROW(ERR_PDF_SYNTAX);
        Family = Type::Pattern;
        if (array.Size() == 2)
            Underlying = Create(document, array[1], false);
    } else if (name == "Separation") {
        ReadSeparation(document, *object);
    } else if (name == "DeviceN") {
        ReadDeviceN(document, *object);
    } else {
        PDL_THROW(ERR_PDF_SYNTAX);
    }
    // Set once the reader has succeeded. If a caller changes Family later, the two differ and the
    // kept data, which belongs to the old family, stays out of the saved object.
    m_ReadFamily = Family;
}

ColorSpace::~ColorSpace() = default;

// Some producers give the family name, the colourant name or the highest
// index as a reference: the checks see the object it names, and a save
// writes the reference back while the value stays as read.
COS::ConstObjectPtr ColorSpace::Checked(Document& document, const COS::Object& array, std::size_t at)
{
    // The index is not checked here; callers make sure of the array size first.
    const COS::ConstObjectPtr element = array.array[at];
    if (element->type != COS::Object::Reference)
        return element;
    const COS::ConstObjectPtr fetched = Fetched(document, element);
    Resolve(at, fetched);
    return fetched;
}

void ColorSpace::Resolve(std::size_t at, const COS::ConstObjectPtr& value)
{
    // Grows on demand: noting index 2 in an empty vector makes three places, with 0 and 1 left
    // null, meaning not read through a reference.
    if (m_Resolved.size() <= at)
        m_Resolved.resize(at + 1);
    m_Resolved[at] = value;
}

// The dictionary may be given by reference in each of the three families.
void ColorSpace::ReadCalOrLab(Document& document, const COS::Object& array)
{
    if (array.array.Size() < 2)
        PDL_THROW(ERR_PDF_SYNTAX);
    COS::ConstObjectPtr parameters = array.array[1];
    // This reference is not noted in m_Resolved, so the dictionary is saved as a direct one.
    if (parameters->type == COS::Object::Reference) {
        COS::ObjectPtr fetched;
        if (!document.GetCOSObject(*parameters, fetched).empty() || !fetched)
            PDL_THROW(ERR_PDF_SYNTAX);
        parameters = fetched;
    }
    if (parameters->type != COS::Object::Dictionary)
        PDL_THROW(ERR_PDF_SYNTAX);
    const COS::Dictionary& entries = parameters->dictionary;
    // Keys whose values went into members. The loop at the end keeps the entries not listed here,
    // so a key must be added as soon as its value is modelled.
    std::vector<std::string> taken;

    if (!FillArrayOfDoubles(entries.Get("WhitePoint"), WhitePoint))
        PDL_THROW(ERR_PDF_SYNTAX);
    const double xw = WhitePoint[0], yw = WhitePoint[1], zw = WhitePoint[2];
    // Written as negated comparisons so that a NaN fails as well. For CalRGB [0.95 0.98 1.09]
    // becomes [0.95 1 1.09], and [0 1 1.09] becomes [1 1 1.09]; the other two families throw.
    if (!(xw > 0) || !(zw > 0) || yw != 1) {
        if (Family != Type::CalRGB)
            PDL_THROW(ERR_PDF_SYNTAX);
        CEL::Errors warning;
        PDL_ADD_BACK(warning, ERR_PDF_SYNTAX, xw, yw, zw);
        COS::ReportWarning(warning);
        WhitePoint = {xw > 0 ? xw : 1, 1, zw > 0 ? zw : 1};
    }
    taken.push_back("WhitePoint");

    if (const COS::ConstObjectPtr value = entries.Get("BlackPoint")) {
        if (FillArrayOfDoubles(value, BlackPoint)) {
            // One negative component resets all three. The key still counts as taken, so the value
            // read is not kept for saving.
            if (BlackPoint[0] < 0 || BlackPoint[1] < 0 || BlackPoint[2] < 0)
                BlackPoint = kBlack;
            taken.push_back("BlackPoint");
        }
    }
    if (Family == Type::CalGray) {
        const COS::ConstObjectPtr value = entries.Get("Gamma");
        if (value && value->type == COS::Object::Numeric) {
            const double gamma = value->ToDouble();
            // Zero, negative and NaN values all end as 0, which differs from the default 1 and is
            // therefore written on saving.
            CalGrayParams.Gamma = gamma > 0 ? gamma : 0;
            taken.push_back("Gamma");
        }
    } else if (Family == Type::CalRGB) {
        if (const COS::ConstObjectPtr value = entries.Get("Gamma")) {
            if (FillArrayOfDoubles(value, CalRGBParams.Gamma)) {
                // One bad component resets the whole gamma: [2.2 0 2.2] becomes [1 1 1]. The
                // assignment changes the array being looped over, but the rest is then 1 and
                // passes.
                for (double gamma : CalRGBParams.Gamma)
                    if (!(gamma > 0))
                        CalRGBParams.Gamma = kGamma3;
                taken.push_back("Gamma");
            }
        }
        if (const COS::ConstObjectPtr value = entries.Get("Matrix"))
            if (FillArrayOfDoubles(value, CalRGBParams.Matrix))
                taken.push_back("Matrix");
    } else if (const COS::ConstObjectPtr value = entries.Get("Range")) {
        if (FillArrayOfDoubles(value, LabParams.Range)) {
            const std::array<double, 4>& range = LabParams.Range;
            // Just a reversed pair brings the default back, for both axes at once; equal bounds
            // are accepted.
            if (range[0] > range[1] || range[2] > range[3])
                LabParams.Range = kLabRange;
            taken.push_back("Range");
        }
    }

    // What is left was either not modelled or did not fit its member; WriteCalOrLab puts it back.
    for (std::size_t i = 0; i < entries.Size(); ++i) {
        const COS::Dictionary::DicItem& item = entries[i];
        if (std::find(taken.begin(), taken.end(), item.key) == taken.end())
            m_OtherEntries.Set(item.key, COS::ObjectPtr(new COS::Object(*item.value)));
    }
}

void ColorSpace::ReadIndexed(Document& document, const COS::Object& array)
{
    if (array.array.Size() < 4)
        PDL_THROW(ERR_PDF_SYNTAX);
    Family = Type::Indexed;
    const COS::ConstObjectPtr base = array.array[1];
    // Create gives an empty handle for a wrong kind without an error, so the kind must be checked
    // first.
    if (!IsArrayElement(*base))
        PDL_THROW(ERR_PDF_SYNTAX);
    Base = Create(document, base, false);

    const COS::ConstObjectPtr hiVal = Checked(document, array, 2);
    if (hiVal->type != COS::Object::Numeric)
        PDL_THROW(ERR_PDF_SYNTAX);
    // The range check makes the cast to 8 bits below lossless: 255 is the highest index accepted
    // and 256 throws.
    const std::int64_t value = hiVal->ToInt();
    if (value < 0 || value > 255)
        PDL_THROW(ERR_PDF_SYNTAX);
    HiVal = static_cast<std::uint8_t>(value);

    const COS::ConstObjectPtr lookup = array.array[3];
    if (lookup->type == COS::Object::Reference) {
        // A reference may name a stream or a string. It is resolved at once so that an empty
        // handle tells that it is no stream, and the string is tried next.
        LookupStream = Stream::Create(document, lookup, true);
        if (LookupStream.IsEmpty())
            GetString(document, lookup, LookupString, true);
    } else if (lookup->type == COS::Object::String) {
        LookupString = lookup->text;
    } else {
        PDL_THROW(ERR_PDF_SYNTAX);
    }
}

void ColorSpace::ReadSeparation(Document& document, const COS::Object& array)
{
    const COS::Array& elements = array.array;
    if (elements.Size() < 4)
        PDL_THROW(ERR_PDF_SYNTAX);
    Family = Type::Separation;
    const COS::ConstObjectPtr colorant = Checked(document, array, 1);
    // The name is tested after Checked has followed a reference, while the alternate space is
    // tested as it stands and may remain a reference.
    if (colorant->type != COS::Object::Name || !IsArrayElement(*elements[2]))
        PDL_THROW(ERR_PDF_SYNTAX);
    ColorantName = colorant->text;
    AlternateSpace = Create(document, elements[2], false);
    // The kind is not checked: if the handle stays empty, WriteArray puts element 3 back as read.
    TintTransform = Function::Create(document, elements[3], false);
}

// The tint transform may be a direct function, as for Separation.
void ColorSpace::ReadDeviceN(Document& document, const COS::Object& array)
{
    const COS::Array& elements = array.array;
    if (elements.Size() < 4)
        PDL_THROW(ERR_PDF_SYNTAX);
    Family = Type::DeviceN;
    const COS::ConstObjectPtr names = Checked(document, array, 1);
    if (names->type != COS::Object::Array || names->array.Empty())
        PDL_THROW(ERR_PDF_SYNTAX);
    // A copy of the names array with its references replaced by the names they give, made at the
    // first reference found. For [/Cyan 7 0 R], with 7 0 R naming /Spot, it holds [/Cyan /Spot]
    // and the array read stays as it was.
    COS::ObjectPtr fetchedNames;
    for (std::size_t i = 0; i < names->array.Size(); ++i) {
        COS::ConstObjectPtr colorant = names->array[i];
        if (colorant->type == COS::Object::Reference) {
            colorant = Fetched(document, colorant);
            if (!fetchedNames)
                fetchedNames.reset(new COS::Object(*names));
            fetchedNames->array[i] = COS::ObjectPtr(new COS::Object(*colorant));
        }
        if (colorant->type != COS::Object::Name)
            PDL_THROW(ERR_PDF_SYNTAX);
        DeviceNParams.Names.push_back(colorant->text);
    }
    // Must follow Checked, because it replaces the note made when the whole array was a reference.
    // Saving compares against plain names, so the noted value has to have none of its references
    // left.
    if (fetchedNames)
        Resolve(1, fetchedNames);
    if (!IsArrayElement(*elements[2]))
        PDL_THROW(ERR_PDF_SYNTAX);
    DeviceNParams.AlternateSpace = Create(document, elements[2], false);
    DeviceNParams.TintTransform = Function::Create(document, elements[3], false);
    // A fifth element of another kind is no error; Attributes stays empty and the element is
    // written back from the copies.
    if (elements.Size() > 4 &&
        (elements[4]->type == COS::Object::Reference || elements[4]->type == COS::Object::Dictionary))
        DeviceNParams.Attributes = Dictionary_CS_DeviceN_Attributes::Create(document, elements[4], false);
}

Memory::SwapablePtr<ColorSpace> ColorSpace::Create(Document& document, const COS::ConstObjectPtr& object,
                                                   bool resolve)
{
    // The test tells CreateHandle which kinds can be a colour space at all; malformed content is
    // left to the reading constructor.
    return CreateHandle<ColorSpace>(document, object, resolve, [](Document&, const COS::ConstObjectPtr& value) {
        return value->type == COS::Object::Name || value->type == COS::Object::Array;
    });
}

namespace {

// Differs from Serialize for an empty handle: the empty pointer tells WriteArray that the place is
// open, where a null object would be written as the element.
COS::ObjectPtr Handle(const Memory::SwapablePtrBase& handle)
{
    return handle.IsEmpty() ? COS::ObjectPtr() : Serialize(handle);
}

} // namespace

COS::ObjectPtr ColorSpace::SaveSerialize() const
{
    // There is no default case, and each case returns or throws, so the throw after the switch is
    // reached just for a Family outside the enumeration.
    switch (Family) {
    case Type::DeviceGray:
        return MakeName("DeviceGray");
    case Type::DeviceRGB:
        return MakeName("DeviceRGB");
    case Type::DeviceCMYK:
        return MakeName("DeviceCMYK");
    case Type::CalGray:
        return WriteArray("CalGray", {WriteCalOrLab()});
    case Type::CalRGB:
        return WriteArray("CalRGB", {WriteCalOrLab()});
    case Type::Lab:
        return WriteArray("Lab", {WriteCalOrLab()});
    case Type::ICCBased:
        return WriteArray("ICCBased", {Handle(ICCStream)});
    // A lookup stream takes precedence over the string, so a caller who sets LookupString must
    // also empty LookupStream.
    case Type::Indexed:
        return WriteArray("Indexed", {Handle(Base), MakeInteger(HiVal),
                                      LookupStream.IsEmpty() ? MakeString(LookupString) : Serialize(LookupStream)});
    case Type::Pattern:
        return WriteArray("Pattern", {Handle(Underlying)});
    case Type::Separation:
        return WriteArray("Separation", {MakeName(ColorantName), Handle(AlternateSpace), Handle(TintTransform)});
    case Type::DeviceN: {
        // Without names the writer gives the empty pointer. WriteArray would take that for an open
        // place and could bring back the names read earlier, hence the throw.
        const COS::ObjectPtr names = MakeArrayOfName(DeviceNParams.Names);
        if (!names)
            PDL_THROW(ERR_WRONG_PARAM);
        return WriteArray("DeviceN", {names, Handle(DeviceNParams.AlternateSpace),
                                      Handle(DeviceNParams.TintTransform), Handle(DeviceNParams.Attributes)});
    }
    }
    PDL_THROW(ERR_INCONSISTENCY);
}

COS::ObjectPtr ColorSpace::WriteCalOrLab() const
{
    COS::ObjectPtr parameters(new COS::Object());
    parameters->MakeDictionary();
    COS::Dictionary& entries = parameters->dictionary;
    // Written even at its default, since ReadCalOrLab refuses a dictionary without it.
    entries.Set("WhitePoint", MakeArray(WhitePoint));
    if (!Equal(BlackPoint, kBlack))
        entries.Set("BlackPoint", MakeArray(BlackPoint));
    if (Family == Type::CalGray) {
        if (!(CalGrayParams.Gamma == 1))
            entries.Set("Gamma", MakeDouble(CalGrayParams.Gamma));
    } else if (Family == Type::CalRGB) {
        if (!Equal(CalRGBParams.Gamma, kGamma3))
            entries.Set("Gamma", MakeArray(CalRGBParams.Gamma));
        if (!Equal(CalRGBParams.Matrix, kIdentity3))
            entries.Set("Matrix", MakeArray(CalRGBParams.Matrix));
    } else if (!Equal(LabParams.Range, kLabRange)) {
        entries.Set("Range", MakeArray(LabParams.Range));
    }
    // Members win over kept entries. A CalRGB Gamma that was no array goes back as read while the
    // member is still [1 1 1]; once a caller sets [2.2 2.2 2.2], that is written instead.
    if (Family == m_ReadFamily)
        for (std::size_t i = 0; i < m_OtherEntries.Size(); ++i)
            if (!entries.Get(m_OtherEntries[i].key))
                entries.Set(m_OtherEntries[i].key, COS::ObjectPtr(new COS::Object(*m_OtherEntries[i].value)));
    return parameters;
}

// The family name takes index 0, so elements[i] belongs at index i + 1 of the array read.
COS::ObjectPtr ColorSpace::WriteArray(const char* name, const std::vector<COS::ObjectPtr>& elements) const
{
    const bool read = Family == m_ReadFamily;
    // An element read through a reference goes back as that reference while
    // its value is the one read.
    const auto asRead = [&](std::size_t at, const COS::ObjectPtr& value) {
        // If the highest index 255 was read through 5 0 R, an unchanged HiVal writes 5 0 R again
        // and a HiVal of 15 writes a direct 15. The size of m_ReadElements is tested separately
        // because callers may clear that public member while m_Resolved keeps its notes.
        if (read && at < m_Resolved.size() && m_Resolved[at] && at < m_ReadElements.size() &&
            value->IsEqual(*m_Resolved[at]))
            return COS::ObjectPtr(new COS::Object(*m_ReadElements[at]));
        return value;
    };
    COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    array->array.PushBack(asRead(0, MakeName(name)));
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // An empty pointer is filled from the copies, so emptying a handle alone brings the
        // element read back. With no copy for that place nothing is pushed.
        if (elements[i])
            array->array.PushBack(asRead(i + 1, elements[i]));
        else if (read && i + 1 < m_ReadElements.size())
            array->array.PushBack(COS::ObjectPtr(new COS::Object(*m_ReadElements[i + 1])));
    }
    // Appends what followed the family's own elements: for [/CalGray dictionary extra] there is
    // one element, so copying starts at index 2 with the extra.
    if (read)
        for (std::size_t i = elements.size() + 1; i < m_ReadElements.size(); ++i)
            array->array.PushBack(COS::ObjectPtr(new COS::Object(*m_ReadElements[i])));
    return array;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
