#pragma once
// Shared pieces of the parser and writer tests: the common elements started
// for each suite (numbers are parsed in their "C" locale), the code of a
// failure, readers over literal bytes and a map-backed object source.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "CEL/Error.h"
#include "CEL/Init.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/ObjectSource.h"
#include "pdl/cos/Reader.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace SyntaxTesting {

class SyntaxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CEL::Initialize().empty()); }
    static void TearDownTestSuite() { CEL::UnInitialize(); }
};

// Code text of the first entry of the CEL::Errors the callable throws, "" when
// it throws nothing and "other exception" for any other exception.
template <class Callable>
std::string ErrorCodeOf(Callable&& callable)
{
    try {
        callable();
    }
    catch (const CEL::Errors& errors) {
        return errors.empty() ? std::string("empty list") : errors.front().GetCode();
    }
    catch (...) {
        return "other exception";
    }
    return "";
}

inline std::string Code(ErrorCode code)
{
    return GetErrorCodeString(code);
}

// A reader that owns the bytes it reads.
class BytesReader {
public:
    explicit BytesReader(const std::string& bytes, bool strict = true, PDFVersion version = 7,
                         const ObjectSource* source = nullptr)
        : m_Bytes(new std::string(bytes)),
          m_Reader(IO::InputStream::ConstPtr(new IO::ConstStringBuffer(*m_Bytes)), source, version, strict)
    {
    }
    Reader* operator->() { return &m_Reader; }
    Reader& Get() { return m_Reader; }

private:
    std::unique_ptr<std::string> m_Bytes;
    Reader m_Reader;
};

// Indirect objects given as PDF text, parsed on each request (lenient, PDF
// 1.7) with the source itself resolving their stream lengths.
class MapSource : public ObjectSource {
public:
    std::map<ObjID, std::string> objects;
    mutable int reads = 0;

    ObjectPtr ReadIndirectObject(const ObjID& id) const override
    {
        ++reads;
        const auto found = objects.find(id);
        if (found == objects.end())
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        Reader reader(IO::InputStream::ConstPtr(new IO::ConstStringBuffer(found->second)), this, 7, false);
        return reader.Read(false, true);
    }
};

inline ObjectPtr Num(const std::string& text)
{
    ObjectPtr object(new Object());
    object->type = Object::Numeric;
    object->text = text;
    return object;
}

inline ObjectPtr Keyword(const std::string& text)
{
    ObjectPtr object(new Object());
    object->text = text;
    return object;
}

inline ObjectPtr Str(const std::string& bytes) { return ObjectPtr(new Object(bytes, false)); }
inline ObjectPtr Name(const std::string& name) { return ObjectPtr(new Object(name, true)); }
inline ObjectPtr Ref(ObjNo number, std::uint16_t generation) { return ObjectPtr(new Object(ObjID(number, generation))); }
inline ObjectPtr Null() { return ObjectPtr(new Object(nullptr)); }
inline ObjectPtr Bool(bool value) { return ObjectPtr(new Object(value)); }

inline ObjectPtr Arr(std::initializer_list<ObjectPtr> elements)
{
    ObjectPtr object(new Object());
    object->MakeArray();
    for (const ObjectPtr& element : elements)
        object->array.PushBack(element);
    return object;
}

inline ObjectPtr Dict(std::initializer_list<std::pair<const char*, ObjectPtr>> entries)
{
    ObjectPtr object(new Object());
    object->MakeDictionary();
    for (const auto& entry : entries)
        object->dictionary.Set(entry.first, entry.second);
    return object;
}

inline ObjectPtr StreamObj(std::initializer_list<std::pair<const char*, ObjectPtr>> entries, const std::string& data)
{
    ObjectPtr object = Dict(entries);
    object->type = Object::Stream;
    object->text = data;
    return object;
}

} // namespace SyntaxTesting
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
