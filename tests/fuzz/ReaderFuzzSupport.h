#pragma once
// What the parser's fuzz target does with one input, shared with the test
// that replays the seed corpus. The first byte selects the reader's options;
// the rest is PDF syntax. Every object read must survive a round trip through
// the writer unchanged.
#include <cstdint>
#include <string>

#include "CEL/NumberParsing.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/ObjectSource.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/Writer.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/StringBuffer.h"
#include "tests/pdl/cos/SameSyntax.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace SyntaxTesting {

struct FuzzInput {
    PDFVersion version;
    bool strict;
    bool skeleton;
    bool foldReferences;
    std::string bytes;
};

// Bit 0 strict, bit 1 skeleton, bit 2 folding, bits 3-5 the version.
inline FuzzInput DecodeFuzzInput(const std::uint8_t* data, size_t size)
{
    FuzzInput input{7, false, false, true, std::string()};
    if (size == 0)
        return input;
    input.strict = data[0] & 1;
    input.skeleton = data[0] & 2;
    input.foldReferences = data[0] & 4;
    input.version = (data[0] >> 3) & 7;
    input.bytes.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    return input;
}

// Object n lies at byte n modulo the input's size, so that stream lengths
// given as references lead anywhere in the input, back to themselves too.
class FuzzSource : public ObjectSource {
public:
    FuzzSource(const IO::InputStream::ConstPtr& stream, PDFVersion version, bool strict)
        : m_Stream(stream), m_Version(version), m_Strict(strict)
    {
    }

    ObjectPtr ReadIndirectObject(const ObjID& id) const override
    {
        const std::int64_t length = m_Stream->GetLength();
        if (length == 0)
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        Reader reader(m_Stream, this, m_Version, m_Strict);
        reader.SetStreamPos(static_cast<std::int64_t>(id.objNo % static_cast<std::uint64_t>(length)));
        return reader.Read(false, true);
    }

private:
    IO::InputStream::ConstPtr m_Stream;
    PDFVersion m_Version;
    bool m_Strict;
};

// An array holding two unsigned integers and then the keyword R (left apart
// in damaged input, as in "1)0 R") cannot be written otherwise than as a
// reference; folds such elements in place as the parser will on reading back.
// A malformed number counts as the number the writer writes for it ("0+"
// is written 0).
inline void FoldLikeTheParser(Object& object)
{
    for (size_t i = 0; i < object.array.Size(); ++i) {
        FoldLikeTheParser(*object.array[i]);
        if (i + 2 >= object.array.Size())
            continue;
        const Object& number = *object.array[i];
        const Object& generation = *object.array[i + 1];
        const Object& keyword = *object.array[i + 2];
        const std::string numberText = number.type == Object::Numeric ? WellFormedNumber(number.text) : "";
        const std::string generationText =
            generation.type == Object::Numeric ? WellFormedNumber(generation.text) : "";
        if (number.type == Object::Numeric && IsUnsignedInteger(numberText) &&
            generation.type == Object::Numeric && IsUnsignedInteger(generationText) &&
            keyword.type == Object::Keyword && keyword.text == "R") {
            Object written(number);
            written.text = numberText;
            const ObjID id(static_cast<ObjNo>(written.ToInt()),
                           static_cast<std::uint16_t>(CEL::Str2Int(generationText, true, 10)));
            object.array[i] = ObjectPtr(new Object(id));
            object.array.Erase(i + 1);
            object.array.Erase(i + 1);
        }
    }
    for (size_t i = 0; i < object.dictionary.Size(); ++i)
        FoldLikeTheParser(*object.dictionary[i].value);
}

// An array holding a dictionary and then the keyword "stream" (read apart
// from damaged input, as in "<<>>stream]") is written as a stream's start.
inline bool HoldsDictionaryBeforeStreamKeyword(const Object& object)
{
    for (size_t i = 0; i < object.array.Size(); ++i) {
        if (HoldsDictionaryBeforeStreamKeyword(*object.array[i]))
            return true;
        if (i + 1 < object.array.Size() && object.array[i]->type == Object::Dictionary &&
            object.array[i + 1]->type == Object::Keyword && object.array[i + 1]->text == "stream")
            return true;
    }
    for (size_t i = 0; i < object.dictionary.Size(); ++i)
        if (HoldsDictionaryBeforeStreamKeyword(*object.dictionary[i].value))
            return true;
    return false;
}

// "" when the writer's output of the object reads back the same, else why not.
// The two shapes that PDF syntax cannot write back apart are let through.
inline std::string RoundTripFailure(const Object& parsed, PDFVersion version)
{
    if (HoldsDictionaryBeforeStreamKeyword(parsed))
        return std::string();
    Object object(parsed);
    FoldLikeTheParser(object);

    std::string bytes;
    try {
        Writer writer(IO::Stream::Ptr(new IO::StringBuffer(bytes)), version);
        writer.Write(object, nullptr);
    }
    catch (const CEL::Errors& errors) {
        return "writer failed: " + errors.front().GetCode();
    }
    try {
        Reader reader(IO::InputStream::ConstPtr(new IO::ConstStringBuffer(bytes)), nullptr, version, true);
        const ObjectPtr readBack = reader.Read(false, true);
        std::string why;
        if (!SameSyntax(object, *readBack, why))
            return why + " in " + bytes;
        if (reader.TryRead(false, true))
            return "more than one object in " + bytes;
    }
    catch (const CEL::Errors& errors) {
        return "reading back failed: " + errors.front().GetCode() + " in " + bytes;
    }
    return std::string();
}

// Reads up to `maxReads` objects from the input and checks each one's round
// trip. Returns the first round-trip failure, or "".
inline std::string RunFuzzInput(const FuzzInput& input, int maxReads)
{
    const IO::InputStream::ConstPtr stream(new IO::ConstStringBuffer(input.bytes));
    const FuzzSource source(stream, input.version, input.strict);
    Reader reader(stream, &source, input.version, input.strict);
    for (int i = 0; i < maxReads; ++i) {
        ObjectPtr object;
        try {
            object = reader.TryRead(input.skeleton, input.foldReferences);
        }
        catch (const CEL::Errors&) {
            return std::string();
        }
        if (!object)
            return std::string();
        const std::string failure = RoundTripFailure(*object, input.version);
        if (!failure.empty())
            return failure;
    }
    return std::string();
}

} // namespace SyntaxTesting
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
