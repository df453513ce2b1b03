// The document-level classes over every corpus file, against the peer tools:
// the catalog is written back with every key, the information texts equal
// pdfinfo's, the flattened name trees equal qpdf's, the outline walk equals
// qpdf's outlines, and page labels survive a rewrite of their tree.
#include <map>
#include <set>

#include "CEL/TextConversion.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/DocumentLevelSupport.h"
#include "pdl/adp/TypedSaveSupport.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/catalog/Dictionary_DocumentInformation.h"
#include "pdl/adp/catalog/Dictionary_Name.h"
#include "pdl/adp/files/Dictionary_EmbeddedFileStreams.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/files/Stream_File.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/navigation/Dictionary_Destination.h"
#include "pdl/adp/navigation/Dictionary_Outline.h"
#include "pdl/adp/pages/Dictionary_PageLabel.h"
#include "pdl/adp/trees/NameTree.h"
#include "pdl/adp/trees/NumberTree.h"
#include "pdl/cos/TextCodecs.h"
#include "support/QpdfCheck.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;

namespace {

using boost::property_tree::ptree;

class CorpusDocumentLevel : public AdpTest {};

// Text the converter refuses becomes a fixed marker instead of an exception, so one bad field
// fails its own comparison and the loops over files and fields go on.
std::string Utf8(const std::u16string& text)
{
    std::string out;
    try {
        CEL::U16ToU8Sys(text, out);
    } catch (const CEL::Errors&) {
        out = "(unconvertible)";
    }
    return out;
}

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        // The cast matters where char is signed: byte E9 would otherwise shift to a negative
        // index. With it, E9 gives 14 and 9, so "e9".
        out += digits[static_cast<unsigned char>(c) >> 4];
        out += digits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

// A key of ours in the form qpdf's JSON gives it: "u:" and the text, or "b:"
// and the bytes in hexadecimal, as the JSON form chosen.
std::string AsJsonString(const std::string& bytes, const std::string& json)
{
    // The peer's key decides the notation, because the same bytes can be shown either way. An
    // empty json, passed when our list is longer than the peer's, falls through to the "u:" form.
    if (json.compare(0, 2, "b:") == 0)
        return "b:" + Hex(bytes);
    std::u16string text;
    COS::TextStringDecode(bytes, text, false);
    return "u:" + Utf8(text);
}

// The objects of qpdf's JSON of a file, by "obj:N G R", and the trailer.
struct QpdfObjects {
    // Keeps addresses of nodes inside json and copies nothing, so the tree must outlive this
    // object. Callers hold it in a named local declared before the QpdfObjects; a temporary would
    // leave the pointers dangling. Members that are neither an "obj:" entry nor the trailer are
    // passed over.
    explicit QpdfObjects(const ptree& json)
    {
        if (const auto qpdf = JsonChild(json, "qpdf"))
            for (const auto& part : *qpdf)
                for (const auto& object : part.second)
                    if (object.first.compare(0, 4, "obj:") == 0 || object.first == "trailer")
                        m_Objects[object.first] = &object.second;
    }
    // The value of an object, or of a value that is a reference.
    const ptree* Resolve(const ptree* value) const
    {
        // Only a node without children can be a reference, so a filled dictionary or array is
        // returned at once. References may lead to further references; the limit of eight steps
        // ends a chain that points back at itself.
        for (int depth = 0; value && value->empty() && depth < 8; ++depth) {
            const std::string text = value->data();
            // The shortest reference, such as "4 0 R", has five characters, which also keeps the
            // subtraction from wrapping on short text. "4 0 R" is looked up as "obj:4 0 R"; a
            // value such as "/Unknown" is returned unchanged.
            if (text.size() < 5 || text.compare(text.size() - 2, 2, " R") != 0)
                return value;
            const auto found = m_Objects.find("obj:" + text);
            // A reference to an object that qpdf does not list reads as null, the same answer as
            // for an absent value, so callers need one check for both.
            if (found == m_Objects.end())
                return nullptr;
            const auto inner = JsonChild(*found->second, "value");
            value = inner ? &*inner : nullptr;
        }
        return value;
    }
    // Takes null and references as well as dictionaries, so calls can be nested: Entry(Entry(root,
    // "/Names"), "/Dests") is null as soon as one step is missing. The result itself may still be
    // a reference; resolve it before iterating over it or reading its text.
    const ptree* Entry(const ptree* dictionary, const std::string& key) const
    {
        dictionary = Resolve(dictionary);
        if (!dictionary)
            return nullptr;
        const auto child = JsonChild(*dictionary, key);
        return child ? &*child : nullptr;
    }
    const ptree* Trailer() const
    {
        // The trailer is wrapped like an object, with its dictionary under "value". The returned
        // node is that dictionary, ready to be handed to Entry.
        const auto found = m_Objects.find("trailer");
        if (found == m_Objects.end())
            return nullptr;
        const auto value = JsonChild(*found->second, "value");
        return value ? &*value : nullptr;
    }
    // The keys of the pairs of a name tree, leaf by leaf, with a set of the
    // nodes met so that a looping file ends.
    void NameTreeKeys(const ptree* node, std::vector<std::string>& keys, std::set<const ptree*>& seen) const
    {
        // Resolving comes before the insert, so two references to one object arrive at the same
        // address and the second visit stops here. A node shared by two parents therefore gives
        // its keys once. The cap of 10000 nodes bounds the walk, and the keys gathered up to then
        // stay in the list.
        node = Resolve(node);
        if (!node || !seen.insert(node).second || seen.size() > 10000)
            return;
        // /Kids takes precedence: a node that has both entries is read as an inner node and its
        // own /Names is not looked at.
        if (const ptree* kids = Resolve(Entry(node, "/Kids"))) {
            for (const auto& kid : *kids)
                NameTreeKeys(&kid.second, keys, seen);
            return;
        }
        if (const ptree* names = Resolve(Entry(node, "/Names"))) {
            // A leaf lists keys and values in turn, so in [k0 v0 k1 v1] the keys are at the even
            // positions 0 and 2.
            std::size_t i = 0;
            for (const auto& element : *names)
                if (i++ % 2 == 0) {
                    // A key may itself be a reference. One that leads nowhere is recorded as an
                    // empty string, so the later keys keep their positions for the comparison by
                    // index.
                    const ptree* key = Resolve(&element.second);
                    keys.push_back(key ? key->data() : std::string());
                }
        }
    }
    std::map<std::string, const ptree*> m_Objects;
};

// The document's catalog, loaded; null when it cannot be read.
const ADP::Dictionary_Catalog* CatalogOf(ADP::Document& document)
{
    // The catalog is loaded by this access, which may throw. The error code becomes a test failure
    // and the null result lets the caller move on to the next file. The returned pointer owns
    // nothing and must not be used after the document is gone.
    try {
        return document.m_Catalog.operator->();
    } catch (const CEL::Errors& errors) {
        ADD_FAILURE() << errors.back().GetCode();
    }
    return nullptr;
}

TEST_F(CorpusDocumentLevel, EveryCatalogIsWrittenBackWithEveryKey)
{
    OpenedCorpus files;
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
    for (OpenedCorpusFile& file : files) {
        SCOPED_TRACE(file.file.name);
        ADP::Document& document = *file.document;
        // The untyped object under the catalog's own number is the reference for the comparison:
        // it shows the keys as the file has them, before the typed class sorts them into members.
        const COS::ConstObjectPtr read = document.GetCOSObject(document.m_Catalog.GetObjID(), false);
        COS::ConstObjectPtr written;
        try {
            written = document.m_Catalog->SaveSerialize();
        } catch (const CEL::Errors& errors) {
            ADD_FAILURE() << errors.back().GetCode();
            continue;
        }
        // Every key is written back; what was a reference stays the same
        // reference.
        ASSERT_TRUE(written && written->type == COS::Object::Dictionary);
        // Sets, because the catalog is written in its own fixed key order and not in the file's
        // order. They show a lost key and an invented one alike.
        std::set<std::string> readKeys, writtenKeys;
        for (std::size_t i = 0; i < read->dictionary.Size(); ++i)
            readKeys.insert(read->dictionary[i].key);
        for (std::size_t i = 0; i < written->dictionary.Size(); ++i)
            writtenKeys.insert(written->dictionary[i].key);
        readKeys.insert("Type"); // always written
        EXPECT_EQ(writtenKeys, readKeys);
        for (std::size_t i = 0; i < read->dictionary.Size(); ++i) {
            const COS::Object& value = *read->dictionary[i].value;
            const COS::ConstObjectPtr back = written->dictionary.Get(read->dictionary[i].key);
            // Direct values are left out, since their text may change when a typed member writes
            // them again. A key missing from the written catalog has already been reported by the
            // set comparison, so a null here is skipped.
            if (value.type == COS::Object::Reference && back) {
                EXPECT_EQ(Text(back), Text(value)) << read->dictionary[i].key;
            }
        }
    }
}

} // namespace

namespace {

// pdfinfo's value of a field, empty when it shows none: the rest of the
// line from the 18th column, where pdfinfo aligns its values.
std::string PdfinfoField(const std::string& output, const std::string& field)
{
    // The leading line break ties the label to the start of a line, so "Title" cannot match inside
    // "Subtitle:".
    const std::string label = "\n" + field + ":";
    // Searching a copy with one extra line break in front lets the first line match too. It also
    // shifts the positions by one, so the index of the break found in the copy is the index of the
    // label's first letter in output.
    const std::size_t at = ("\n" + output).find(label);
    if (at == std::string::npos)
        return std::string();
    const std::size_t end = output.find('\n', at);
    // For "Title" the label has 7 characters, so the column 17 applies. A field name of 20 letters
    // makes it 22: the name, its colon and one blank, the line break in the label being counted in
    // place of the blank.
    const std::size_t start = at + std::max<std::size_t>(17, label.size());
    // A line that ends before the value column has no value. If the last line lacks a line break,
    // end is npos and substr stops at the end of the output.
    return start >= end ? std::string() : output.substr(start, end - start);
}

TEST_F(CorpusDocumentLevel, InformationTextsEqualPdfinfos)
{
    OpenedCorpus files;
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
    std::size_t compared = 0;
    for (OpenedCorpusFile& file : files) {
        SCOPED_TRACE(file.file.name);
        bool ok = false;
        const std::string output = COS::Testing::RunCommand(
            "pdfinfo" + PasswordOption(file.file, " -upw ") + " '" + file.path + "' 2>/dev/null", &ok);
        // Without /Info the file's information is the library's default.
        const std::string trailer = COS::Testing::RunCommand(
            "qpdf" + PasswordOption(file.file, " --password=") + " --show-object=trailer '" + file.path +
            "' 2>/dev/null");
        if (!ok || trailer.find("/Info ") == std::string::npos)
            continue;
        ADP::Dictionary_DocumentInformationPtr& info = file.document->m_DocInfo;
        // Stands in when the document has no information dictionary although the trailer names
        // one; the six texts are then compared as the defaults of a new object.
        const ADP::Dictionary_DocumentInformation empty;
        const ADP::Dictionary_DocumentInformation* read = &empty;
        if (!info.IsEmpty())
            read = info.operator->();
        const std::pair<const char*, const ADP::TextString*> fields[] = {
            {"Title", &read->Title},       {"Author", &read->Author},   {"Subject", &read->Subject},
            {"Keywords", &read->Keywords}, {"Creator", &read->Creator}, {"Producer", &read->Producer}};
        for (const auto& field : fields) {
            std::string ours = Utf8(field.second->m_Value);
            // pdfinfo shows one line.
            ours = ours.substr(0, ours.find_first_of("\r\n"));
            EXPECT_EQ(ours, PdfinfoField(output, field.first)) << field.first;
            // Empty texts equal on both sides are not counted, so the minimum at the end cannot be
            // reached by files that have nothing to compare.
            compared += !ours.empty();
        }
    }
    EXPECT_GT(compared, 50u);
}

TEST_F(CorpusDocumentLevel, ACustomInformationKeySurvivesAnEditAndASave)
{
    PdfText pdf;
    // Object 4 mixes a title to be edited with values that must come through untouched: /Company,
    // a custom key, and a /CreationDate that is not a date.
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>")
        .Obj(4, "<< /Title (Old) /Company (ACME) /Trapped /Unknown /CreationDate (Monday) >>")
        .XRef("/Size 5 /Root 1 0 R /Info 4 0 R");
    const std::string path = TempPath("edited.pdf");
    {
        // The inner block destroys the document before the peer tools open the saved file.
        std::unique_ptr<ADP::Document> document = OpenBytes(pdf.Text());
        document->m_DocInfo.MarkModified();
        document->m_DocInfo->Title.m_Value = u"New \u00E9";
        document->SaveTo(NewFileStream(path), nullptr);
    }
    EXPECT_TRUE(QpdfChecks(path));
    const std::string shown = COS::Testing::RunCommand("pdfinfo -custom '" + path + "' 2>&1");
    EXPECT_EQ(PdfinfoField(shown, "Title"), "New \u00E9") << shown;
    EXPECT_EQ(PdfinfoField(shown, "Company"), "ACME") << shown;
    const ptree json = QpdfJson(path, "qpdf");
    const QpdfObjects objects(json);
    // /Info is a reference in the trailer, so it has to be resolved before its entries can be
    // read. The JSON keeps the kinds apart: the name appears as "/Unknown", the string as
    // "u:Monday".
    const ptree* info = objects.Resolve(objects.Entry(objects.Trailer(), "/Info"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->get("/Trapped", std::string()), "/Unknown");
    EXPECT_EQ(info->get("/CreationDate", std::string()), "u:Monday");
}

TEST_F(CorpusDocumentLevel, TheOutlineWalkEqualsQpdfs)
{
    OpenedCorpus files;
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
    std::size_t items = 0;
    for (OpenedCorpusFile& file : files) {
        SCOPED_TRACE(file.file.name);
        const ADP::Dictionary_Catalog* catalog = CatalogOf(*file.document);
        if (!catalog || catalog->Outlines.IsEmpty())
            continue;
        const ptree json = QpdfJson(file.path, "outlines", file.file.password.bytes);
        const auto outlines = JsonChild(json, "outlines");
        if (!outlines)
            continue;
        std::vector<std::string> theirs;
        // A std::function, because the lambda calls itself through the captured variable. An item
        // is listed before its children, with its depth: a child 7 0 R of a top item 5 0 R gives
        // "5 0 R@1", "7 0 R@2". Comparing the lists thus checks order and nesting together.
        std::function<void(const ptree&, std::size_t)> flatten = [&](const ptree& list, std::size_t depth) {
            for (const auto& item : list) {
                theirs.push_back(item.second.get("object", std::string()) + "@" + std::to_string(depth));
                if (const auto kids = JsonChild(item.second, "kids"))
                    flatten(*kids, depth + 1);
            }
        };
        // Top items count as depth 1, the numbering that WalkOutline must hand to its callback for
        // the lists to agree.
        flatten(*outlines, 1);
        // A damaged file whose repair gave qpdf another catalog.
        if (theirs.empty() && file.file.features.find("damaged") != std::string::npos)
            continue;
        std::vector<std::string> ours;
        ADP::WalkOutline(catalog->Outlines, [&](const ADP::Dictionary_OutlinePtr& item, std::size_t depth) {
            const COS::ObjID id = item.GetObjID();
            ours.push_back(std::to_string(id.objNo) + " " + std::to_string(id.genNo) + " R@" +
                           std::to_string(depth));
        });
        EXPECT_EQ(ours, theirs);
        items += ours.size();
    }
    EXPECT_GT(items, 10u);
}

TEST_F(CorpusDocumentLevel, EmbeddedFilesEqualQpdfsAttachments)
{
    OpenedCorpus files;
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
    std::size_t attachments = 0;
    for (OpenedCorpusFile& file : files) {
        SCOPED_TRACE(file.file.name);
        const ADP::Dictionary_Catalog* catalog = CatalogOf(*file.document);
        if (!catalog)
            continue;
        std::string ours;
        if (!catalog->Names.IsEmpty() && !catalog->Names->EmbeddedFiles.IsEmpty())
            for (const auto& item : ADP::CollectNames(catalog->Names->EmbeddedFiles)) {
                // A file specification without an embedded file dictionary has no stream to name,
                // so it adds no line to our list.
                if (item.Data.IsEmpty() || item.Data->EF.IsEmpty())
                    continue;
                // /F is preferred and /UF is taken when /F is empty. The line built from it
                // follows qpdf's listing, for example "notes.txt -> 12,0" with object and
                // generation number.
                const ADP::Stream_FilePtr& stream = item.Data->EF->F.IsEmpty() ? item.Data->EF->UF : item.Data->EF->F;
                ours += item.Key + " -> " + std::to_string(stream.GetObjID().objNo) + "," +
                        std::to_string(stream.GetObjID().genNo) + "\n";
                ++attachments;
            }
        bool ok = false;
        std::string theirs = COS::Testing::RunCommand(
            "qpdf" + PasswordOption(file.file, " --password=") + " --list-attachments '" + file.path + "' 2>/dev/null",
            &ok);
        // For a file without attachments qpdf prints a sentence; it is cleared so that it equals
        // our empty list.
        if (theirs.find("has no embedded files") != std::string::npos)
            theirs.clear();
        if (ok) {
            EXPECT_EQ(ours, theirs);
        }
    }
    EXPECT_GT(attachments, 1u);
}

TEST_F(CorpusDocumentLevel, NamedDestinationsEqualQpdfs)
{
    OpenedCorpus files;
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
    std::size_t destinations = 0;
    for (OpenedCorpusFile& file : files) {
        SCOPED_TRACE(file.file.name);
        const ADP::Dictionary_Catalog* catalog = CatalogOf(*file.document);
        if (!catalog)
            continue;
        // A document may have the name tree, the older /Dests dictionary or both; each one present
        // is compared separately below.
        const bool tree = !catalog->Names.IsEmpty() && !catalog->Names->Dests.IsEmpty();
        if (!tree && catalog->Dests.IsEmpty())
            continue;
        const ptree json = QpdfJson(file.path, "qpdf", file.file.password.bytes);
        const QpdfObjects objects(json);
        const ptree* root = objects.Entry(objects.Trailer(), "/Root");
        if (tree) {
            std::vector<std::string> theirs;
            std::set<const ptree*> seen;
            objects.NameTreeKeys(objects.Entry(objects.Entry(root, "/Names"), "/Dests"), theirs, seen);
            std::vector<std::string> ours;
            const auto items = ADP::CollectNames(catalog->Names->Dests);
            // Keys are paired by index so that each takes the notation of its counterpart. If the
            // lists differ in length, the vectors still compare unequal, so a lost or added key is
            // not hidden.
            for (std::size_t i = 0; i < items.size(); ++i)
                ours.push_back(AsJsonString(items[i].Key, i < theirs.size() ? theirs[i] : std::string()));
            EXPECT_EQ(ours, theirs);
            destinations += ours.size();
        }
        if (!catalog->Dests.IsEmpty()) {
            // Sets here, unlike the vectors for the tree: our entries are spread over three maps
            // by the kind of their value, so the file's order is no longer available. The peer's
            // keys are names such as "/b", and substr(1) drops the slash to match the map key "b".
            std::set<std::string> theirs;
            if (const ptree* dests = objects.Resolve(objects.Entry(root, "/Dests")))
                for (const auto& entry : *dests)
                    theirs.insert(entry.first.substr(1));
            std::set<std::string> ours;
            for (const auto& entry : catalog->Dests->EntriesA)
                ours.insert(entry.first);
            for (const auto& entry : catalog->Dests->EntriesB)
                ours.insert(entry.first);
            for (const auto& entry : catalog->Dests->EntriesC)
                ours.insert(entry.first);
            EXPECT_EQ(ours, theirs);
            destinations += ours.size();
        }
    }
    EXPECT_GT(destinations, 5u);
}

TEST_F(CorpusDocumentLevel, PageLabelsSurviveARewriteOfTheirTree)
{
    typedef ADP::Dictionary_NumberTreeNode<ADP::Memory::SwapablePtr<ADP::Dictionary_PageLabel> > LabelTree;
    OpenedCorpus files;
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
    std::size_t rewritten = 0;
    for (OpenedCorpusFile& file : files) {
        SCOPED_TRACE(file.file.name);
        const ADP::Dictionary_Catalog* catalog = CatalogOf(*file.document);
        // Files with a password are left out, as the qpdf calls below are made without one.
        if (!catalog || catalog->PageLabels.IsEmpty() || file.file.password.given)
            continue;
        // The whole tree flattened into one new leaf under the catalog.
        LabelTree::Ptr leaf(new LabelTree());
        leaf->Nums = ADP::CollectNums(catalog->PageLabels);
        ASSERT_FALSE(leaf->Nums.empty());
        // The catalog is marked as modified before its member is replaced, as the information
        // dictionary is in the edit test above.
        file.document->m_Catalog.MarkModified();
        file.document->m_Catalog->PageLabels = leaf;
        const std::string path = TempPath("labels.pdf");
        file.document->SaveTo(NewFileStream(path), nullptr);
        // The document is released before the peer tools run. From here on catalog dangles and
        // file.document is null; file.path is still valid.
        file.document.reset();
        EXPECT_TRUE(QvtTest::QpdfReadsSave(path, file.path));

        const ptree before = QpdfJson(file.path, "pagelabels");
        const ptree after = QpdfJson(path, "pagelabels");
        // Both trees go through the same writer, so equal content gives equal text. The labels are
        // compared as qpdf reports them, which leaves the shape of the tree free to change.
        std::ostringstream expected, written;
        boost::property_tree::write_json(expected, before);
        boost::property_tree::write_json(written, after);
        EXPECT_EQ(written.str(), expected.str());
        // Guards against an empty success: two outputs that both lack page labels would also be
        // equal.
        EXPECT_TRUE(JsonChild(after, "pagelabels"));
        ++rewritten;
    }
    EXPECT_GT(rewritten, 0u);
}

} // namespace

} // namespace QVT_UNITY_ID
