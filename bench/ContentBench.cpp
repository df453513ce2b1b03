// Loads the content of every page of a PDF file into typed operator lists
// and saves each list again, as the document layer does; prints the page
// with the most operators and the time spent on content alone. With
// --synthetic N it loads a generated page of N operators (paths, text and
// small inline images) instead, to show that time grows linearly with size.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/document/Init.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/document/Document.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/io/StringBuffer.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;

namespace {

// Passes content streams one at a time through ADP::Content::Load and Save and counts the
// operators. For a file, main opens a COS document, Pages walks the page tree from the catalog and
// gathers each page's decoded content, with Resolve fetching the objects, and RoundTrip then
// handles the gathered strings. Synthetic content goes straight to RoundTrip. The clock starts
// once the content is in memory, so file reading, decoding and generation are not measured.
// ADP::Initialize has to succeed first, and UnInitialize follows when the document is gone.
typedef std::chrono::steady_clock Clock;

// Gives the caller an object of its own: a copy of a direct value, or the object a reference
// names. Null input and objects that fail with CEL::Errors give null, so a damaged object drops
// out and the run goes on; callers must test the result.
COS::ObjectPtr Resolve(COS::Document& document, const COS::ConstObjectPtr& value)
{
    if (!value || value->type != COS::Object::Reference)
        return value ? COS::ObjectPtr(new COS::Object(*value)) : COS::ObjectPtr();
    try {
        const COS::ObjectPtr object = document.ReadIndirectObject(*value);
        // Decoding here lets callers take the stream's text as plain content. If it fails, the
        // whole stream counts as absent.
        if (object && object->type == COS::Object::Stream)
            document.DecodeIndirectObject(*object);
        return object;
    } catch (const CEL::Errors&) {
        return COS::ObjectPtr();
    }
}

// Walks the tree depth first and appends one string per page, in the order of the Kids arrays.
void Pages(COS::Document& document, const COS::ConstObjectPtr& node, std::set<COS::ObjID>& seen,
           std::vector<std::string>& contents)
{
    // The insert fails for an object already visited, which ends a loop in the tree and counts a
    // page listed twice only once. Nodes that are not references are passed over.
    if (!node || node->type != COS::Object::Reference || !seen.insert(node->id).second)
        return;
    const COS::ObjectPtr object = Resolve(document, node);
    if (!object || object->type != COS::Object::Dictionary)
        return;
    // The presence of Kids, not the Type entry, marks an inner node; anything without it is taken
    // as a page.
    if (const COS::ConstObjectPtr kids = object->dictionary.Get("Kids")) {
        const COS::ObjectPtr list = Resolve(document, kids);
        if (list && list->type == COS::Object::Array)
            for (std::size_t i = 0; i < list->array.Size(); ++i)
                Pages(document, list->array[i], seen, contents);
        return;
    }
    std::string data;
    const COS::ObjectPtr streams = Resolve(document, object->dictionary.Get("Contents"));
    // Parts of an array are joined with a space, so that a part ending in "l" and one starting
    // with "S" do not merge into "lS". A part that does not resolve adds nothing.
    if (streams && streams->type == COS::Object::Stream)
        data = streams->text;
    else if (streams && streams->type == COS::Object::Array)
        for (std::size_t i = 0; i < streams->array.Size(); ++i)
            if (const COS::ObjectPtr stream = Resolve(document, streams->array[i]))
                data += (i ? " " : "") + stream->text;
    // A page without usable content still adds an empty string, so the size of contents is the
    // page count.
    contents.push_back(data);
}

// The deleter holds the copied string, so the bytes live at least as long as the stream, and the
// stream is deleted before they are released.
IO::InputStream::ConstPtr Bytes(const std::string& text)
{
    boost::shared_ptr<std::string> data(new std::string(text));
    return IO::InputStream::ConstPtr(new IO::ConstStringBuffer(*data),
                                     [data](const IO::InputStream* stream) { delete stream; });
}

// Loads and saves one content stream; returns the operator count.
std::size_t RoundTrip(const std::string& content, PDFVersion version)
{
    ADP::Content::Operators list;
    ADP::Content::Load(Bytes(content), version, false, list);
    std::string saved;
    // The saved text is discarded; saving is done only for its cost.
    ADP::Content::Save(list, version, COS::Compression(), boost::make_shared<IO::StringBuffer>(saved));
    return list.size();
}

std::string Synthetic(std::size_t operators)
{
    std::string content;
    // Each pass adds one block of at most 113 bytes, below the 120 that ten steps of i allow, so i
    // ends the loop: 100000 gives 10000 blocks.
    for (std::size_t i = 0; content.size() < operators * 12 && i < operators; i += 10) {
        // The inline image's two data bytes match its header: 2 x 1 pixels of 8-bit grey.
        content += "q 1 0 0 1 " + std::to_string(i % 500) + " 7 cm 0 0 m 10.5 20.25 l S Q "
                   "BT /F1 12 Tf [(ab) -120 (c)] TJ ET BI /W 2 /H 1 /BPC 8 /CS /G ID \x01\x02\nEI ";
    }
    return content;
}

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.pdf [PASSWORD] | --synthetic N\n", argv[0]);
        return 2;
    }
    const std::string temp = "/tmp";
    // As in the DAL layer, a non-empty list means that start-up failed.
    if (!ADP::Initialize({L"/nonexistent/"}, std::wstring(temp.begin(), temp.end()), nullptr, nullptr).empty())
        return 1;
    int status = 0;
    try {
        if (std::string(argv[1]) == "--synthetic") {
            const std::size_t count = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100000;
            // The second size is double the first, so linear growth shows as about twice the time.
            // The printed operator count comes from the loader, not from N.
            for (std::size_t n : {count, count * 2}) {
                const std::string content = Synthetic(n);
                const Clock::time_point start = Clock::now();
                const std::size_t operators = RoundTrip(content, 7);
                std::printf("%zu operators (%zu bytes): %.3f s\n", operators, content.size(), Seconds(start));
            }
        } else {
            std::ifstream in(argv[1], std::ios::binary);
            const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            boost::shared_ptr<std::string> data(new std::string(file));
            // As in Bytes, the deleter keeps the file's bytes alive for as long as the document
            // may read from the stream.
            IO::Stream::Ptr stream(new IO::ConstStringBuffer(*data), [data](IO::Stream* s) { delete s; });
            COS::Document document(stream, false,
                                   boost::make_shared<COS::StandardSecurityHandler>(argc > 2 ? argv[2] : ""), 0,
                                   COS::Options(), nullptr);
            std::vector<std::string> contents;
            std::set<COS::ObjID> seen;
            // The catalog's ID is wrapped in an object so that Resolve can fetch it like any other
            // reference.
            const COS::ObjectPtr root =
                Resolve(document, COS::ConstObjectPtr(new COS::Object(document.GetCatalogObjID())));
            // Without a catalog the walk gets a null node and returns at once, leaving zero pages.
            Pages(document, root ? root->dictionary.Get("Pages") : COS::ConstObjectPtr(), seen, contents);
            const Clock::time_point start = Clock::now();
            std::size_t total = 0, largest = 0, largestBytes = 0;
            for (const std::string& content : contents) {
                const std::size_t operators = RoundTrip(content, document.GetFormat().Version);
                total += operators;
                // The strict comparison keeps the first of several equally large pages.
                if (operators > largest) {
                    largest = operators;
                    largestBytes = content.size();
                }
            }
            std::printf("%zu pages, %zu operators, largest page %zu operators (%zu bytes); content %.3f s\n",
                        contents.size(), total, largest, largestBytes, Seconds(start));
        }
    } catch (const CEL::Errors& errors) {
        // Only the code of the last error in the list is printed; the test guards back() against
        // an empty list.
        std::fprintf(stderr, "failed: %s\n", errors.empty() ? "?" : errors.back().GetCode().c_str());
        status = 1;
    }
    ADP::UnInitialize();
    return status;
}
