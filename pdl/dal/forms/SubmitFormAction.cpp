/*
 * Translates a submit-form action between its PDF dictionary and plain members. One constructor
 * reads the URL, the field list and the flag word from a dictionary, the other takes the same
 * values from the caller, and MakeADPObject turns the members back into a dictionary. Both
 * directions share one set of flag bits, so a new option has to be added to the reading
 * constructor and to MakeADPObject alike. Reading is more lenient than writing: flag words with
 * several format bits are accepted, but only one format is kept and written.
 */
#include "pdl/dal/forms/SubmitFormAction.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/FileSpecificationText.h"
#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// The /Flags bits of the submit-form action.
enum : std::uint32_t {
    // This bit has the opposite sense of m_Include: set means that the listed fields are left out.
    FlagExclude = 1,
    FlagIncludeNoValueFields = 2,
    FlagExportFormat = 4,
    FlagGetMethod = 8,
    FlagSubmitCoordinates = 0x10,
    FlagXFDF = 0x20,
    FlagIncludeAppendSaves = 0x40,
    FlagIncludeAnnotations = 0x80,
    FlagSubmitPDF = 0x100,
    FlagCanonicalFormat = 0x200,
    FlagExclNonUserAnnots = 0x400,
    FlagExclFKey = 0x800,
    // The sequence skips 0x1000. Together the bits make 0x2FFF.
    FlagEmbedForm = 0x2000
};

} // namespace

SubmitFormAction::SubmitFormAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core)
    : Action(Type::SubmitForm, dictionary, core)
{
    // The type is checked before any entry is read, because the entries below have their meaning
    // only in a submit-form action.
    RequireType(dictionary, Type::SubmitForm, false);
    DictionaryPtr self = dictionary;
    const ADP::Memory::AutoLockPtr pin(self);
    const ADP::Memory::SwapablePtr<ADP::Dictionary_FileSpecification> specification = self->SubmitForm_F;
    if (!specification.IsEmpty() && COS::NameConvert(specification->FS) == "URL") {
        // Once the specification says it is a URL, an empty /F is an error, and the plain string
        // form is not tried instead.
        if (specification->F.empty())
            PDL_THROW(ERR_PDF_STRUCTURE);
        m_URL = FileSpecificationStringURL2URI(specification->F);
    } else {
        // Reached without a file specification and also with one whose /FS is not URL. Either way
        // a string has to be there.
        const ADP::Memory::SwapablePtr<ADP::String> text = self->SubmitForm_F_String;
        if (text.IsEmpty())
            PDL_THROW(ERR_PDF_STRUCTURE);
        m_URL = FileSpecificationStringURL2URI(text->m_Value);
    }
    const std::uint32_t flags = self->SubmitForm_Flags & ADP::Dictionary_Action::SUBMIT_FORM_FLAGS;
    // A missing /Fields and an empty one differ. Without the entry the exclude bit is ignored and
    // the mode is always exclude, while an empty array still follows the bit.
    if (self->SubmitForm_Fields.IsEmpty()) {
        m_Include = false;
    } else {
        FormReadFields(core, self->SubmitForm_Fields, m_Fields);
        m_Include = (flags & FlagExclude) == 0;
        // Remembered for MakeADPObject. If an empty array read in include mode were dropped on
        // writing, the next read would find no /Fields and switch to exclude mode.
        m_EmptyFieldsRead = m_Fields.empty();
    }
    m_IncludeNoValueFields = (flags & FlagIncludeNoValueFields) != 0;
    // The first match wins, so flags of 0x24 give HTML although the XFDF bit is set too. Writing
    // that action back sets only bit 4 for the format.
    m_Format = (flags & FlagSubmitPDF)      ? Format::PDF
               : (flags & FlagExportFormat) ? Format::HTML
               : (flags & FlagXFDF)         ? Format::XFDF
                                            : Format::FDF;
    m_Method = (flags & FlagGetMethod) ? HTMLSubmitMethod::GET : HTMLSubmitMethod::POST;
    m_SubmitCoordinates = (flags & FlagSubmitCoordinates) != 0;
    m_IncludeAppendSaves = (flags & FlagIncludeAppendSaves) != 0;
    m_IncludeAnnotations = (flags & FlagIncludeAnnotations) != 0;
    m_CanonicalFormat = (flags & FlagCanonicalFormat) != 0;
    m_ExcludeNonUserAnnots = (flags & FlagExclNonUserAnnots) != 0;
    m_ExcludeFKey = (flags & FlagExclFKey) != 0;
    m_EmbedForm = (flags & FlagEmbedForm) != 0;
}

// m_EmptyFieldsRead is not set here and keeps its default of false, as no /Fields entry was read.
SubmitFormAction::SubmitFormAction(const boost::shared_ptr<Core> core, const std::wstring& url,
                                   const std::vector<FormField::Ptr>& fields, const bool include,
                                   const bool includeNoValueFields, const Format format,
                                   const HTMLSubmitMethod method, const bool submitCoordinates,
                                   const bool includeAppendSaves, const bool includeAnnotations,
                                   const bool canonicalFormat, const bool excludeNonUserAnnots,
                                   const bool excludeFKey, const bool embedForm)
    : Action(Type::SubmitForm, core), m_URL(url), m_Fields(fields), m_Include(include),
      m_IncludeNoValueFields(includeNoValueFields), m_Format(format), m_Method(method),
      m_SubmitCoordinates(submitCoordinates), m_IncludeAppendSaves(includeAppendSaves),
      m_IncludeAnnotations(includeAnnotations), m_CanonicalFormat(canonicalFormat),
      m_ExcludeNonUserAnnots(excludeNonUserAnnots), m_ExcludeFKey(excludeFKey), m_EmbedForm(embedForm)
{
    if (m_URL.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Runs on the stored members, after the initialisers. An empty list passes only in exclude
    // mode.
    CheckFormFieldList(m_Fields, m_Include);
}

Action::DictionaryPtr SubmitFormAction::MakeADPObject() const
{
    // The exclude bit is written whenever the mode is exclude, even if the list is empty.
    std::uint32_t flags = m_Include ? 0u : static_cast<std::uint32_t>(FlagExclude);
    if (m_IncludeNoValueFields)
        flags |= FlagIncludeNoValueFields;
    switch (m_Format) {
    // FDF has no bit of its own. It is what the reading constructor falls back to when no format
    // bit is set.
    case Format::FDF:
        break;
    case Format::HTML:
        flags |= FlagExportFormat;
        break;
    case Format::XFDF:
        flags |= FlagXFDF;
        break;
    case Format::PDF:
        flags |= FlagSubmitPDF;
        break;
    // An enum class can still hold a value outside its names through a cast, and the constructor
    // does not check for that, so it is caught here.
    default:
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::uint32_t>(m_Format));
    }
    switch (m_Method) {
    case HTMLSubmitMethod::POST:
        break;
    case HTMLSubmitMethod::GET:
        flags |= FlagGetMethod;
        break;
    default:
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::uint32_t>(m_Method));
    }
    // Options that map one to one to a bit. Submit coordinates and embed form together add 0x10
    // and 0x2000, which is 0x2010.
    const std::pair<bool, std::uint32_t> options[] = {
        {m_SubmitCoordinates, FlagSubmitCoordinates}, {m_IncludeAppendSaves, FlagIncludeAppendSaves},
        {m_IncludeAnnotations, FlagIncludeAnnotations}, {m_CanonicalFormat, FlagCanonicalFormat},
        {m_ExcludeNonUserAnnots, FlagExclNonUserAnnots}, {m_ExcludeFKey, FlagExclFKey},
        {m_EmbedForm, FlagEmbedForm}};
    for (const auto& option : options)
        if (option.first)
            flags |= option.second;

    // The flags are settled before anything is made: a failure leaves
    // nothing behind.
    DictionaryPtr made = Action::MakeADPObject();
    made->s = Type::SubmitForm;
    ADP::Memory::SwapablePtr<ADP::Dictionary_FileSpecification> specification(new ADP::Dictionary_FileSpecification());
    // This marker makes the reading constructor take the URL from the specification's own /F.
    specification->FS = COS::NameConvert("URL");
    // Encodes the URL again, as the counterpart of the decoding done on reading.
    specification->F = URI2FileSpecificationStringURL(m_URL);
    made->SubmitForm_F = specification;
    made->SubmitForm_Fields = MakeFormFieldsEntry(m_Fields, m_EmptyFieldsRead);
    // An XFDF action in include mode with GET and fields without value gets 0x20 + 8 + 2 = 0x2A.
    made->SubmitForm_Flags = flags;
    return made;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
