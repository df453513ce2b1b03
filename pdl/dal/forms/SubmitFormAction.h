#pragma once
// The submit-form action: sends the values of a set of form fields to a URL
// as FDF, XFDF or HTML name/value pairs, over HTTP or HTTPS. The set is
// chosen as for the reset-form action. Execute builds the data completely in
// memory before it opens one connection.
//
// HTTPS trusts the certificates of "rootcert.pem" in the library's resource
// folder, and the system's default ones; the current directory is never
// searched.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/dal/actions/Action.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class SubmitFormAction : public Action {
public:
    enum class Format : std::uint32_t { FDF = 0, HTML = 1, XFDF = 2, PDF = 3 };
    enum class HTMLSubmitMethod : std::uint32_t { POST = 0, GET = 1 };
    // One (key, value) per value entry, in order.
    typedef std::vector<std::pair<std::wstring, std::wstring> > Pairs;

    // The URL from /F (a URL file specification's /F, else a string, its
    // %xx escapes decoded), /Fields and /Flags (0x2FFF); without /Fields the
    // action is in exclude mode with an empty list. The format: PDF (0x100)
    // before HTML (4) before XFDF (0x20) before FDF. /S not SubmitForm:
    // "PDL::ERR_INCONSISTENCY"; no /F string: "PDL::ERR_PDF_STRUCTURE"; the
    // errors of the base, of the URL decoding and of FormReadFields.
    SubmitFormAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core);
    // An empty URL, an empty list in include mode, or a null entry:
    // "PDL::ERR_WRONG_PARAM". Format and method are kept as given.
    SubmitFormAction(const boost::shared_ptr<Core> core, const std::wstring& url,
                     const std::vector<boost::shared_ptr<FormField> >& fields, const bool include,
                     const bool includeNoValueFields, const Format format, const HTMLSubmitMethod method,
                     const bool submitCoordinates, const bool includeAppendSaves, const bool includeAnnotations,
                     const bool canonicalFormat, const bool excludeNonUserAnnots, const bool excludeFKey,
                     const bool embedForm);

    // /F as a URL file specification, /Fields (also an empty one that was
    // read in include mode) and /Flags. A format or method outside its
    // values: "PDL::ERR_INCONSISTENCY" with it.
    DictionaryPtr MakeADPObject() const override;

    std::wstring GetURL() const { return m_URL; }
    std::vector<boost::shared_ptr<FormField> > GetFields() const { return m_Fields; }
    bool GetInclude() const { return m_Include; }
    bool GetIncludeNoValueFields() const { return m_IncludeNoValueFields; }
    Format GetFormat() const { return m_Format; }
    HTMLSubmitMethod GetHTMLSubmitMethod() const { return m_Method; }
    bool GetHTMLSubmitCoordinates() const { return m_SubmitCoordinates; }
    bool GetFDFIncludeAppendSaves() const { return m_IncludeAppendSaves; }
    bool GetFDFIncludeAnnotations() const { return m_IncludeAnnotations; }
    bool GetCanonicalFormat() const { return m_CanonicalFormat; }
    bool GetFDFExcludeNonUserAnnots() const { return m_ExcludeNonUserAnnots; }
    bool GetFDFExcludeFKey() const { return m_ExcludeFKey; }
    bool GetFDFEmbedForm() const { return m_EmbedForm; }

    // Submits the chosen fields: `documentPath` names the document in FDF
    // and XFDF data; a proxy host (empty for none) and port route the
    // request. A required field without value: "PDL::ERR_FORM_NO_DATA" with
    // its full name; then no-export fields, password texts and push buttons
    // are left out; none left: "PDL::ERR_OBJECT_NOT_FOUND"; format PDF:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"; no data:
    // "PDL::ERR_FORM_NO_DATA". Nothing is sent before all data is built.
    void Execute(const std::wstring& documentPath, const std::wstring& proxyHost, std::uint16_t proxyPort) const;

    // The data writers of Execute, over the fields it chose.
    void WriteFDFObject(const std::string& uri, const std::vector<boost::shared_ptr<FormField> >& fields,
                        std::string& data) const;
    // XFDF text, UTF-8; `data` is left empty on failure.
    void WriteXFDFObject(const std::string& uri, const std::vector<boost::shared_ptr<FormField> >& fields,
                         std::string& data) const;
    // The (key, value) pairs of the value list; `pairs` is replaced only on
    // success.
    void WriteHTMLPairs(const std::vector<boost::shared_ptr<FormField> >& fields, Pairs& pairs) const;

private:
    std::wstring m_URL;
    std::vector<boost::shared_ptr<FormField> > m_Fields;
    bool m_Include = true;
    bool m_IncludeNoValueFields = false;
    Format m_Format = Format::FDF;
    HTMLSubmitMethod m_Method = HTMLSubmitMethod::POST;
    bool m_SubmitCoordinates = false;
    bool m_IncludeAppendSaves = false;
    bool m_IncludeAnnotations = false;
    bool m_CanonicalFormat = false;
    bool m_ExcludeNonUserAnnots = false;
    bool m_ExcludeFKey = false;
    bool m_EmbedForm = false;
    // /Fields was read and gave no field: written back as an empty array.
    bool m_EmptyFieldsRead = false;
};

// Two lower-case hex digits per byte.
std::string ToHEXString(const std::string& bytes);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
