// Decoded object streams and their cache, and the object stream a save fills,
// through their own interfaces.
#include "pdl/cos/DocumentTestSupport.h"

#include <algorithm>

#include "pdl/cos/read/ObjectStreamCache.h"
#include "pdl/cos/save/ObjectWriter.h"
#include "pdl/cos/xref/CRTEntry.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS;
using namespace Talvorennick::PDL::COS::Testing;

namespace {

const PDFVersion kPDF17 = 7;

// Objects in an object stream have generation 0 in PDF; what locates one is the container's number
// and the place in the container's index.
CRTEntry InStream(ObjNo number, ObjNo container, std::uint32_t index)
{
    return CRTEntry(ObjID(number, 0), container, index, true, false);
}

// An object stream of `count` integers: object 10 + i holds the value i * i.
DecodedObjectStream::Ptr Squares(ObjNo objNo, std::uint32_t count)
{
    // Each offset is the body's length before the value is added, so it counts from the first
    // object and not from the index. Three objects give the index "10 0 11 2 12 4 " and the body
    // "0 1 4 ", with 15 as the place where the body starts.
    std::string index, body;
    for (std::uint32_t i = 0; i < count; ++i) {
        index += std::to_string(10 + i) + " " + std::to_string(body.size()) + " ";
        body += std::to_string(i * i) + " ";
    }
    return boost::make_shared<DecodedObjectStream>(objNo, index + body, static_cast<std::int64_t>(index.size()));
}

long long ValueAt(DecodedObjectStream& stream, std::uint32_t index)
{
    return stream.ReadObject(InStream(10 + index, stream.GetObjNo(), index), false, nullptr, kPDF17, false)->ToInt();
}

class ObjectStreamTest : public DocumentTest {};

} // namespace

TEST_F(ObjectStreamTest, ObjectsReadInAnyOrderFromMemoryOrSpilled)
{
    const DecodedObjectStream::Ptr stream = Squares(5, 3000);
    // Starting with the last object makes the first read go through the whole index; the jumps
    // after it show that the order of reads does not matter.
    for (const std::uint32_t index : {2999u, 0u, 1500u, 1501u, 7u})
        EXPECT_EQ(static_cast<long long>(index) * index, ValueAt(*stream, index)) << index;

    ASSERT_TRUE(stream->IsInMemory());
    stream->Spill();
    EXPECT_FALSE(stream->IsInMemory());
    for (const std::uint32_t index : {1u, 2998u})
        EXPECT_EQ(static_cast<long long>(index) * index, ValueAt(*stream, index)) << index;
}

TEST_F(ObjectStreamTest, IndexFaults)
{
    // Index: object 20 at 0, object 21 at 2, a pair whose offset is a name,
    // object 23 far beyond the data.
    const std::string index = "20 0 21 2 22 /x 23 900 ";
    const DecodedObjectStream::Ptr stream =
        boost::make_shared<DecodedObjectStream>(5, index + "1 2 ", static_cast<std::int64_t>(index.size()));
    // Gives the code of the error, or an empty string if the read went through. Number and place
    // are passed separately so that they can disagree: place 1 holds object 21, and asking for 99
    // there is a syntax error, not a missing object.
    const auto read = [&](ObjNo number, std::uint32_t at) {
        return LastCode([&] { stream->ReadObject(InStream(number, 5, at), false, nullptr, kPDF17, false); });
    };
    EXPECT_EQ("", read(21, 1));
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), read(99, 1)) << "another number at the index";
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), read(22, 2));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), read(23, 3));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), read(24, 6)) << "past the data";
    EXPECT_EQ("", read(20, 0)) << "earlier failures leave the parsed index usable";

    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([] { DecodedObjectStream(0, "", 0); }));
}

TEST_F(ObjectStreamTest, IndexTokensReadTheSameInMemoryAndSpilled)
{
    // Plain integers (leading zeros, and a delimiter right after one,
    // included) are scanned directly in memory; other forms (a comment, a
    // point, a number too long to scan) go through the reader, as everything
    // does once the stream is spilled. Both ways read the same objects.
    const std::string index = "20 0\n%note 1 1\n21 2 22 4 23 6.0 0024 08 25 0000000000000000000010 26 12[";
    // Each number and its blank take 2 bytes, so object 20 + i starts at 2 * i. The odd forms must
    // come to the same offsets: 6.0 is 6 for object 23, 08 is 8 for object 24 and the long run of
    // zeros is 10 for object 25. The digits in the comment must not count as a pair, or the later
    // places would shift by one.
    const std::string body = "0 1 2 3 4 5 6 ";
    const struct {
        ObjNo number;
        std::uint32_t at;
        long long value;
    } cases[] = {{20, 0, 0}, {21, 1, 1}, {22, 2, 2}, {23, 3, 3}, {24, 4, 4}, {25, 5, 5}, {26, 6, 6}};
    for (const bool spilled : {false, true}) {
        SCOPED_TRACE(spilled ? "spilled" : "in memory");
        // The + 1 is for the blank between index and body, so that offset 0 falls on the body's
        // first number.
        DecodedObjectStream stream(5, index + " " + body, static_cast<std::int64_t>(index.size() + 1));
        if (spilled)
            stream.Spill();
        // Backwards, so that the whole index is parsed by the first read.
        for (auto c = std::rbegin(cases); c != std::rend(cases); ++c) {
            ObjectPtr object;
            ASSERT_EQ("", LastCode([&] {
                object = stream.ReadObject(InStream(c->number, 5, c->at), false, nullptr, kPDF17, false);
            })) << c->number;
            EXPECT_EQ(c->value, object->ToInt()) << c->number;
        }
    }
}

TEST_F(ObjectStreamTest, PlainPagesToldFromTheirBytes)
{
    // Taken only when the reader surely reads a dictionary whose /Type is the
    // direct name /Page and that has no /Kids; anything unsure is "no".
    const struct {
        const char* object;
        // False does not always mean that the object is no page: /Ty#70e is /Type once #70 is read
        // as p, and a comment before the closing >> changes nothing for the reader. Such forms
        // still get a no, because a yes is given only where the plain bytes settle it.
        bool plain;
    } cases[] = {
        {"<< /Type /Page /Parent 3 0 R /Contents 4 0 R /MediaBox [0 0 612 792] >>", true},
        {"<</Type/Page/Annots[5 0 R 6 0 R]/Resources<</Font<</F1 7 0 R>>>>/Rotate -90/UserUnit 1.5>>", true},
        {"<< /Type /Page /T (a \\) (nested) string) /ID <0A1b 2C> /B true /N null /F false >>", true},
        {"<< /Parent 3 0 R /Type /Page /X [1 2 R] >>", true},
        {"<< /Type /Page /X [.5 5. -.5 +1] >>", true},
        {"<< /Type /Pages /Kids [5 0 R] /Count 1 >>", false},
        {"<< /Type /Page /Kids [5 0 R] >>", false},
        {"<< /Type /Page /Kids [] >>", false},
        {"<< /Type 9 0 R >>", false},
        {"<< /Contents 4 0 R >>", false},
        {"<< /Ty#70e /Page >>", false},
        {"<< /Type /Pa#67e >>", false},
        {"<< /Type /Page % a comment\n>>", false},
        {"<< /Type /Page /Type /Page >>", false},
        {"<< /Type /Page /X 1.2.3 >>", false},
        {"<< /Type /Page /X <0A1> >>", false},
        {"<< /Type /Page /X 1234567890 0 R >>", false},
        {"<< /Type /Page /X 1 12345 R >>", false},
        {"<< /Type /Page /X (unclosed >>", false},
        {"<< /Type /Page /X {1} >>", false},
        {"<< /Type /Page /X [[[[[[[[[[1]]]]]]]]]] >>", false},
        {"<< /Type /Page /X R >>", false},
        {"[ /Type /Page ]", false},
        {"<< /Type /Page", false},
        {"<< /Type /Page >> % a comment\nstream\n", false},
        {"<< /Type /Page /X << /A 1 >> stream\n>>", false},
    };
    for (const auto& c : cases) {
        const std::string index = "10 0 ";
        const std::string body = c.object;
        DecodedObjectStream stream(5, index + body, static_cast<std::int64_t>(index.size()));
        const CRTEntry entry = InStream(10, 5, 0);
        EXPECT_EQ(c.plain, stream.IsPlainPage(entry, nullptr, kPDF17, false)) << c.object;
        EXPECT_FALSE(stream.IsPlainPage(InStream(11, 5, 0), nullptr, kPDF17, false)) << "another number";
        // Each yes is held against the full reader, which must find a dictionary with /Type /Page
        // and no /Kids. A no promises nothing, so there is nothing to compare.
        if (c.plain) {
            const ObjectPtr read = stream.ReadObject(entry, false, nullptr, kPDF17, false);
            ASSERT_EQ(Object::Dictionary, read->type) << c.object;
            ASSERT_TRUE(read->dictionary.Get("Type"));
            EXPECT_EQ("Page", read->dictionary.Get("Type")->text);
            EXPECT_FALSE(read->dictionary.Get("Kids"));
        }
        // The check works on bytes in memory only, so after a spill even a plain page gets a no.
        stream.Spill();
        EXPECT_FALSE(stream.IsPlainPage(entry, nullptr, kPDF17, false)) << "not told from a file";
    }
}

TEST_F(ObjectStreamTest, CacheKeepsTheRecentlyUsedAndSpillsBeyondItsMemoryBound)
{
    // The length depends on the count and not on the stream's number, so one probe measures all
    // the streams of 100 integers.
    const std::uint64_t size = static_cast<std::uint64_t>(Squares(1, 100)->GetLength());
    // Room for two streams in memory.
    ObjectStreamCache cache(2 * size + size / 2);
    // These pointers keep the streams alive outside the cache, so their state can be checked after
    // the cache has spilled or dropped them.
    std::vector<DecodedObjectStream::Ptr> streams;
    for (ObjNo n = 1; n <= 3; ++n) {
        streams.push_back(Squares(n, 100));
        cache.Add(streams.back());
    }
    // The third stream brings the total to 3 * size, above the bound of 2.5 * size, so one has to
    // go and 2 * size remain. Spilling takes a stream out of memory but not out of the cache,
    // which is why Find(1) still returns it further down.
    EXPECT_FALSE(streams[0]->IsInMemory()) << "the least recently used went to a file";
    EXPECT_TRUE(streams[1]->IsInMemory());
    EXPECT_TRUE(streams[2]->IsInMemory());
    EXPECT_EQ(2 * size, cache.BytesInMemory());

    // This find moves stream 2 ahead of stream 3, so adding stream 4 spills 3 and not 2.
    EXPECT_EQ(streams[1], cache.Find(2));
    EXPECT_EQ(nullptr, cache.Find(99));
    cache.Add(Squares(4, 100));
    EXPECT_TRUE(streams[1]->IsInMemory()) << "a find makes it recent";
    EXPECT_FALSE(streams[2]->IsInMemory());
    EXPECT_EQ(99 * 99, ValueAt(*cache.Find(1), 99)) << "a spilled stream still reads";

    // Kept from the oldest: 3, 2, 4, 1; six more fill the cache, a seventh
    // drops 3.
    for (ObjNo n = 5; n < 5 + ObjectStreamCache::MaxStreams - 3; ++n)
        cache.Add(Squares(n, 1));
    // Four streams and MaxStreams - 3 more make one above the limit, so exactly one was dropped.
    EXPECT_EQ(ObjectStreamCache::MaxStreams, cache.Size());
    EXPECT_EQ(nullptr, cache.Find(3)) << "the least recently used goes first";
    EXPECT_EQ(streams[0], cache.Find(1));

    // A stream larger than the bound never stays in memory.
    const DecodedObjectStream::Ptr large = Squares(50, 1000);
    // A thousand integers take more than ten times `size`, so this stream alone exceeds the bound
    // and is spilled by the call that adds it.
    cache.Add(large);
    EXPECT_FALSE(large->IsInMemory());
}

// While a copy reads, streams are kept beyond the usual count and in memory
// up to the copy's bound; narrowing drops the least recently used down to
// the usual limits and spills nothing.
TEST_F(ObjectStreamTest, AWideCacheKeepsMoreUntilItNarrows)
{
    const std::uint64_t size = static_cast<std::uint64_t>(Squares(1, 100)->GetLength());
    ObjectStreamCache cache(3 * size);
    cache.SetWide(true);
    std::vector<DecodedObjectStream::Ptr> streams;
    // Twice the usual count, at `size` bytes each, goes past both usual limits at once, the number
    // of streams and the 3 * size bytes.
    for (ObjNo n = 1; n <= 2 * ObjectStreamCache::MaxStreams; ++n) {
        streams.push_back(Squares(n, 100));
        cache.Add(streams.back());
    }
    EXPECT_EQ(2 * ObjectStreamCache::MaxStreams, cache.Size());
    for (const DecodedObjectStream::Ptr& stream : streams)
        EXPECT_TRUE(stream->IsInMemory()) << stream->GetObjNo();
    // This find turns the oldest stream into the most recent one, so it has to survive the
    // narrowing together with the two added last.
    EXPECT_EQ(streams[0], cache.Find(1));

    cache.SetWide(false);
    EXPECT_EQ(3u, cache.Size()) << "the usual count, then the usual memory bound";
    EXPECT_EQ(3 * size, cache.BytesInMemory());
    EXPECT_EQ(streams[0], cache.Find(1)) << "the most recently used stay";
    EXPECT_EQ(nullptr, cache.Find(2));
    // Dropped streams live on through `streams`; that they are still in memory shows that
    // narrowing let go of them without writing them to a file.
    for (const DecodedObjectStream::Ptr& stream : streams)
        EXPECT_TRUE(stream->IsInMemory()) << stream->GetObjNo();
    // A fourth stream would make 4 * size, so one has to be spilled to get back to 3 * size.
    cache.Add(Squares(30, 100));
    EXPECT_EQ(3 * size, cache.BytesInMemory()) << "the usual bound holds again";
}

TEST_F(ObjectStreamTest, WriterAppendsWholeObjectsAndFillsAnObjectStream)
{
    std::string bytes = "%PDF-1.7";
    IO::StringBuffer stream(bytes);
    Object array;
    array.MakeArray();
    array.array.PushBack(ObjectPtr(new Object(7LL)));
    // The 8 bytes do not end in white space, so Append puts a two-byte line break first and
    // returns 10, the offset of the object itself and not of the break.
    EXPECT_EQ(10, ObjectWriter::Append(stream, ObjID(3, 1), array, kPDF17)) << "after a line break";
    const std::int64_t second = stream.GetLength();
    // The first object ended with a line break, so none is added and the offset is the length
    // taken just before.
    EXPECT_EQ(second, ObjectWriter::Append(stream, ObjID(4, 0), Object(nullptr), kPDF17)) << "ends in white space";
    EXPECT_EQ(0u, bytes.find("%PDF-1.7\r\n3 1 obj\r\n["));
    EXPECT_NE(std::string::npos, bytes.find("] \r\nendobj\r\n4 0 obj\r\nnull \r\nendobj\r\n")) << bytes;

    ObjectWriter writer;
    EXPECT_FALSE(writer.IsOpen());
    writer.Open(ObjID(9, 0));
    // Add returns the place in the index, counted from 0, which an entry must name to find the
    // object again.
    EXPECT_EQ(0u, writer.Add(20, ObjectWriter::Serialize(Object(5LL), kPDF17)));
    EXPECT_EQ(1u, writer.Add(21, ObjectWriter::Serialize(array, kPDF17)));
    // Objects can be read while the stream is still being filled. A wrong number at an existing
    // place and a place past the last give the same two codes as in a decoded stream.
    EXPECT_EQ(7, writer.ReadObject(InStream(21, 9, 1), false, nullptr, kPDF17, false)->array[0]->ToInt());
    EXPECT_EQ(Code(ERR_PDF_SYNTAX),
              LastCode([&] { writer.ReadObject(InStream(22, 9, 1), false, nullptr, kPDF17, false); }));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND),
              LastCode([&] { writer.ReadObject(InStream(22, 9, 2), false, nullptr, kPDF17, false); }));

    // The finished stream reads back as one from a file would.
    const Object finished = writer.Finish();
    EXPECT_EQ("ObjStm", finished.dictionary.Get("Type")->text);
    EXPECT_EQ(2, finished.dictionary.Get("N")->ToInt());
    // /First tells where the body starts behind the index, so it has to be passed along with the
    // finished text.
    DecodedObjectStream decoded(9, finished.text, finished.dictionary.Get("First")->ToInt());
    EXPECT_EQ(5, decoded.ReadObject(InStream(20, 9, 0), false, nullptr, kPDF17, false)->ToInt());
    EXPECT_EQ(7, decoded.ReadObject(InStream(21, 9, 1), false, nullptr, kPDF17, false)->array[0]->ToInt());
    writer.Close();
    EXPECT_FALSE(writer.IsOpen());
}
