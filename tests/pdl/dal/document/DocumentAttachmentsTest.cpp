// Attachments and embedded files through the document: files attached by
// path or from memory, as qpdf reads them back; removal by the names of the
// file specification; files the process may only read; embedded files
// outside the name tree.
#include "pdl/dal/document/Document.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pdl/dal/DalTestSupport.h"
#include "CEL/Files.h"
#include "CEL/TextConversion.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/files/Dictionary_EmbeddedFileStreams.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/QpdfJson.h"
#include "pdl/adp/files/Stream_File.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/Attachment.h"
#include "pdl/dal/EmbeddedFile.h"
#include "pdl/dal/EmbeddedFileTree.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace QVT_UNITY_ID {
namespace {

using namespace Testing;

// Expected as data item 2 of the open error in MissingFileFailsWithTheSystemError: errno 2
// together with its symbol.
const std::string kNoFile = "STD::2:ENOENT";

// Widens byte by byte and decodes nothing, so the text has to be ASCII.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Makes a file unwritable for this process, also for root (whom permission
// bits do not bind): mode 0444 and, for root, the immutable flag, cleared
// again at the end.
class ReadOnlyFile {
public:
    // The mode is changed before the flag is set, because an immutable file refuses chmod even
    // from root.
    explicit ReadOnlyFile(const std::string& path) : m_Path(path)
    {
        ::chmod(path.c_str(), 0444);
        // If the file system refuses the flag, m_Immutable stays false and root can still write.
        // Unwritable() then returns false, and the test skips instead of passing without having
        // tried anything.
        if (::geteuid() == 0)
            m_Immutable = SetImmutable(true);
    }
    ~ReadOnlyFile()
    {
        // The flag goes first: while it is set, chmod fails and the file cannot be deleted, so it
        // would outlast the test.
        if (m_Immutable)
            SetImmutable(false);
        ::chmod(m_Path.c_str(), 0644);
    }
    // True when opening for writing fails here.
    bool Unwritable() const
    {
        // Without O_CREAT or O_TRUNC this attempt neither makes nor empties the file, so its bytes
        // are still there for the test to attach.
        const int fd = ::open(m_Path.c_str(), O_RDWR);
        if (fd >= 0)
            ::close(fd);
        return fd < 0;
    }

private:
    bool SetImmutable(bool on)
    {
        // Read access is enough for the flag ioctls. Opening for writing would fail on a file
        // already immutable, and the destructor could not clear the flag.
        const int fd = ::open(m_Path.c_str(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        // The current flags are read first so that the others survive the change: 0x80000 becomes
        // 0x80010 with the immutable bit (0x10) set, and 0x80000 again once it is cleared. If the
        // read fails, nothing is written.
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    const std::string m_Path;
    // True once this object has set the flag itself, so the destructor does not touch a flag it
    // did not set.
    bool m_Immutable = false;
};

// A file with three entries that other producers make: two keys whose /F are
// equal, and one whose key differs from its /UF.
std::string ThreeEntries()
{
    // The string u.txt occurs twice on purpose, as the /UF of the entry "other" and as the key of
    // an entry whose one name is /Unix x.txt. A removal that looked at keys would take the wrong
    // entry.
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles 4 0 R >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>")
        .Obj(4, "<< /Names [(k1) << /F (same.txt) /EF << /F 5 0 R >> >>"
                " (k2) << /Type /Filespec /F (same.txt) /EF << /F 5 0 R >> >>"
                " (other) << /UF (u.txt) /F (f.txt) /EF << /F 5 0 R >> >>"
                " (u.txt) << /Unix (x.txt) /EF << /F 5 0 R >> >>] >>")
        .Stream(5, "/Type /EmbeddedFile", "data")
        .XRef("/Size 6 /Root 1 0 R");
    return pdf.Text();
}

// The keys qpdf lists ("key -> n,g" lines), in its order.
std::vector<std::string> QpdfKeys(const std::string& path)
{
    bool ok = false;
    // Checked with EXPECT because ASSERT cannot be used in a function that returns a value. After
    // a failure the caller still gets whatever keys could be parsed.
    const std::string listed = Qpdf("--list-attachments " + path, &ok);
    EXPECT_TRUE(ok) << listed;
    std::vector<std::string> keys;
    std::size_t start = 0;
    // Takes the text up to each newline; a last piece without one is not read.
    for (std::size_t end; (end = listed.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = listed.substr(start, end - start);
        // The last arrow is the separator, so a key that itself contains " -> " stays whole. The
        // line "a:b.txt -> 7,0" gives "a:b.txt"; lines without an arrow are passed over.
        const std::size_t arrow = line.rfind(" -> ");
        if (arrow != std::string::npos)
            keys.push_back(line.substr(0, arrow));
    }
    return keys;
}

// Keys reads the name tree directly, while Names goes through GetAttachments and so gives the
// names users see. The two can differ for one entry, as "a:b.txt" and "b.txt" do below. Save
// writes a copy and has qpdf check it, so the tests can compare the document in memory with the
// file.
class DocumentAttachmentsTest : public DalTest {
protected:
    static std::vector<std::string> Keys(const Document::Ptr& doc)
    {
        std::vector<std::string> keys;
        std::vector<FileSpecPtr> values;
        NameTreeGetEmbeddedFilesADP(doc->GetCore()->Catalog, keys, values);
        return keys;
    }
    static std::vector<std::string> Names(const Document::Ptr& doc)
    {
        std::vector<Attachment::Ptr> attachments;
        doc->GetAttachments(attachments);
        std::vector<std::string> names;
        for (const Attachment::Ptr& attachment : attachments) {
            const CEL::U8String name = CEL::ToU8(attachment->GetName());
            names.push_back(std::string(name.begin(), name.end()));
        }
        return names;
    }
    std::string Save(const Document::Ptr& doc, const std::string& name)
    {
        const std::string path = FilePath(name);
        doc->SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        return path;
    }
};

// Attached by path: the entry, the names, one stream under both /EF keys
// with /Type and /Params /Size, as qpdf reads them.
TEST_F(DocumentAttachmentsTest, AttachByPathAsQpdfReadsIt)
{
    // The files lie in a subdirectory so that the expectations show that the directory part of the
    // path stays out of keys and names.
    CEL::DirCreate(Wide(FilePath("dir")));
    const std::string report = FilePath("dir/report.txt");
    // The length is given because the text contains a null byte, where a plain conversion would
    // stop after 9 characters. The 19 bytes are the 18 written here and the literal's own
    // terminating null; /Params /Size is compared with this number below.
    const std::string bytes("line one\n\0\xff binary", 19);
    WriteFile(report, bytes);
    WriteFile(FilePath("dir/a:b.txt"), "colon");

    const Document::Ptr doc = NewDocument();
    // The vector starts with a stale handle to show that GetAttachments replaces its content
    // instead of appending to it.
    std::vector<Attachment::Ptr> attachments(1, Attachment::Ptr(new Attachment("stale", doc->GetCore())));
    doc->GetAttachments(attachments);
    EXPECT_TRUE(attachments.empty());

    doc->AddAttachment(Wide(report));
    doc->AddAttachment(Wide(FilePath("dir/a:b.txt")));
    EXPECT_EQ(Code(ERR_OBJECT_ALREADY_EXISTS), LastCode([&] { doc->AddAttachment(Wide(report)); }));
    EXPECT_EQ((std::vector<std::string>{"b.txt", "report.txt"}), Names(doc));

    const std::string path = Save(doc, "attached.pdf");
    // The entry name keeps what stands before ':'; /F does not.
    EXPECT_EQ((std::vector<std::string>{"a:b.txt", "report.txt"}), QpdfKeys(path));
    // The tree in memory and the saved file have to agree on the order of the keys as well, since
    // the vectors are compared element by element.
    EXPECT_EQ(Keys(doc), QpdfKeys(path));
    EXPECT_EQ(bytes, Qpdf("--show-attachment=report.txt " + path));
    const std::string json = Qpdf("--json=2 --json-key=attachments " + path);
    EXPECT_NE(std::string::npos, json.find("\"preferredname\": \"b.txt\"")) << json;
    EXPECT_NE(std::string::npos, json.find("\"preferredname\": \"report.txt\"")) << json;

    const ADP::Testing::QpdfView view = ADP::Testing::ReadQpdfJson(Qpdf("--json=2 --json-key=qpdf " + path));
    // The failed second attach left its file specification unreferenced.
    int specs = 0;
    for (const auto& entry : view.objects) {
        const COS::Dictionary& dict = entry.second.value->dictionary;
        const COS::ConstObjectPtr type = dict.Get("Type");
        // The null test stands before the type is read, as a dictionary may have no /Type.
        if (entry.second.stream || !type || type->text != "Filespec")
            continue;
        ++specs;
        // qpdf's JSON marks a text string with the prefix "u:", so the expected names carry it
        // too.
        const std::string name = dict.Get("F")->text;
        EXPECT_TRUE(name == "u:report.txt" || name == "u:b.txt") << name;
        EXPECT_EQ(name, dict.Get("UF")->text);
        const COS::ConstObjectPtr ef = dict.Get("EF");
        ASSERT_TRUE(ef && ef->dictionary.Get("F") && ef->dictionary.Get("UF"));
        // Equal object ids show that the bytes are stored once and that both keys refer to the
        // same stream, not to two copies.
        const COS::ObjID stream = ef->dictionary.Get("F")->id;
        EXPECT_TRUE(stream == ef->dictionary.Get("UF")->id);
        const ADP::Testing::QpdfObject& file = view.objects.at(stream);
        ASSERT_TRUE(file.stream);
        EXPECT_EQ("EmbeddedFile", file.value->dictionary.Get("Type")->text);
        const COS::ConstObjectPtr params = file.value->dictionary.Get("Params");
        ASSERT_TRUE(params);
        // /Size is the sole entry: no dates and no checksum are written.
        EXPECT_EQ(1u, params->dictionary.Size());
        // 5 is the length of "colon". The 19 applies to both specifications named report.txt, the
        // attached one and the one left by the refused attach.
        EXPECT_EQ(name == "u:b.txt" ? 5 : 19, params->dictionary.Get("Size")->ToInt());
    }
    // Two attached files and the refused one. An object that nothing refers to is therefore still
    // written by the save.
    EXPECT_EQ(3, specs);
}

TEST_F(DocumentAttachmentsTest, AttachFromMemoryAndRemoveByItsName)
{
    const Document::Ptr doc = NewDocument();
    doc->AddAttachment("notes.txt", "in memory");
    doc->AddAttachment("keep.bin", "kept");
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->AddAttachment("", "x"); }));
    // The content differs from the first call, so it is the name that decides. The first content
    // has to survive, which qpdf confirms below.
    EXPECT_EQ(Code(ERR_OBJECT_ALREADY_EXISTS), LastCode([&] { doc->AddAttachment("notes.txt", "again"); }));

    std::vector<std::string> keys;
    std::vector<FileSpecPtr> values;
    NameTreeGetEmbeddedFilesADP(doc->GetCore()->Catalog, keys, values);
    ASSERT_EQ(2u, values.size());
    // Keys come sorted, so index 0 is keep.bin and index 1 is notes.txt. An attachment made from
    // memory has its specification directly in the tree and fills /F but not /UF.
    EXPECT_TRUE(values[1].IsDirect());
    EXPECT_TRUE(values[1]->UF.m_Value.empty());
    EXPECT_EQ("notes.txt", values[1]->F);

    const std::string path = Save(doc, "memory.pdf");
    EXPECT_EQ("in memory", Qpdf("--show-attachment=notes.txt " + path));

    // No match, or an empty name: nothing changes.
    doc->RemoveAttachment(L"absent.txt");
    // The entries here have an empty /UF, so a plain comparison with an empty name would match
    // them. This call pins that it does not.
    doc->RemoveAttachment(L"");
    EXPECT_EQ((std::vector<std::string>{"keep.bin", "notes.txt"}), Names(doc));
    doc->RemoveAttachment(L"notes.txt");
    EXPECT_EQ((std::vector<std::string>{"keep.bin"}), Names(doc));
    const std::string after = Save(doc, "removed.pdf");
    // Position 0 means that keep.bin is the first line of the listing.
    EXPECT_EQ(0u, Qpdf("--list-attachments " + after).find("keep.bin -> "));
}

// The names of the file specification count, never the entry's key.
TEST_F(DocumentAttachmentsTest, RemovalMatchesFileSpecificationNames)
{
    const Document::Ptr doc = OpenBytes(ThreeEntries());
    auto keys = [&] { return Keys(doc); };
    // One call removes both k1 and k2, as each has this /F; removal does not stop at the first
    // match.
    doc->RemoveAttachment(L"same.txt");
    EXPECT_EQ((std::vector<std::string>{"other", "u.txt"}), keys());
    // "u.txt" is a key, but only the entry whose /UF holds it goes.
    doc->RemoveAttachment(L"u.txt");
    // What is left is the entry with the key u.txt; "other" is gone.
    EXPECT_EQ((std::vector<std::string>{"u.txt"}), keys());
    // /Unix is tried like /F.
    doc->RemoveAttachment(L"x.txt");
    EXPECT_TRUE(keys().empty());
    Save(doc, "none-left.pdf");
}

// Files of other producers: the list is qpdf's, before and after a change.
TEST_F(DocumentAttachmentsTest, CorpusFilesListAsQpdfListsThem)
{
    for (const char* name : {"pypdf-with-attachment.pdf", "pdfjs-attachment-libreoffice.pdf"}) {
        const std::string source = COS::Testing::kCorpusDir + "/" + name;
        const std::string bytes = ReadFile(source);
        if (bytes.empty())
            GTEST_SKIP() << "no corpus";
        const Document::Ptr doc = OpenBytes(bytes, 0, name);
        // Read from the source file, not from a save, so the first comparison tests the reading of
        // the tree alone.
        const std::vector<std::string> before = QpdfKeys(source);
        ASSERT_FALSE(before.empty()) << name;
        EXPECT_EQ(before, Keys(doc)) << name;
        std::vector<Attachment::Ptr> attachments;
        doc->GetAttachments(attachments);
        EXPECT_EQ(before.size(), attachments.size());

        doc->AddAttachment("added.txt", "new");
        const std::string added = Save(doc, std::string("added-") + name);
        EXPECT_EQ(Keys(doc), QpdfKeys(added)) << name;
        EXPECT_EQ(before.size() + 1, QpdfKeys(added).size());
        EXPECT_EQ("new", Qpdf("--show-attachment=added.txt " + added));

        // The handles were fetched before the addition, so this removes an attachment of the
        // original file. One added and one removed brings the count back to that of before,
        // provided a single entry has that name.
        doc->RemoveAttachment(attachments[0]->GetName());
        const std::string removed = Save(doc, std::string("removed-") + name);
        EXPECT_EQ(Keys(doc), QpdfKeys(removed)) << name;
        EXPECT_EQ(before.size(), QpdfKeys(removed).size());
    }
}

// A file that may be read but not written is attached.
TEST_F(DocumentAttachmentsTest, ReadOnlyFileIsAttached)
{
    const std::string path = FilePath("locked.txt");
    WriteFile(path, "read only");
    // Declared before the document, so it is destroyed after it, and the file stays locked during
    // both additions and the save.
    const ReadOnlyFile locked(path);
    if (!locked.Unwritable())
        GTEST_SKIP() << "cannot make a file unwritable here";
    const Document::Ptr doc = NewDocument();
    doc->AddAttachment(Wide(path));
    const EmbeddedFile::Ptr embedded = doc->AddEmbeddedFile(Wide(path));
    EXPECT_EQ("read only", embedded->m_FileSpecification->EF->F->m_Data.Get());
    std::string data;
    // A handle made from just the name and the core finds the entry and reads its bytes.
    Attachment("locked.txt", doc->GetCore()).GetStream(data);
    EXPECT_EQ("read only", data);
    EXPECT_EQ("read only", Qpdf("--show-attachment=locked.txt " + Save(doc, "locked.pdf")));
}

// The file cannot be opened: the path, the system's reason and error.
TEST_F(DocumentAttachmentsTest, MissingFileFailsWithTheSystemError)
{
    const Document::Ptr doc = NewDocument();
    // Each lambda has a type of its own; wrapping them in std::function lets one list hold both
    // ways of adding, which must fail alike.
    for (const std::function<void()>& add :
         {std::function<void()>([&] { doc->AddAttachment(Wide(FilePath("absent.txt"))); }),
          std::function<void()>([&] { doc->AddEmbeddedFile(Wide(FilePath("absent.txt"))); })}) {
        const CEL::Errors errors = COS::Testing::ErrorsOf(add);
        // Stops here unless there is exactly one error, since back() on an empty list is
        // undefined.
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ(Code(ERR_FILE_OPEN), errors.back().GetCode());
        EXPECT_EQ(Wide(FilePath("absent.txt")), errors.back().GetData(0));
        EXPECT_EQ(Wide(kNoFile), errors.back().GetData(2));
    }
    // Neither failed call leaves an entry behind.
    EXPECT_TRUE(Names(doc).empty());
}

TEST_F(DocumentAttachmentsTest, EmbeddedFilesStayOutsideTheTree)
{
    const std::string path = FilePath("pic.dat");
    WriteFile(path, "embedded bytes");
    const Document::Ptr doc = NewDocument();
    const EmbeddedFile::Ptr embedded = doc->AddEmbeddedFile(Wide(path));
    ASSERT_TRUE(embedded);
    // Unlike an attachment made from memory, the specification is an object of its own, as no tree
    // entry holds it.
    EXPECT_TRUE(embedded->m_FileSpecification.IsIndirect());
    EXPECT_EQ("pic.dat", embedded->m_FileSpecification->F);
    EXPECT_EQ(u"pic.dat", embedded->m_FileSpecification->UF.m_Value);
    EXPECT_TRUE(doc->GetCore()->Catalog->Names.IsEmpty());
    EXPECT_TRUE(Names(doc).empty());

    // Taken before the removal, because the specification can no longer be followed to its stream
    // afterwards.
    const ADP::Memory::SwapablePtr<ADP::Stream_File> stream = embedded->m_FileSpecification->EF->F;
    doc->RemoveEmbeddedFile(embedded);
    // The handle itself outlives the removal, but using its specification raises an error. Calling
    // size() makes the access happen.
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { embedded->m_FileSpecification->F.size(); }));
    EXPECT_EQ("embedded bytes", stream->m_Data.Get());

    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->RemoveEmbeddedFile(EmbeddedFile::Ptr()); }));
    // The remaining cases are handles that name no object of this document: one without a
    // specification, one from another document and one whose specification is direct. Each is
    // reported as not found, while a null handle is a wrong parameter.
    const EmbeddedFile::Ptr empty(new EmbeddedFile(FileSpecPtr(), doc->GetCore()));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->RemoveEmbeddedFile(empty); }));
    const Document::Ptr other = NewDocument();
    const EmbeddedFile::Ptr foreign = other->AddEmbeddedFile(Wide(path));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->RemoveEmbeddedFile(foreign); }));
    const EmbeddedFile::Ptr direct(new EmbeddedFile(FileSpecPtr(new ADP::Dictionary_FileSpecification()), doc->GetCore()));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->RemoveEmbeddedFile(direct); }));
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
