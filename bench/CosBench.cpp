// Times the low-level document on large files, one operation per run, so
// that each run can be timed as a whole process beside qpdf:
//   make-pages OUT [PAGES]        a file of PAGES pages (default 2,000) with
//                                 about 30 objects each, in object streams
//   make-items OUT COUNT PER      a one-page file with COUNT small dictionaries
//                                 in object streams of PER objects each
//   count FILE                    open and count the pages (every page read)
//   read FILE                     open and read every object, grouped by the
//                                 object stream that holds it
//   rewrite FILE OUT table|streams
//                                 copy every object into a new file with a
//                                 cross-reference table, or with object streams
//                                 and a cross-reference stream
// The files are made by our own writer; none is kept in the repository.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "pdl/cos/Common.h"
#include "pdl/cos/encryption/SecurityHandler.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/document/Document.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/io/File.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;

namespace {

// Runs one benchmark operation per process, chosen by the first argument, between a single
// COS::Initialize and COS::UnInitialize. The generating modes reserve object ids first, build
// dictionaries that refer to one another by id, pass them through Write, and end with the catalog
// and Finalize. The reading modes open a document and either walk its page tree or take the id
// list from AllObjects, which rewrite also uses to copy objects under their old ids. Library
// errors leave these functions as CEL::Errors and become an exit status in main; the dictionary
// mode touches no file.
const std::size_t kScratchSize = 1 << 20;

COS::ObjectPtr Name(const std::string& text)
{
    // Shares its constructor with Text: true makes a name, false a string, so the flag alone
    // separates /Page from (Page).
    return COS::ObjectPtr(new COS::Object(text, true));
}

COS::ObjectPtr Integer(long long value)
{
    return COS::ObjectPtr(new COS::Object(value));
}

COS::ObjectPtr Reference(const COS::ObjID& id)
{
    return COS::ObjectPtr(new COS::Object(id));
}

COS::ObjectPtr Text(const std::string& text)
{
    return COS::ObjectPtr(new COS::Object(text, false));
}

COS::ObjectPtr Dictionary()
{
    COS::ObjectPtr object(new COS::Object());
    object->MakeDictionary();
    return object;
}

COS::ObjectPtr Array()
{
    COS::ObjectPtr object(new COS::Object());
    object->MakeArray();
    return object;
}

COS::ObjectPtr Rectangle(int x, int y, int w, int h)
{
    // Takes a corner and a size but stores two opposite corners, as PDF rectangles do:
    // Rectangle(140, 100, 20, 20) becomes [140 100 160 120].
    const COS::ObjectPtr box = Array();
    for (const int v : {x, y, x + w, y + h})
        box->array.PushBack(Integer(v));
    return box;
}

// A new document writing to `path`, its objects in object streams of `perStream`.
COS::Document::Ptr NewDocument(const std::string& path, std::uint16_t perStream, bool objectStreams)
{
    // Each char widens to one wide character without decoding, so paths are expected to be plain
    // ASCII. The two flags are the reverse of those in OpenDocument, which reads an existing file.
    const IO::Stream::Ptr file(new IO::File(std::wstring(path.begin(), path.end()), true, false));
    COS::PDFFormat format;
    format.Version = 7;
    // Both switches move together: a classic cross-reference table has no entry kind for an object
    // held inside an object stream, so compressed objects need the cross-reference stream.
    format.CRTStream = objectStreams;
    format.Compressed = objectStreams;
    COS::Options options;
    options.ObjectsPerStream = perStream;
    // No security handler, and empty ids for catalog and info, because there is no source to take
    // them from. Callers get the catalog's id from GetCatalogObjID and fill that object in
    // themselves.
    return COS::Document::Ptr(new COS::Document(file, false, format, COS::SecurityHandler::Ptr(), COS::ObjID(),
                                                COS::ObjID(), "", "", 0, options));
}

COS::Document::Ptr OpenDocument(const std::string& path)
{
    const IO::Stream::Ptr file(new IO::File(std::wstring(path.begin(), path.end()), false, true));
    return COS::Document::Ptr(new COS::Document(file, false, COS::SecurityHandler::Ptr(), 0, COS::Options(), nullptr));
}

void Write(COS::Document& document, const COS::ObjID& id, COS::Object& object)
{
    // Stream objects have to pass through EncodeIndirectObject before they are written; all other
    // types go straight to the writer.
    if (object.type == COS::Object::Stream)
        document.EncodeIndirectObject(object, nullptr, false);
    document.WriteIndirectObject(id, object);
}

std::string PageContent(int page)
{
    // TL sets a leading of 14 and each ' operator moves down by it before showing its string, so
    // the 40 lines run from y = 766 to y = 220, inside the 842-high page. F1 must match the font
    // key in the page's resources.
    std::string text = "BT /F1 10 Tf 14 TL 56 780 Td\n";
    for (int line = 0; line < 40; ++line)
        text += "(Page " + std::to_string(page) + ", line " + std::to_string(line) +
                ": the quick brown fox jumps over the lazy dog) '\n";
    return text + "ET\n";
}

// Pages in a tree of nodes of 50 kids; each page has its content, two
// annotations with appearance streams and 24 structure elements.
void MakePages(const std::string& path, int pages)
{
    // A page costs 30 objects: the page, its content, two annotations, two appearances, one
    // section and 23 paragraphs. Three of them are streams, which PDF does not allow inside object
    // streams, so 27 are candidates for the groups of 200.
    const COS::Document::Ptr document = NewDocument(path, 200, true);
    COS::Document& d = *document;
    // These three ids are reserved before anything is written, since pages, nodes and sections
    // refer to them. Their own objects follow after the loop, once the lists of kids are complete.
    const COS::ObjID font = d.CreateIndirectObject();
    const COS::ObjID structRoot = d.CreateIndirectObject();
    const COS::ObjID root = d.CreateIndirectObject();
    const COS::ObjectPtr rootKids = Array();
    const COS::ObjectPtr structKids = Array();

    const int perNode = 50;
    // With 120 pages, first takes 0, 50 and 100, and the nodes get 50, 50 and 20 kids. With 0
    // pages the loop is skipped and the root is written with an empty Kids array.
    for (int first = 0; first < pages; first += perNode) {
        const COS::ObjID node = d.CreateIndirectObject();
        rootKids->array.PushBack(Reference(node));
        const COS::ObjectPtr kids = Array();
        const int count = std::min(perNode, pages - first);
        for (int p = first; p < first + count; ++p) {
            // The page's id is needed early, as the annotations and paragraphs below point back to
            // it; the page dictionary itself is written at the end of the pass, when annots is
            // filled.
            const COS::ObjID page = d.CreateIndirectObject();
            kids->array.PushBack(Reference(page));
            const COS::ObjID content = d.CreateIndirectObject();
            COS::Object stream;
            stream.MakeStream(PageContent(p));
            Write(d, content, stream);

            const COS::ObjectPtr annots = Array();
            for (int a = 0; a < 2; ++a) {
                const COS::ObjID annot = d.CreateIndirectObject();
                const COS::ObjID appearance = d.CreateIndirectObject();
                COS::Object form;
                form.MakeStream("q 1 0 0 rg 0 0 20 20 re f Q\n");
                form.dictionary.Set("Type", Name("XObject"));
                form.dictionary.Set("Subtype", Name("Form"));
                form.dictionary.Set("BBox", Rectangle(0, 0, 20, 20));
                Write(d, appearance, form);
                const COS::ObjectPtr ap = Dictionary();
                ap->dictionary.Set("N", Reference(appearance));
                COS::Object annotation;
                annotation.MakeDictionary();
                annotation.dictionary.Set("Type", Name("Annot"));
                annotation.dictionary.Set("Subtype", Name("Square"));
                // The two squares sit side by side, at x 100 to 120 and 140 to 160. Their 20 by 20
                // size equals the appearance's BBox, so the form is drawn unscaled.
                annotation.dictionary.Set("Rect", Rectangle(100 + 40 * a, 100, 20, 20));
                annotation.dictionary.Set("Contents", Text("Note " + std::to_string(a) + " on page " + std::to_string(p)));
                annotation.dictionary.Set("P", Reference(page));
                annotation.dictionary.Set("AP", ap);
                Write(d, annot, annotation);
                annots->array.PushBack(Reference(annot));
            }

            const COS::ObjID section = d.CreateIndirectObject();
            // The structure tree is flat at the top: one section per page, so this array reaches
            // 2,000 references for the default file.
            structKids->array.PushBack(Reference(section));
            const COS::ObjectPtr paragraphs = Array();
            // Starting at 1 gives 23 paragraphs; the section that holds them is the 24th structure
            // element of the page.
            for (int e = 1; e < 24; ++e) {
                const COS::ObjID element = d.CreateIndirectObject();
                paragraphs->array.PushBack(Reference(element));
                COS::Object paragraph;
                paragraph.MakeDictionary();
                paragraph.dictionary.Set("Type", Name("StructElem"));
                paragraph.dictionary.Set("S", Name("P"));
                paragraph.dictionary.Set("P", Reference(section));
                paragraph.dictionary.Set("Pg", Reference(page));
                paragraph.dictionary.Set("K", Integer(e));
                paragraph.dictionary.Set("T", Text("Paragraph " + std::to_string(e)));
                Write(d, element, paragraph);
            }
            COS::Object sect;
            sect.MakeDictionary();
            sect.dictionary.Set("Type", Name("StructElem"));
            sect.dictionary.Set("S", Name("Sect"));
            sect.dictionary.Set("P", Reference(structRoot));
            sect.dictionary.Set("K", paragraphs);
            Write(d, section, sect);

            // Resources and the Font dictionary are direct objects repeated in each page, while
            // the font itself is one shared indirect object.
            const COS::ObjectPtr resources = Dictionary();
            const COS::ObjectPtr fonts = Dictionary();
            fonts->dictionary.Set("F1", Reference(font));
            resources->dictionary.Set("Font", fonts);
            COS::Object pageDict;
            pageDict.MakeDictionary();
            pageDict.dictionary.Set("Type", Name("Page"));
            pageDict.dictionary.Set("Parent", Reference(node));
            pageDict.dictionary.Set("MediaBox", Rectangle(0, 0, 595, 842));
            pageDict.dictionary.Set("Resources", resources);
            pageDict.dictionary.Set("Contents", Reference(content));
            pageDict.dictionary.Set("Annots", annots);
            pageDict.dictionary.Set("StructParents", Integer(p));
            Write(d, page, pageDict);
        }
        COS::Object nodeDict;
        nodeDict.MakeDictionary();
        nodeDict.dictionary.Set("Type", Name("Pages"));
        nodeDict.dictionary.Set("Parent", Reference(root));
        nodeDict.dictionary.Set("Kids", kids);
        // Count holds the leaf pages below this node, so the last node may have fewer than 50, and
        // the nodes' counts add up to the root's Count.
        nodeDict.dictionary.Set("Count", Integer(count));
        Write(d, node, nodeDict);
    }

    COS::Object rootDict;
    rootDict.MakeDictionary();
    rootDict.dictionary.Set("Type", Name("Pages"));
    rootDict.dictionary.Set("Kids", rootKids);
    rootDict.dictionary.Set("Count", Integer(pages));
    Write(d, root, rootDict);
    COS::Object fontDict;
    fontDict.MakeDictionary();
    fontDict.dictionary.Set("Type", Name("Font"));
    fontDict.dictionary.Set("Subtype", Name("Type1"));
    fontDict.dictionary.Set("BaseFont", Name("Helvetica"));
    Write(d, font, fontDict);
    COS::Object structDict;
    structDict.MakeDictionary();
    structDict.dictionary.Set("Type", Name("StructTreeRoot"));
    structDict.dictionary.Set("K", structKids);
    Write(d, structRoot, structDict);

    COS::Object catalog;
    catalog.MakeDictionary();
    catalog.dictionary.Set("Pages", Reference(root));
    catalog.dictionary.Set("StructTreeRoot", Reference(structRoot));
    // The catalog's id belongs to the document and is not created here. Finalize closes the file,
    // so every reserved id has to be written before it.
    d.WriteIndirectObject(d.GetCatalogObjID(), catalog);
    d.Finalize(nullptr);
}

// One page, and COUNT dictionaries listed by the catalog.
void MakeItems(const std::string& path, int count, int perStream)
{
    // The cast keeps the low 16 bits, so PER has to lie within 65,535; 70,000 would arrive as
    // 4,464.
    const COS::Document::Ptr document = NewDocument(path, static_cast<std::uint16_t>(perStream), true);
    COS::Document& d = *document;
    const COS::ObjID root = d.CreateIndirectObject();
    const COS::ObjID page = d.CreateIndirectObject();
    const COS::ObjectPtr items = Array();
    for (int i = 0; i < count; ++i) {
        const COS::ObjID id = d.CreateIndirectObject();
        // The catalog's list keeps the dictionaries reachable. Without it, a tool such as qpdf,
        // which by default copies only objects reachable from the trailer, would drop them and do
        // far less work.
        items->array.PushBack(Reference(id));
        COS::Object item;
        item.MakeDictionary();
        item.dictionary.Set("Type", Name("Item"));
        item.dictionary.Set("Index", Integer(i));
        item.dictionary.Set("Name", Text("Item number " + std::to_string(i)));
        // The remainders vary the numbers while keeping each box on the page: item 600 gets [100
        // 600 110 610], and no corner passes x = 509 or y = 709.
        item.dictionary.Set("Box", Rectangle(i % 500, i % 700, 10, 10));
        Write(d, id, item);
    }
    COS::Object pageDict;
    pageDict.MakeDictionary();
    pageDict.dictionary.Set("Type", Name("Page"));
    pageDict.dictionary.Set("Parent", Reference(root));
    pageDict.dictionary.Set("MediaBox", Rectangle(0, 0, 595, 842));
    Write(d, page, pageDict);
    const COS::ObjectPtr kids = Array();
    kids->array.PushBack(Reference(page));
    COS::Object rootDict;
    rootDict.MakeDictionary();
    rootDict.dictionary.Set("Type", Name("Pages"));
    rootDict.dictionary.Set("Kids", kids);
    rootDict.dictionary.Set("Count", Integer(1));
    Write(d, root, rootDict);
    COS::Object catalog;
    catalog.MakeDictionary();
    catalog.dictionary.Set("Pages", Reference(root));
    catalog.dictionary.Set("Items", items);
    d.WriteIndirectObject(d.GetCatalogObjID(), catalog);
    d.Finalize(nullptr);
}

// Leaves of the page tree, each node read once.
std::size_t CountPages(const COS::Document& document, const COS::ObjID& node, std::set<COS::ObjID>& seen)
{
    // The set is shared by the whole recursion. A node met again adds nothing, so a loop in the
    // tree ends and a page listed twice counts once.
    if (!seen.insert(node).second)
        return 0;
    const COS::ObjectPtr object = document.ReadIndirectObject(node);
    const COS::ConstObjectPtr kids = object->dictionary.Get("Kids");
    // A node without a Kids array is taken as a page; its Type is not consulted. An empty Kids
    // array, by contrast, adds 0.
    if (!kids || kids->type != COS::Object::Array)
        return 1;
    std::size_t count = 0;
    // Kids that are not references are skipped. For the default make-pages file this reads the
    // root, 40 nodes and 2,000 pages, 2,041 objects in all, and returns 2,000.
    for (std::size_t i = 0; i < kids->array.Size(); ++i)
        if (kids->array[i]->type == COS::Object::Reference)
            count += CountPages(document, kids->array[i]->id, seen);
    return count;
}

std::size_t Count(const std::string& path)
{
    const COS::Document::Ptr document = OpenDocument(path);
    const COS::ObjectPtr catalog = document->ReadIndirectObject(document->GetCatalogObjID());
    const COS::ConstObjectPtr pages = catalog->dictionary.Get("Pages");
    // A missing Pages entry, or one that is not a reference, gives 0 pages rather than an error.
    if (!pages || pages->type != COS::Object::Reference)
        return 0;
    std::set<COS::ObjID> seen;
    return CountPages(*document, pages->id, seen);
}

std::vector<COS::ObjID> AllObjects(const COS::Document& document)
{
    std::vector<COS::ObjID> ids;
    document.GetExistingIndirectObjects(ids, 0, 0);
    // Reorders the ids in place so that objects of one object stream stand next to each other; in
    // any other order, successive reads could jump between streams.
    document.GetCRT().GroupByContainer(ids);
    return ids;
}

std::size_t Read(const std::string& path)
{
    const COS::Document::Ptr document = OpenDocument(path);
    std::size_t bytes = 0;
    // Adds only the text of each indirect object itself; strings nested in a dictionary or array
    // do not count. Each object is released before the next is read.
    for (const COS::ObjID& id : AllObjects(*document))
        bytes += document->ReadIndirectObject(id)->text.size();
    return bytes;
}

std::size_t Rewrite(const std::string& path, const std::string& out, bool objectStreams)
{
    const COS::Document::Ptr source = OpenDocument(path);
    const std::vector<COS::ObjID> ids = AllObjects(*source);
    std::string first, second;
    // The source's two file identifiers are handed to the new document, as are its catalog and
    // info ids.
    source->GetID(first, second);
    const IO::Stream::Ptr file(new IO::File(std::wstring(out.begin(), out.end()), true, false));
    COS::PDFFormat format;
    format.Version = 7;
    format.CRTStream = objectStreams;
    format.Compressed = objectStreams;
    COS::Document target(file, false, format, COS::SecurityHandler::Ptr(), source->GetCatalogObjID(),
                         source->GetDocInfoObjID(), first, second, 0, COS::Options());
    // Every object keeps its old id, so references inside copied objects stay valid without
    // renumbering. The catalog and info ids were already given to the constructor and are left out
    // here. All ids are registered before the first write, because an object may refer to one that
    // comes later in the list.
    for (const COS::ObjID& id : ids)
        if (id != source->GetCatalogObjID() && id != source->GetDocInfoObjID())
            target.CreateIndirectObject(id);
    // This pass does include the catalog and info objects. They were skipped above only for the
    // creation of their ids, and their contents still have to be copied.
    for (const COS::ObjID& id : ids) {
        const COS::ObjectPtr object = source->ReadIndirectObject(id);
        Write(target, id, *object);
    }
    target.Finalize(nullptr);
    return ids.size();
}

// Fills a dictionary of `entries` keys one by one, `rounds` times: the cost
// of building large dictionaries (resources naming hundreds of objects)
// must grow with the entries, not with their square.
std::size_t FillDictionaries(int entries, int rounds)
{
    std::size_t total = 0;
    for (int round = 0; round < rounds; ++round) {
        // A fresh dictionary each round makes every round start from empty, so the growth is
        // measured again each time.
        COS::Object dictionary;
        dictionary.MakeDictionary();
        for (int i = 0; i < entries; ++i)
            dictionary.dictionary.Set("K" + std::to_string(i), COS::ObjectPtr(new COS::Object(static_cast<long long>(i))));
        // The keys K0, K1 and so on are distinct, so each round adds exactly entries: 1,000
        // entries in 3 rounds return 3,000. A smaller total would mean that keys were lost.
        total += dictionary.dictionary.Size();
    }
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    // argc includes the program name, so rewrite with its three operands needs 5. An unknown mode
    // with an operand passes this test and is reported further down, also with status 2.
    if (argc < 3 || (mode == "make-items" && argc < 5) || (mode == "rewrite" && argc < 5) ||
        (mode == "fill-dicts" && argc < 4)) {
        std::fprintf(stderr,
                     "usage: %s make-pages OUT [PAGES] | make-items OUT COUNT PER | count FILE | read FILE |"
                     " rewrite FILE OUT table|streams | fill-dicts ENTRIES ROUNDS\n",
                     argv[0]);
        return 2;
    }
    // An empty result means success. On failure the process ends with status 1 and UnInitialize is
    // not called.
    if (!COS::Initialize({L"/nonexistent/"}, L"", nullptr, nullptr, kScratchSize).empty())
        return 1;
    int status = 0;
    try {
        if (mode == "make-pages") {
            // atoi returns 0 for text that is not a number, which yields a file with no pages.
            MakePages(argv[2], argc > 3 ? std::atoi(argv[3]) : 2000);
        } else if (mode == "make-items") {
            MakeItems(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
        } else if (mode == "count") {
            std::printf("%zu pages\n", Count(argv[2]));
        } else if (mode == "read") {
            std::printf("%zu bytes of stream data\n", Read(argv[2]));
        } else if (mode == "fill-dicts") {
            std::printf("%zu entries\n", FillDictionaries(std::atoi(argv[2]), std::atoi(argv[3])));
        } else if (mode == "rewrite") {
            // Any word other than "streams" selects the cross-reference table.
            std::printf("%zu objects\n", Rewrite(argv[2], argv[3], std::string(argv[4]) == "streams"));
        } else {
            std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
            status = 2;
        }
    } catch (const CEL::Errors& errors) {
        // The last error's code is printed; the test for empty is needed because back() on an
        // empty list is undefined.
        std::fprintf(stderr, "failed: %s\n", errors.empty() ? "?" : errors.back().GetCode().c_str());
        status = 1;
    }
    // Reached after success and after a caught CEL::Errors alike. The documents are local to the
    // functions called above, so they are already destroyed when the library shuts down.
    COS::UnInitialize();
    return status;
}
