#pragma once
// The classes behind the C interface's opaque handles. A handle is the
// address of a heap object of one family class, all derived from Object; it
// shares ownership of the document-layer object behind it, or owns a value of
// its own. Handles are made by the C function that returns them and destroyed
// only by QVTCloseHandle.
#include <cstdint>
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

#include "CEL/Error.h"
#include "pdl/cos/signatures/SigStatus.h"
#include "pdl/dal/MemoryObject.h"
#include "qvt/include/qvt.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
class Action;
class Annotation;
class Destination;
class Document;
class Font;
class FormField;
class Image;
class Page;
class Token;
} // namespace DAL
} // namespace PDL

namespace QVT {

namespace DAL = PDL::DAL;

class Object {
public:
    virtual ~Object();

    // The handles made and not yet closed, of every family.
    static long LiveCount();

protected:
    Object();
    Object(const Object&);
    Object& operator=(const Object&) = default;
};

class Document final : public Object {
public:
    Document(std::shared_ptr<std::string> bytes, boost::shared_ptr<DAL::Document> document)
        : m_Bytes(std::move(bytes)), m_Document(std::move(document))
    {
    }

    // The caller's bytes of a document opened from memory; declared first so
    // that the document, which reads them, is released before them.
    std::shared_ptr<std::string> m_Bytes;
    boost::shared_ptr<DAL::Document> m_Document;
};

class Page final : public Object {
public:
    explicit Page(boost::shared_ptr<DAL::Page> page) : m_Page(std::move(page)) {}
    // Released by the caller outside any call of the library, the page lets
    // its document unload what it loaded beyond the document's bounds.
    ~Page() override;

    boost::shared_ptr<DAL::Page> m_Page;
};

// Every annotation kind.
class Annot final : public Object {
public:
    explicit Annot(boost::shared_ptr<DAL::Annotation> annotation) : m_Annotation(std::move(annotation)) {}

    boost::shared_ptr<DAL::Annotation> m_Annotation;
};

// Every field kind, signatures included.
class Field final : public Object {
public:
    explicit Field(boost::shared_ptr<DAL::FormField> field) : m_Field(std::move(field)) {}

    boost::shared_ptr<DAL::FormField> m_Field;
};

// Keeps its page alive as long as the content object.
class ContentObject final : public Object {
public:
    ContentObject(boost::shared_ptr<DAL::Page> page, boost::shared_ptr<DAL::Token> token)
        : m_Page(std::move(page)), m_Token(std::move(token))
    {
    }
    // The last holder of its page lets the page go as a page handle does.
    ~ContentObject() override;

    boost::shared_ptr<DAL::Page> m_Page;
    boost::shared_ptr<DAL::Token> m_Token;
};

class Action final : public Object {
public:
    explicit Action(boost::shared_ptr<DAL::Action> action) : m_Action(std::move(action)) {}

    boost::shared_ptr<DAL::Action> m_Action;
};

class Destination final : public Object {
public:
    explicit Destination(boost::shared_ptr<DAL::Destination> destination)
        : m_Destination(std::move(destination))
    {
    }

    boost::shared_ptr<DAL::Destination> m_Destination;
};

class PDFFont final : public Object {
public:
    explicit PDFFont(boost::shared_ptr<DAL::Font> font) : m_Font(std::move(font)) {}

    boost::shared_ptr<DAL::Font> m_Font;
};

// An image of a document.
class PDFBitmap final : public Object {
public:
    explicit PDFBitmap(boost::shared_ptr<DAL::Image> image) : m_Image(std::move(image)) {}

    boost::shared_ptr<DAL::Image> m_Image;
};

// A rendered raster.
class Bitmap final : public Object {
public:
    PDL::MemoryObject m_Samples;
    std::int32_t m_Width = 0;
    std::int32_t m_Stride = 0;
    std::int32_t m_Height = 0;
    std::int32_t m_ColorModel = 0;
    std::int32_t m_ColorSpace = 0;
    std::int32_t m_BitsPerComponent = 0;
};

class SigStatus final : public Object {
public:
    explicit SigStatus(const PDL::COS::SigStatus& status) : m_Status(status) {}

    PDL::COS::SigStatus m_Status;
};

class Error final : public Object {
public:
    explicit Error(const CEL::Errors& errors) : m_Errors(errors) {}

    CEL::Errors m_Errors;
};

class String final : public Object {
public:
    explicit String(std::wstring text) : m_Text(std::move(text)) {}
    // Narrow system text; null gives an empty string. Text that does not
    // convert throws.
    explicit String(const char* text);

    std::wstring m_Text;
};

// Bytes delivered as a string go into the byte string; bytes laid out by the
// C layer into the block. Readers take the string when it is not empty.
class Memory final : public Object {
public:
    explicit Memory(std::string bytes) : m_Bytes(std::move(bytes)) {}
    explicit Memory(PDL::MemoryObject&& block) : m_Block(std::move(block)) {}

    std::size_t GetSize() const { return m_Bytes.empty() ? m_Block.GetSize() : m_Bytes.size(); }
    // Null when both are empty.
    const unsigned char* GetBytes() const
    {
        return m_Bytes.empty() ? m_Block.GetBytes() : reinterpret_cast<const unsigned char*>(m_Bytes.data());
    }

    std::string m_Bytes;
    PDL::MemoryObject m_Block;
};

inline QVTHandle ToHandle(Object* object)
{
    return reinterpret_cast<QVTHandle>(object);
}

inline Object* FromHandle(QVTHandle handle)
{
    return reinterpret_cast<Object*>(handle);
}

} // namespace QVT
} // namespace Talvorennick
