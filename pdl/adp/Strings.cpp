/*
 * Converts PDF strings to typed objects and back. The two byte classes copy the bytes both ways,
 * while TextString decodes them and also keeps the originals. Constructor and other callers share
 * Fill for decoding; SaveSerialize then decodes the kept bytes again to find out whether the text
 * was changed in between.
 */
#include "pdl/adp/Strings.h"

#include "pdl/adp/CreateHandle.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/TextCodecs.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

String::String() = default;

// The base is initialised first and rejects other kinds, so text is taken from a string object
// only.
String::String(Document& document, const COS::ConstObjectPtr& object)
    : StringBase(document, object), m_Value(object->text)
{
}

Memory::SwapablePtr<String> String::Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
{
    return CreateHandle<String>(document, object, resolve, COS::Object::String);
}

COS::ObjectPtr String::SaveSerialize() const { return MakeString(m_Value); }

ByteString::ByteString() = default;

ByteString::ByteString(Document& document, const COS::ConstObjectPtr& object)
    : StringBase(document, object), m_Value(object->text)
{
}

Memory::SwapablePtr<ByteString> ByteString::Create(Document& document, const COS::ConstObjectPtr& object,
                                                   bool resolve)
{
    return CreateHandle<ByteString>(document, object, resolve, COS::Object::String);
}

COS::ObjectPtr ByteString::SaveSerialize() const { return MakeString(m_Value); }

TextString::TextString() = default;

TextString::TextString(Document& document, const COS::ConstObjectPtr& object) : StringBase(document, object)
{
    Fill(document, object, true);
}

Memory::SwapablePtr<TextString> TextString::Create(Document& document, const COS::ConstObjectPtr& object,
                                                   bool resolve)
{
    return CreateHandle<TextString>(document, object, resolve, COS::Object::String);
}

COS::ObjectPtr TextString::SaveSerialize() const
{
    // Bytes FE FF 00 41 read as "A" are written back as those four bytes while the value is still
    // "A"; encoding it anew would give the single byte 41. An edited value fails the comparison
    // and is encoded below.
    if (!m_Read.empty()) {
        std::u16string read;
        if (COS::TextStringDecode(m_Read, read, false) && read == m_Value)
            return MakeString(m_Read);
    }
    return MakeString(COS::TextStringEncode(m_Value));
}

bool TextString::Fill(const Document& document, const COS::ConstObjectPtr& object, bool required)
{
    if (!object) {
        if (required)
            PDL_THROW(ERR_WRONG_PARAM);
        return false;
    }
    COS::ConstObjectPtr value = object;
    if (value->type == COS::Object::Reference) {
        COS::ObjectPtr target;
        const CEL::Errors errors = document.GetCOSObject(*value, target);
        if (!errors.empty()) {
            // An optional text may point to an object that does not exist, which counts as absent.
            // Other read errors are thrown even when the text is not required.
            if (!required && errors.back().GetCode() == GetErrorCodeString(ERR_OBJECT_NOT_FOUND))
                return false;
            throw errors;
        }
        if (target->type != COS::Object::String) {
            if (required)
                PDL_THROW(ERR_PDF_SYNTAX);
            return false;
        }
        value = target;
    }
    // This decides for direct objects; a referenced target has already passed the same test.
    if (value->type != COS::Object::String) {
        if (required)
            PDL_THROW(ERR_PDF_SYNTAX);
        return false;
    }
    // Cleared before decoding and set again only after success, so bytes from an earlier fill
    // can't be paired with a new or partly decoded value.
    m_Read.clear();
    if (!COS::TextStringDecode(value->text, m_Value, required))
        return false;
    m_Read = value->text;
    return true;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
