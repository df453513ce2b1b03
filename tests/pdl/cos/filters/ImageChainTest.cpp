// JBIG2 and JPEG 2000 images of real files decode through the document's
// filter chain to exactly the samples their dictionaries announce.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "CEL/Init.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/document/Document.h"
#include "pdl/io/StringBuffer.h"
#include "pdl/cos/DocumentTestSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;

namespace {

// Runs once per filter name, which picks both the sample file and the streams to check. The file
// is loaded into memory and opened as a document, then its existing objects are walked and each
// matching image is decoded in place. The check compares byte counts with the dictionary, not
// pixel values.
class ImageChainTest : public COS::Testing::DocumentTest, public ::testing::WithParamInterface<const char*> {};

// Gives -1 for a missing key, so an absent Width or Height fails the checks for values above zero.
std::int64_t IntOf(const COS::Object& stream, const char* key)
{
    COS::ConstObjectPtr value = stream.dictionary.Get(key);
    return value ? value->ToInt() : -1;
}

} // namespace

TEST_P(ImageChainTest, ImagesDecodeToTheAnnouncedSampleCount)
{
    const std::string filter = GetParam();
    std::ifstream in(std::string(QVT_TEST_DATA_DIR) + (filter == "JBIG2Decode" ? "/pdfjs-jbig2-symbol.pdf"
                                                                              : "/pdfjs-jpx.pdf"),
                     std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened also reads as empty and stops the test here.
    ASSERT_FALSE(bytes.empty());
    COS::Document document(boost::make_shared<IO::StringBuffer>(bytes), false, COS::SecurityHandler::Ptr(), 0,
                           COS::Options(), nullptr);
    std::vector<COS::ObjID> ids;
    document.GetExistingIndirectObjects(ids, 0, std::numeric_limits<std::size_t>::max());

    int images = 0;
    for (const COS::ObjID& id : ids) {
        COS::ObjectPtr object = document.ReadIndirectObject(id);
        if (object->type != COS::Object::Stream)
            continue;
        // Only a Filter given as a single name matches; an array is skipped, even with one entry.
        COS::ConstObjectPtr filters = object->dictionary.Get("Filter");
        if (!filters || filters->type != COS::Object::Name || filters->text != filter)
            continue;
        const std::int64_t width = IntOf(*object, "Width"), height = IntOf(*object, "Height");
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        ASSERT_TRUE(document.DecodeIndirectObject(*object));
        // Decoding must also remove the Filter entry, as the stream now holds plain samples.
        EXPECT_FALSE(object->dictionary.Get("Filter"));
        // JBIG2 is 1 bit per pixel, rows padded to bytes; JPEG 2000 reports
        // its own depth and colour space in the dictionary after decoding.
        const std::int64_t bits = filter == "JBIG2Decode" ? 1 : IntOf(*object, "BitsPerComponent");
        std::int64_t components = 1;
        if (filter == "JPXDecode") {
            COS::ConstObjectPtr cs = object->dictionary.Get("ColorSpace");
            ASSERT_TRUE(cs);
            components = cs->text == "DeviceRGB" ? 3 : cs->text == "DeviceCMYK" ? 4 : 1;
        }
        // Each row rounds up to whole bytes before multiplying by the height: 10 RGB pixels at 8
        // bits give (240 + 7) / 8 = 30 bytes.
        EXPECT_EQ(static_cast<std::int64_t>(object->text.size()), (width * components * bits + 7) / 8 * height)
            << "object " << id.objNo;
        ++images;
    }
    // Without this, a file with no matching image would pass unchecked.
    EXPECT_GT(images, 0);
}

INSTANTIATE_TEST_SUITE_P(Filters, ImageChainTest, ::testing::Values("JBIG2Decode", "JPXDecode"));
