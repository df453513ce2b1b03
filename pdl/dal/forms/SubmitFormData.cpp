// Carrying out a submit-form action: the fields chosen and checked, the data
// written in the action's format, then one request.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CEL/Files.h"
#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/document/Document.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/FileSpecificationText.h"
#include "pdl/dal/forms/FDFExport.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/FormSubmission.h"
#include "pdl/dal/forms/SubmitFormAction.h"
#include "pdl/dal/forms/Text.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

const char* const kXFDFNamespace = "http://ns.adobe.com/xfdf/";
// /Ff of a text field whose value is never shown.
const std::uint32_t kPasswordBit = 0x2000;

void AppendOctal(std::string& out, unsigned code)
{
    char digits[5];
    std::snprintf(digits, sizeof digits, "\\%03o", code & 0777);
    out += digits;
}

} // namespace

std::string ToHEXString(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

std::string ToXMLFriendlyString(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '\n':
            out += "&#xA;";
            continue;
        case '\r':
            out += "&#xD;";
            continue;
        case '\t':
            out += "&#x9;";
            continue;
        case '"':
            out += "&quot;";
            continue;
        case '&':
            out += "&amp;";
            continue;
        case '<':
            out += "&lt;";
            continue;
        case '>':
            out += "&gt;";
            continue;
        default:
            break;
        }
        if (c < 0x20 || c == 0x7F) {
            AppendOctal(out, c);
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // U+0080 to U+009F, the C1 controls.
            AppendOctal(out, static_cast<unsigned char>(text[++i]));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

namespace {

// Appends one name of a path to a URI: letters, digits, "-._~" and the
// marks a path may hold as they are, ":;=&+@" among them; every other byte
// (controls, blanks, bytes of characters beyond ASCII, "%", "?", "#" and
// the marks unsafe in a URI) as a percent escape.
void AppendPathName(const std::string& name, std::string& uri)
{
    static const char kEscaped[] = "%<>{}|\\\"^`!*'()$,[]?#";
    static const char kHex[] = "0123456789ABCDEF";
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F || std::strchr(kEscaped, c)) {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        } else {
            uri += c;
        }
    }
}

} // namespace

// The folders of the path resolved as written, without asking the file
// system: empty names and "." dropped, ".." taking back the folder before
// it (none above the root). The last name, the file's, stays as written,
// even when it is "." or ".."; a path ending in "/" has an empty one.
std::string PathToURI(const std::wstring& path)
{
    std::string text = CEL::ToU8Sys(path);
    if (text.empty() || text[0] != '/')
        text = CEL::ToU8Sys(CEL::GetCurrentDirPath()) + "/" + text;
    std::vector<std::string> folders;
    std::size_t start = 0;
    for (std::size_t slash; (slash = text.find('/', start)) != std::string::npos; start = slash + 1) {
        const std::string name = text.substr(start, slash - start);
        if (name == "..") {
            if (!folders.empty())
                folders.pop_back();
        } else if (!name.empty() && name != ".") {
            folders.push_back(name);
        }
    }
    std::string uri = "file://";
    for (const std::string& folder : folders) {
        uri += '/';
        AppendPathName(folder, uri);
    }
    uri += '/';
    AppendPathName(text.substr(start), uri);
    return uri;
}

void SubmitFormAction::WriteHTMLPairs(const std::vector<FormField::Ptr>& fields, Pairs& pairs) const
{
    const std::vector<FormValueEntry> list = MakeFormValueList(fields, m_IncludeNoValueFields);
    Pairs made;
    made.reserve(list.size());
    for (const FormValueEntry& entry : list)
        made.emplace_back(entry.Key, entry.Value);
    pairs.swap(made);
}

void SubmitFormAction::WriteXFDFObject(const std::string& uri, const std::vector<FormField::Ptr>& fields,
                                       std::string& data) const
{
    data.clear();
    const std::vector<FormValueEntry> list = MakeFormValueList(fields, m_IncludeNoValueFields);
    std::string first;
    std::string second;
    GetCore()->DocumentADP.GetID(first, second);

    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += "<xfdf xmlns=\"";
    text += kXFDFNamespace;
    text += "\" xml:space=\"preserve\">\n";
    if (!m_ExcludeFKey) {
        // The file name only, as the F entry of FDF data holds it: the
        // document's folders stay with the sender.
        text += "\t<f href=\"";
        std::wstring wide;
        CEL::U8SysToWStr(uri, wide);
        text += ToXMLFriendlyString(CEL::ToU8Sys(URI2FileSpecificationString(wide)));
        text += "\"/>\n";
    }
    if (!first.empty()) {
        text += "<ids original=\"";
        text += ToXMLFriendlyString(ToHEXString(first));
        text += "\" modified=\"";
        text += ToXMLFriendlyString(ToHEXString(second));
        text += "\"/>\n";
    }
    text += "\t<fields>\n";
    for (const FormValueEntry& entry : list) {
        text += "\t\t<field name=\"";
        text += ToXMLFriendlyString(CEL::ToU8Sys(entry.Key));
        text += "\">\n\t\t\t<value>";
        text += ToXMLFriendlyString(CEL::ToU8Sys(entry.Value));
        text += "</value>\n\t\t</field>\n";
    }
    text += "\t</fields>\n";
    text += "</xfdf>\n";
    data.swap(text);
}

// FDF data: the FDF export of the chosen fields under this action's options.
void SubmitFormAction::WriteFDFObject(const std::string& uri, const std::vector<FormField::Ptr>& fields,
                                      std::string& data) const
{
    FDFExport::Options options;
    options.EmbedForm = GetFDFEmbedForm();
    options.ExclFKey = GetFDFExcludeFKey();
    options.IncludeNoValueFields = GetIncludeNoValueFields();
    data.clear();
    FDFExport(GetCore(), options).WriteFDFObject(uri, fields, data);
}

void SubmitFormAction::Execute(const std::wstring& documentPath, const std::wstring& proxyHost,
                               std::uint16_t proxyPort) const
{
    std::vector<FormField::Ptr> fields = FormChosenFields(m_Fields, m_Include);
    std::vector<FormField::Ptr> kept;
    kept.reserve(fields.size());
    for (const FormField::Ptr& field : fields) {
        if (field->GetFlag(FormField::Flag::Required) && !FormFieldHasValue(*field))
            PDL_THROW(ERR_FORM_NO_DATA, field->GetName());
        if (field->GetFlag(FormField::Flag::NoExport))
            continue;
        if (field->GetType() == FormField::Type::Text && field->GetFieldFlag(kPasswordBit))
            continue;
        if (field->GetType() == FormField::Type::PushButton)
            continue;
        kept.push_back(field);
    }
    if (kept.empty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);

    std::string data;
    Pairs pairs;
    switch (m_Format) {
    case Format::FDF:
        WriteFDFObject(PathToURI(documentPath), kept, data);
        break;
    case Format::HTML:
        WriteHTMLPairs(kept, pairs);
        break;
    case Format::XFDF:
        WriteXFDFObject(PathToURI(documentPath), kept, data);
        break;
    case Format::PDF:
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    default:
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::uint32_t>(m_Format));
    }
    if (data.empty() && pairs.empty())
        PDL_THROW(ERR_FORM_NO_DATA);
    Send(m_Format, m_Method, m_URL, data, pairs, proxyHost, proxyPort);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
