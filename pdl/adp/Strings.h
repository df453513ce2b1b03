#pragma once
// Typed forms of PDF strings: String and ByteString keep the bytes (two
// distinct classes that behave alike; one is not taken through the handle of
// the other), TextString keeps the decoded text (PDFDocEncoding or UTF-16BE)
// and the bytes it was read from: text not changed since is written back as
// those bytes, so that what the decoder cannot render (UTF-8 behind EF BB BF,
// UTF-16LE, undefined PDFDocEncoding bytes, language escapes) survives.
#include <string>

#include "pdl/adp/Bases.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class String : public StringBase {
public:
    String();
    // A string, else "PDL::ERR_PDF_SYNTAX".
    String(Document& document, const COS::ConstObjectPtr& object);
    ~String() override = default;

    static Memory::SwapablePtr<String> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve);
    COS::ObjectPtr SaveSerialize() const override;

    std::string m_Value;
};

class ByteString : public StringBase {
public:
    ByteString();
    // A string, else "PDL::ERR_PDF_SYNTAX".
    ByteString(Document& document, const COS::ConstObjectPtr& object);
    ~ByteString() override = default;

    static Memory::SwapablePtr<ByteString> Create(Document& document, const COS::ConstObjectPtr& object,
                                                  bool resolve);
    COS::ObjectPtr SaveSerialize() const override;

    std::string m_Value;
};

class TextString : public StringBase {
public:
    TextString();
    // A string decoded strictly: UTF-16 of odd length or a cut language
    // escape fails with "PDL::ERR_PDF_SYNTAX"; so does another kind.
    TextString(Document& document, const COS::ConstObjectPtr& object);
    ~TextString() override = default;

    // A direct string that does not decode makes Create throw the decoding
    // error.
    static Memory::SwapablePtr<TextString> Create(Document& document, const COS::ConstObjectPtr& object,
                                                  bool resolve);
    // The bytes read while m_Value is still the text they decode to;
    // otherwise PDFDocEncoding when every character has a code there, else
    // UTF-16BE.
    COS::ObjectPtr SaveSerialize() const override;

    // Decodes a string, or a string held by reference, into m_Value and keeps
    // its bytes; returns whether it did. With `required` every failure throws
    // (the document's errors as it returned them, "PDL::ERR_PDF_SYNTAX" for
    // another kind or text that does not decode); without, only a reference
    // whose read fails otherwise than with "PDL::ERR_OBJECT_NOT_FOUND"
    // throws. m_Value stays as it was when false comes before decoding.
    bool Fill(const Document& document, const COS::ConstObjectPtr& object, bool required);

    std::u16string m_Value;

private:
    // The bytes of the string read; empty for a new text.
    std::string m_Read;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
