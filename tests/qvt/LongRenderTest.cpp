// A long run of pages drawn and released in one open document: what each
// page loaded may go again once its handle is released, so the typed objects
// the document keeps loaded stay under their bound however many pages were
// drawn, and a page still held reads and draws as before.
#include <algorithm>
#include <map>

#include "PageTestSupport.h"
#include "pdl/adp/document/Document.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/document/Document.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

using namespace QvtTest;

namespace {

// More pages than the bound of loaded objects, with four such objects each.
const int kPages = 1200;

std::string Ref(int number) { return std::to_string(number) + " 0 R"; }

// Page p: its dictionary, box, resources and procedure set, each an object of
// its own, and a content stream.
std::string ManyPages()
{
    std::map<int, std::string> objects;
    objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    std::string kids;
    for (int p = 0; p < kPages; ++p) {
        const int page = 10 + 5 * p;
        kids += Ref(page) + " ";
        objects[page] = "<< /Type /Page /Parent 2 0 R /MediaBox " + Ref(page + 1) + " /Resources " + Ref(page + 2) +
                        " /Contents " + Ref(page + 4) + " >>";
        objects[page + 1] = "[0 0 20 " + std::to_string(20 + p % 7) + "]";
        objects[page + 2] = "<< /ProcSet " + Ref(page + 3) + " >>";
        objects[page + 3] = "[/PDF]";
        objects[page + 4] = StreamObject("", "0 0 1 rg 2 2 10 10 re f");
    }
    objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>";
    return PdfOf(objects, "/Root 1 0 R");
}

std::string CropBox(QVTPage page)
{
    double l = -1, b = -1, r = -1, t = -1;
    EXPECT_EQ(Failure(QVTPageGetCropBox(page, &l, &b, &r, &t)), "");
    return std::to_string(l) + " " + std::to_string(b) + " " + std::to_string(r) + " " + std::to_string(t);
}

// The pixels of the page drawn at 20 x 20.
std::string Pixels(QVTPage page)
{
    QVTBitmap bitmap = nullptr;
    EXPECT_EQ(Failure(QVTPageRender(page, 20, 20, 1, 2, nullptr, 0, 20, 20, 0, 0, 20, 20, 0, 0, 0, 0, &bitmap,
                                    nullptr, nullptr)),
              "");
    Owned held(bitmap);
    const unsigned char* bytes = nullptr;
    int length = 0;
    EXPECT_EQ(Failure(QVTBitmapGetBytes(bitmap, &bytes)), "");
    EXPECT_EQ(Failure(QVTBitmapGetLen(bitmap, &length)), "");
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)) : "";
}

class LongRender : public PageTest {};

} // namespace

TEST_F(LongRender, PagesDrawnAndReleasedLeaveTheLoadedObjectsBounded)
{
    Owned doc = Open(WriteScratch("many.pdf", ManyPages()));
    const Talvorennick::PDL::ADP::Document& typed =
        Talvorennick::QVT::Cast<Talvorennick::QVT::Document>(doc.get()).m_Document->GetCore()->DocumentADP;

    QVTPage first = nullptr;
    ASSERT_EQ(Failure(QVTDocGetPages(doc.get(), 1, 1, &first)), "");
    Owned heldFirst(first);
    const std::string firstBox = CropBox(first);
    const std::string firstPixels = Pixels(first);
    ASSERT_FALSE(firstPixels.empty());

    std::size_t most = 0;
    for (int p = 1; p <= kPages; ++p) {
        QVTPage page = nullptr;
        ASSERT_EQ(Failure(QVTDocGetPages(doc.get(), p, 1, &page)), "") << p;
        Owned held(page);
        QVTBitmap bitmap = nullptr;
        ASSERT_EQ(Failure(QVTPageRender(page, 2, 2, 1, 2, nullptr, 0, 20, 20, 0, 0, 20, 20, 0, 0, 0, 0, &bitmap,
                                        nullptr, nullptr)),
                  "")
            << p;
        QVTCloseHandle(bitmap);
        held.reset();
        most = std::max(most, typed.GetLoadedIdleCount());
    }
    EXPECT_LE(most, Talvorennick::PDL::ADP::Document::kMaxLoadedIdle);
    // The first page's objects went long ago; its handle reads them again.
    EXPECT_EQ(CropBox(first), firstBox);
    EXPECT_EQ(Pixels(first), firstPixels);
    QVTPage last = nullptr;
    ASSERT_EQ(Failure(QVTDocGetPages(doc.get(), kPages, 1, &last)), "");
    Owned heldLast(last);
    EXPECT_EQ(CropBox(last), "0.000000 0.000000 20.000000 " + std::to_string(20 + (kPages - 1) % 7) + ".000000");
}
