/*
 * Checks that objects written by Writer come back from Reader with the same type, text and entry
 * order. Hand-made objects and objects taken from real PDF files all pass through
 * ReadsBackTheSame, which compares the two sides with SameSyntax. For the real files, a plain text
 * scan finds where object bodies start, and ScannedFile serves those positions to the reader as
 * its source for indirect objects. The corpus test also compares reading from memory, from disk
 * and in strict mode before it does the write and read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/Writer.h"
#include "pdl/io/File.h"
#include "tests/pdl/cos/SameSyntax.h"
#include "tests/pdl/cos/SyntaxTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace SyntaxTesting {
namespace {

class RoundTripTest : public SyntaxTest {};

// Writes the object and reads it back with the same version.
::testing::AssertionResult ReadsBackTheSame(const Object& object, PDFVersion version)
{
    std::string bytes;
    Writer writer(IO::Stream::Ptr(new IO::StringBuffer(bytes)), version);
    writer.Write(object, nullptr);
    // The reader gets no object source, so a stream whose Length was a reference, such as 9 0 R,
    // can only be read because the writer puts the actual number in its place. SameSyntax checks
    // that number against the data size.
    Reader reader(IO::InputStream::ConstPtr(new IO::ConstStringBuffer(bytes)), nullptr, version, true);
    const ObjectPtr readBack = reader.Read(false, true);
    std::string why;
    if (!SameSyntax(object, *readBack, why))
        return ::testing::AssertionFailure() << why << " in " << bytes;
    // A second object here means the output fell apart into more tokens than were written, which
    // comparing the first object alone could miss.
    if (reader.TryRead(false, true))
        return ::testing::AssertionFailure() << "more than one object in " << bytes;
    return ::testing::AssertionSuccess();
}

std::string AllBytesFrom(int first)
{
    std::string bytes;
    // The counter is an int because a char could never reach 256 and the loop would not end.
    // Starting at 0 gives 256 bytes, starting at 1 gives 255.
    for (int c = first; c < 256; ++c)
        bytes.push_back(static_cast<char>(c));
    return bytes;
}

TEST_F(RoundTripTest, TableOfObjects)
{
    // Strings are tried with all 256 byte values, names only from 1 up, since a PDF name cannot
    // contain a null byte.
    const std::vector<ObjectPtr> objects = {
        Bool(true),
        Num("0"),
        Num("-12.5"),
        Num("+.5"),
        ObjectPtr(new Object(1.0 / 3)),
        ObjectPtr(new Object(-1234567890123LL)),
        Null(),
        Keyword("endobj"),
        Keyword("]"),
        Ref(1, 0),
        Ref(9999999999ULL, 65534),
        Str(""),
        Str(AllBytesFrom(0)),
        Str("((unbalanced\\"),
        Str("\r\n\n\r"),
        Name(""),
        Name(AllBytesFrom(1)),
        Name("#41#"),
        Arr({}),
        Arr({Null(), Arr({Arr({Ref(3, 2)})}), Str(")"), Keyword(">>"), Name("x")}),
        Dict({}),
        Dict({{"", Num("1")}, {"A B", Name("C D")}, {"Kids", Arr({Ref(4, 0), Ref(5, 0)})}}),
        Dict({{"K", Keyword("def")}, {"L", Keyword("]")}}),
        StreamObj({}, ""),
        StreamObj({{"Filter", Name("FlateDecode")}, {"Length", Num("3")}}, "abc"),
        // Data that looks like the end of the stream, and end-of-line bytes at
        // both ends.
        StreamObj({{"Length", Ref(9, 0)}}, "\r\nendstream\nendobj\n\r"),
        StreamObj({}, AllBytesFrom(0) + AllBytesFrom(0)),
    };
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ReadsBackTheSame(*objects[i], 7));
    }
}

TEST_F(RoundTripTest, NamesBeforeVersion12KeepTheirNumberSigns)
{
    for (const char* name : {"A#41", "#", "#20", "a.b-c_d"}) {
        SCOPED_TRACE(name);
        // Number-sign escapes in names came with PDF 1.2, so the same names are tried on both
        // sides of that change.
        EXPECT_TRUE(ReadsBackTheSame(*Name(name), 1));
        EXPECT_TRUE(ReadsBackTheSame(*Name(name), 2));
    }
}

TEST_F(RoundTripTest, DeepestNestingTheParserAccepts)
{
    ObjectPtr object = Num("1");
    // Starting at 1 gives MaxNestingDepth - 1 containers around the number, arrays for odd i and
    // dictionaries for even i. A limit of 4 would give [<< /K [1] >>].
    for (unsigned int i = 1; i < Reader::MaxNestingDepth; ++i)
        object = i % 2 ? Arr({object}) : Dict({{"K", object}});
    EXPECT_TRUE(ReadsBackTheSame(*object, 7));
}

// --- Every object of real files -------------------------------------------

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string, not an error; the corpus test asserts on
    // that.
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

struct ObjectHeader {
    ObjID id;
    std::int64_t bodyStart; // just past "obj"
};

// Finds "N G obj" at the start of a line or after white space. A plain scan
// in place of a cross-reference table; objects inside object streams are not
// found.
std::vector<ObjectHeader> FindObjectHeaders(const std::string& bytes)
{
    std::vector<ObjectHeader> headers;
    for (size_t at = bytes.find("obj"); at != std::string::npos; at = bytes.find("obj", at + 1)) {
        // Rejects longer words such as "object"; "obj" at the very end of the bytes passes.
        if (at + 3 < bytes.size() && !IsWhiteSpace(bytes[at + 3]) && !IsDelimiter(bytes[at + 3]))
            continue;
        // From here the scan walks backwards. In "12 0 obj" at offset 0, "obj" is at 5, the
        // generation is the byte at 3, the number spans 0 to 2, and the body starts at 8.
        size_t i = at;
        auto skip = [&](bool (*test)(char)) {
            const size_t from = i;
            while (i > 0 && test(bytes[i - 1]))
                --i;
            return i < from;
        };
        // This also drops "endobj", where a letter comes directly before "obj".
        if (!skip(IsWhiteSpace))
            continue;
        const size_t generationEnd = i;
        if (!skip(IsDigit))
            continue;
        const std::string generation = bytes.substr(i, generationEnd - i);
        if (!skip(IsWhiteSpace))
            continue;
        const size_t numberEnd = i;
        if (!skip(IsDigit))
            continue;
        if (i > 0 && !IsWhiteSpace(bytes[i - 1]))
            continue;
        const std::string number = bytes.substr(i, numberEnd - i);
        // The size limits keep stoull and stoul from throwing on long runs of digits.
        if (number.size() > 10 || generation.size() > 5)
            continue;
        headers.push_back({ObjID(std::stoull(number), static_cast<std::uint16_t>(std::stoul(generation))),
                           static_cast<std::int64_t>(at + 3)});
    }
    return headers;
}

// Resolves stream lengths from the scanned headers; a later header of the
// same object (an incremental update) replaces an earlier one.
class ScannedFile : public ObjectSource {
public:
    ScannedFile(const std::string& path)
        : bytes(ReadFile(path)), headers(FindObjectHeaders(bytes)),
          stream(new IO::ConstStringBuffer(bytes))
    {
        for (const ObjectHeader& header : headers)
            offsets[header.id] = header.bodyStart;
    }

    ObjectPtr ReadIndirectObject(const ObjID& id) const override
    {
        const auto found = offsets.find(id);
        if (found == offsets.end())
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        // Passing this as the source lets a stream read here resolve its own indirect Length
        // through the same offsets.
        Reader reader(stream, this, 7, false);
        reader.SetStreamPos(found->second);
        return reader.Read(false, true);
    }

    // Members are initialized in declaration order, and both headers and stream are built from
    // bytes, so bytes must stay first.
    const std::string bytes;
    const std::vector<ObjectHeader> headers;
    const IO::InputStream::ConstPtr stream;
    std::map<ObjID, std::int64_t> offsets;
};

class CorpusRoundTrip : public RoundTripTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CorpusRoundTrip, EveryObjectReadsBackTheSame)
{
    const std::string path = (std::string(QVT_TEST_DATA_DIR) + "/") + GetParam();
    const ScannedFile file(path);
    ASSERT_FALSE(file.bytes.empty());
    // Keeps the loop below from passing with little or nothing to check.
    ASSERT_GT(file.headers.size(), 3u);

    // The file stream, with its read window, must give what the memory stream gives.
    std::wstring widePath(path.begin(), path.end());
    const IO::InputStream::ConstPtr onDisk(new IO::File(widePath, false, true));

    size_t streams = 0;
    for (const ObjectHeader& header : file.headers) {
        SCOPED_TRACE("object " + std::to_string(header.id.objNo) + " " + std::to_string(header.id.genNo));
        Reader reader(file.stream, &file, 7, false);
        reader.SetStreamPos(header.bodyStart);
        const ObjectPtr object = reader.Read(false, true);
        // Taken before "endobj" is read, so it marks the end of the object itself. A wrongly
        // judged stream length would show up in the next check.
        const std::int64_t end = reader.GetStreamPos();
        EXPECT_EQ("endobj", reader.Read(false, true)->text);

        Reader diskReader(onDisk, &file, 7, false);
        diskReader.SetStreamPos(header.bodyStart);
        std::string why;
        // No writer is involved between these two reads, so Length gets no exemption and must
        // match as well.
        EXPECT_TRUE(SameSyntax(*object, *diskReader.Read(false, true), why, false)) << why;
        EXPECT_EQ(end, diskReader.GetStreamPos());

        if (object->type == Object::Stream) {
            ++streams;
            // The file's own framing is sound: strict reading gives the same.
            Reader strict(file.stream, &file, 7, true);
            strict.SetStreamPos(header.bodyStart);
            EXPECT_EQ(object->text, strict.Read(false, true)->text);
        }
        EXPECT_TRUE(ReadsBackTheSame(*object, 7));
    }
    // Without a stream in the file, the strict comparison above would never have run.
    EXPECT_GT(streams, 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusRoundTrip,
                         ::testing::Values("pdfjs-type3-font.pdf", "pypdf-imagemagick-ascii85.pdf",
                                           "pdfium-two-signatures.pdf", "pdfium-enc-R2-latin1-pw.pdf",
                                           "pypdf-minimal-document.pdf", "pdfium-generation-numbers.pdf",
                                           "pdfjs-calrgb.pdf"));

} // namespace
} // namespace SyntaxTesting
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
