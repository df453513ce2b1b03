#pragma once
// What the three CMap loaders share: the token reader over CMap text, the
// bfchar/bfrange reading of the two Unicode kinds, and the lookup of named
// CMaps in the folder "CMaps" of the resource directories.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "pdl/cos/ObjectPtr.h"
#include "pdl/dal/fontkit/BFMappings.h"
#include "pdl/dal/fontkit/CMapRecords.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
class Reader;
}
namespace DAL {
namespace FontKit {
namespace CMapText {

// Tokens of CMap text: one object of the PDF object reader each (no
// document, PDF 1.7, not strict). At the end of the data Next fails with
// "PDL::ERR_OBJECT_NOT_FOUND". The text is read from memory (a stream that
// is no string in memory is copied first, up to kMaxCopied bytes), and the
// tokens that make up nearly all of a CMap (hexadecimal strings of digits
// and white space, bare tokens) are taken from it directly, through a few
// objects used again once the caller lets them go; any other token, and one
// that ends the data, is the reader's (over the stream itself), which tells
// every error and warning.
// Both give the same tokens (`direct` false: the reader's alone, for the
// check of that).
class Tokens {
public:
    static const std::int64_t kMaxCopied = 64 << 20;

    // A null stream: "PDL::ERR_WRONG_PARAM".
    explicit Tokens(IO::InputStream::ConstPtr stream, bool direct = true);
    ~Tokens();
    Tokens(const Tokens&) = delete;
    Tokens& operator=(const Tokens&) = delete;

    void Seek(std::int64_t position);
    COS::ObjectPtr Next();

private:
    // The token at m_Position taken directly; null for one the reader reads
    // (m_Position then past the white space and comments before it).
    COS::ObjectPtr NextDirect();
    // An object in the state of a new one, from those kept when the caller
    // holds none of them.
    COS::ObjectPtr Recycled();

    std::unique_ptr<COS::Reader> m_Reader;
    std::string m_Copy;
    // The text in memory; null when tokens are the reader's alone.
    const char* m_Data = nullptr;
    std::int64_t m_Size = 0;
    // Where the next token is looked for; always inside the text while
    // tokens are taken directly. The reader's position is set to it before
    // each token it reads, unless the token before was its own too.
    std::int64_t m_Position = 0;
    bool m_ReaderAt = true;
    enum { kKept = 8 };
    COS::ObjectPtr m_Kept[kKept];
    unsigned m_NextKept = 0;
};

// Called with the name before a top-level "usecmap".
typedef std::function<void(const std::string& name)> UseCMapFunc;

// The main loop of ToUnicode and CID-to-Unicode text, up to "endcmap":
// code-space, bfchar and bfrange sections; everything else is passed over.
// At "endcmap" the entries read are indexed.
// `useCMap` empty: "usecmap" is passed over too. `skipReversed`: a
// code-space pair refused with "PDL::ERR_PDF_SYNTAX" is dropped instead of
// failing the load.
void ReadUnicodeText(Tokens& tokens, std::vector<CSRange>& codespaces, BFMappings& mappings, bool skipReversed,
                     const UseCMapFunc& useCMap);

// Empties the lists of a ToUnicode or CID-to-Unicode CMap and reads the
// text into them from its start; a "usecmap" after a name makes a new CMap
// of the same kind the base and loads it by that name.
template <class C>
void ReadUnicodeCMap(C& cmap, IO::Stream::Ptr stream, bool skipReversed)
{
    cmap.m_CodespaceRanges.clear();
    cmap.m_Mappings.Clear();
    Tokens tokens(stream);
    tokens.Seek(0);
    ReadUnicodeText(tokens, cmap.m_CodespaceRanges, cmap.m_Mappings, skipReversed, [&cmap](const std::string& name) {
        const typename C::Ptr base(new C);
        cmap.SetBaseCMap(base);
        base->LoadStandard(name);
    });
}

// Whether a code-space, cidrange or notdefrange section goes on after the
// pair (low, high): a pair of different lengths ends it.
bool SameLength(const COS::ObjectPtr& low, const COS::ObjectPtr& high);

// Reads a code-space section after its begin keyword.
void ReadCodespaceSection(Tokens& tokens, std::vector<CSRange>& codespaces, bool skipReversed);

// Whether a CMap name taken from a document may name a resource file: not
// empty, no '/', '\\' or NUL, no leading '.'. Others could reach outside
// the folder "CMaps".
bool IsSafeName(const std::string& name);

// The file of a named CMap, opened read-only: looked up without, then with
// the missing-resource handler. No file of a predefined CMap's name:
// "PDL::ERR_MISSING_RESOURCE" (ResourceFiles.h); an unsafe name or no file
// of another name: "PDL::ERR_OBJECT_NOT_FOUND" without data.
IO::Stream::Ptr OpenNamed(const std::string& name);

struct BuiltInText {
    const char* name;
    const char* text;
};

// Runs `load` over the named CMap: the built-in text of that name (exact,
// case-sensitive) when there is one, read through a read-only memory
// stream, else the file OpenNamed finds, under a NamedLoadGuard. An empty
// name: "PDL::ERR_WRONG_PARAM".
void LoadNamed(const std::string& name, std::initializer_list<BuiltInText> builtIns,
               const std::function<void(IO::Stream::Ptr)>& load);

// Fails as LoadNamed would for a name that names no CMap, without loading
// it: an empty name, or one that is neither built in nor the name of a file
// OpenNamed opens.
void FindNamed(const std::string& name, std::initializer_list<BuiltInText> builtIns);

extern const char l_AdobeIdentityUCS2CMap[];
extern const char l_IdentityHCMap[];
extern const char l_IdentityVCMap[];

// Marks a named CMap as being loaded on this thread while it lives, so that
// a "usecmap" chain among resource files that comes back to a CMap being
// loaded, or runs deeper than kMaxNamedDepth, fails with
// "PDL::ERR_PDF_RESOURCE_DAMAGED" instead of recursing without end.
class NamedLoadGuard {
public:
    static const std::size_t kMaxNamedDepth = 16;

    explicit NamedLoadGuard(const std::string& name);
    ~NamedLoadGuard();
    NamedLoadGuard(const NamedLoadGuard&) = delete;
    NamedLoadGuard& operator=(const NamedLoadGuard&) = delete;
};

} // namespace CMapText
} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
