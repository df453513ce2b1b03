#pragma once
// What the fuzz target of the low-level shortcuts does with one input, shared
// with the tests that replay its seeds and go over the corpus. The input is
// opened three times: as the general code reads it (a string read byte by
// byte, classic cross-reference lines read token by token), with the
// shortcuts of an in-memory open (table lines scanned from blocks, the
// objects of a repair told from their bytes, the reader's own block, the
// quiet reads asked before each read) and from a file (the reader's block
// copied from the file's read window, object streams kept wide). Each
// shortcut must give the general code's answer: the same outcome of the
// open, the same table, the same objects; a quiet read that answers "plain"
// must be borne out by the full read, and the table's look-up by number must
// find what a walk over it finds.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <boost/shared_ptr.hpp>

#include "CEL/Error.h"
#include "CEL/TextConversion.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/encryption/SecurityHandler.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/document/Document.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/cos/read/PlainScan.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/io/File.h"
#include "pdl/io/MemBuffer.h"
#include "pdl/io/StringBuffer.h"
#include "tests/pdl/cos/SameSyntax.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {

// Objects compared at most, so that an input listing millions stays quick.
const std::size_t kShortcutObjects = 4096;

struct ShortcutOpen {
    boost::shared_ptr<Document> document;
    // The last error code of a failed open.
    std::string error;
    std::uint64_t warnings = 0;
};

// `password` null: no security handler.
inline ShortcutOpen OpenForShortcuts(const IO::Stream::Ptr& stream, bool shortcuts, const std::string* password)
{
    ShortcutOpen opened;
    Options options;
    options.ScanTableLines = shortcuts;
    options.ScanRepairedObjects = shortcuts;
    const std::uint64_t before = WarningsReported();
    try {
        SecurityHandler::Ptr handler;
        if (password)
            handler.reset(new StandardSecurityHandler(*password));
        opened.document.reset(new Document(stream, false, handler, 0, options, nullptr));
    } catch (const CEL::Errors& errors) {
        opened.error = errors.empty() ? "?" : errors.back().GetCode();
    }
    opened.warnings = WarningsReported() - before;
    return opened;
}

// The object or the last error code of the read.
struct ShortcutRead {
    ObjectPtr object;
    std::string error;
};

inline ShortcutRead ReadForShortcuts(const Document& document, const ObjID& id)
{
    ShortcutRead read;
    try {
        read.object = document.ReadIndirectObject(id);
    } catch (const CEL::Errors& errors) {
        read.error = errors.empty() ? "?" : errors.back().GetCode();
    }
    return read;
}

// "" when both reads give the same object or the same failure.
inline std::string SameRead(const ShortcutRead& general, const ShortcutRead& shortcut)
{
    if (general.error != shortcut.error)
        return "read fails with '" + general.error + "', the shortcut's with '" + shortcut.error + "'";
    if (!general.object || !shortcut.object)
        return general.object || shortcut.object ? "one read gives no object" : "";
    std::string why;
    if (!SyntaxTesting::SameSyntax(*general.object, *shortcut.object, why, false))
        return "objects differ: " + why;
    return "";
}

inline std::string SameTable(const Document& general, const Document& shortcut)
{
    const std::vector<CRTEntry>& a = general.GetCRT().Entries();
    const std::vector<CRTEntry>& b = shortcut.GetCRT().Entries();
    if (a.size() != b.size())
        return "tables of " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + " entries";
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] || a[i].IsInUse() != b[i].IsInUse())
            return "entry " + std::to_string(i) + " (object " + std::to_string(a[i].m_ID.objNo) + ") differs";
    if (!(general.GetCatalogObjID() == shortcut.GetCatalogObjID()) ||
        !(general.GetDocInfoObjID() == shortcut.GetDocInfoObjID()))
        return "catalog or information ids differ";
    if (general.IsRepaired() != shortcut.IsRepaired())
        return "one open repaired the file, the other did not";
    return "";
}

// The table finds each entry by its number, at the number's place where
// the table has no gaps there: as the first entry in use of that id in a
// walk over the table.
inline std::string LookupsAsTheWalk(const CrossRefTable& table)
{
    const std::vector<CRTEntry>& entries = table.Entries();
    // The first entry in use of each id, in one walk.
    std::map<std::pair<ObjNo, std::uint16_t>, const CRTEntry*> first;
    for (const CRTEntry& entry : entries)
        if (entry.IsInUse())
            first.emplace(std::make_pair(entry.m_ID.objNo, entry.m_ID.genNo), &entry);
    for (std::size_t i = 0; i < entries.size() && i < kShortcutObjects; ++i)
        for (std::uint16_t generation : {entries[i].m_ID.genNo, std::uint16_t(0)}) {
            const ObjID id(entries[i].m_ID.objNo, generation);
            const auto walked = first.find(std::make_pair(id.objNo, id.genNo));
            if (table.FindInUse(id) != (walked == first.end() ? nullptr : walked->second))
                return "object " + std::to_string(id.objNo) + " is found at another entry than the walk's";
        }
    return "";
}

// A quiet answer the full read must bear out: a page told from its bytes is
// read as a dictionary of /Type /Page without /Kids and without a warning;
// the plain text of an object, its references kept where they name an
// object, reads as the object, a stream's text with its data as a stream.
inline std::string CheckQuietReads(const Document& quiet, const ObjID& id, const ShortcutRead& general,
                                   std::uint64_t generalWarnings)
{
    const bool plainPage = quiet.IsPlainPageInFile(id);
    if (plainPage) {
        if (!general.object || general.object->type != Object::Dictionary)
            return "a plain page reads as no dictionary";
        const ConstObjectPtr type = general.object->dictionary.Get("Type");
        if (!type || type->type != Object::Name || type->text != "Page" || general.object->dictionary.Get("Kids"))
            return "a plain page reads as another dictionary";
        if (generalWarnings != 0)
            return "a plain page reads with a warning";
    }
    if (quiet.IsPlainStreamInFile(id)) {
        if (!general.object || general.object->type != Object::Stream)
            return "a plain stream reads as none";
        if (generalWarnings != 0)
            return "a plain stream reads with a warning";
    }
    // The copy's read takes streams too: their text with the data after it.
    for (const bool streams : {false, true}) {
        PlainText text;
        if (!quiet.FindPlainText(id, text, streams))
            continue;
        const std::string kind = streams ? "plain text with streams: " : "plain text: ";
        if (!general.object)
            return kind + "an object that does not read";
        if (generalWarnings != 0)
            return kind + "an object that reads with a warning";
        if (!text.bytes || text.begin >= text.end || text.end > text.bytes->size())
            return kind + "out of its bytes";
        if (text.stream != (general.object->type == Object::Stream))
            return kind + (text.stream ? "a stream that reads as none" : "a stream taken as a dictionary");
        // As a copy takes it: references to objects the document lacks read
        // as null, and entries of null left out, as the read gives them.
        std::string plain;
        RenumberPlainText(text, [&quiet](ObjID& to) { return quiet.CheckIfIndirectObjectExists(to); }, plain);
        const IO::Stream::Ptr bytes(new IO::ConstStringBuffer(plain));
        Reader reader(bytes, nullptr, quiet.GetFormat().Version, false);
        ShortcutRead parsed;
        try {
            parsed.object = reader.Read(false, false);
        } catch (const CEL::Errors& errors) {
            parsed.error = errors.empty() ? "?" : errors.back().GetCode();
        }
        // A /Length naming an integer object is given as the data's length,
        // the value the read resolves it to.
        ShortcutRead resolved = general;
        if (text.lengthAt != std::string::npos) {
            resolved.object.reset(new Object(*general.object));
            resolved.object->dictionary.Set("Length",
                                            ObjectPtr(new Object(static_cast<long long>(general.object->text.size()))));
        }
        const std::string same = SameRead(resolved, parsed);
        if (!same.empty())
            return kind + same;
    }
    return "";
}

// The input in a file of its own, removed with the value.
class ShortcutFile {
public:
    explicit ShortcutFile(const std::uint8_t* input, size_t size)
    {
        static unsigned serial = 0;
        const char* shm = "/dev/shm";
        const std::string folder = access(shm, W_OK) == 0 ? shm : "/tmp";
        m_Path = folder + "/qvt-shortcuts-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".pdf";
        std::ofstream(m_Path, std::ios::binary).write(reinterpret_cast<const char*>(input), std::streamsize(size));
    }
    ~ShortcutFile() { std::remove(m_Path.c_str()); }
    ShortcutFile(const ShortcutFile&) = delete;
    ShortcutFile& operator=(const ShortcutFile&) = delete;
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// "" when every shortcut gives the general code's answer. `password` as for
// OpenForShortcuts.
inline std::string RunCosShortcutsInput(const std::uint8_t* input, size_t size, const std::string* password = nullptr)
{
    if (size == 0)
        return "";
    const std::string text(reinterpret_cast<const char*>(input), size);
    const ShortcutOpen general = OpenForShortcuts(IO::Stream::Ptr(new IO::ConstStringBuffer(text)), false, password);
    const ShortcutOpen memory =
        OpenForShortcuts(IO::Stream::Ptr(new IO::ConstMemBuffer(reinterpret_cast<const char*>(input), size)), true,
                         password);
    const ShortcutFile file(input, size);
    ShortcutOpen fromFile;
    try {
        fromFile = OpenForShortcuts(IO::Stream::Ptr(new IO::File(CEL::ToWStr(file.Path()), false, true)), true,
                                    password);
    } catch (const CEL::Errors&) {
        return "";
    }
    const ShortcutOpen* const opens[] = {&memory, &fromFile};
    for (const ShortcutOpen* opened : opens) {
        const char* which = opened == &memory ? "in memory: " : "from a file: ";
        if (general.error != opened->error)
            return which + std::string("the open fails with '") + general.error + "', the shortcut's with '" +
                   opened->error + "'";
        if (general.warnings != opened->warnings)
            return which + std::string("the opens give different warnings");
        if (general.document) {
            const std::string same = SameTable(*general.document, *opened->document);
            if (!same.empty())
                return which + same;
        }
    }
    if (!general.document)
        return "";
    const std::string lookups = LookupsAsTheWalk(general.document->GetCRT());
    if (!lookups.empty())
        return lookups;
    fromFile.document->SetObjectStreamsWide(true);

    std::vector<ObjID> ids;
    general.document->GetExistingIndirectObjects(ids, 0, 0);
    if (ids.size() > kShortcutObjects)
        ids.resize(kShortcutObjects);
    for (const ObjID& id : ids) {
        const std::string object = "object " + std::to_string(id.objNo) + ": ";
        const std::uint64_t before = WarningsReported();
        const ShortcutRead read = ReadForShortcuts(*general.document, id);
        const std::uint64_t warnings = WarningsReported() - before;
        std::string failure = CheckQuietReads(*memory.document, id, read, warnings);
        if (!failure.empty())
            return object + failure;
        failure = SameRead(read, ReadForShortcuts(*memory.document, id));
        if (!failure.empty())
            return object + "in memory: " + failure;
        failure = SameRead(read, ReadForShortcuts(*fromFile.document, id));
        if (!failure.empty())
            return object + "from a file: " + failure;
    }
    return "";
}

} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
