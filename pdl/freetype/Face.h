#pragma once
// One face of a font program, opened from bytes in memory: the caller's
// (which must outlive the face) or the whole file read from a path (owned by
// the face), except a Type 1 file, which FreeType reads through a stream
// while the face opens and then needs no more. Refusals that are ordinary
// answers are results: a charmap FreeType refuses is false, a missing name
// the empty string, an unknown glyph the glyph index 0.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "pdl/freetype/Library.h"

struct FT_FaceRec_;

namespace Talvorennick {
namespace PDL {
namespace IO {
class File;
}
namespace FreeType {

typedef std::uint32_t GID;

class Face : private boost::noncopyable {
public:
    typedef boost::shared_ptr<Face> Ptr;

    // Kinds of charmap: 1 to 3 by FreeType's encoding tag, 4 to 6 by the
    // platform and encoding ids of the 'cmap' subtable.
    enum class Encoding : std::int32_t {
        Any = 0,
        Unicode = 1,
        AdobeStandard = 2,
        AdobeCustom = 3,
        MacRoman = 4,
        MSSymbol = 5,
        MSUnicode = 6
    };

    // Face 0 over the caller's bytes, not copied. Null data, no bytes or no
    // library: "PDL::ERR_WRONG_PARAM"; bytes FreeType cannot open:
    // "PDL::ERR_UNKNOWN" with FreeType's error number.
    Face(Library::ConstPtr library, const char* data, std::size_t size);
    // Face 0 of the whole file read into the face; of a Type 1 file (PFB or
    // PFA), which FreeType's driver parses whole as it opens and never reads
    // again, the face FreeType reads from the open file instead, without a
    // copy of its bytes kept beside its parse; the file is closed when the
    // constructor returns either way. No library, an empty path or nothing
    // at the path: "PDL::ERR_WRONG_PARAM"; the file's own errors pass on;
    // then as above.
    Face(Library::ConstPtr library, const std::wstring& path);
    virtual ~Face();

    // The PostScript name of face 0 of the file at `path`, for indexes that
    // need nothing else: FreeType reads the file through a stream and so
    // only the tables it loads, not the glyph programs, and no face is kept.
    // Empty when FreeType opens no face there or the face has no name; the
    // path's errors are those of the constructor from a path.
    static std::string ReadPostScriptName(Library::ConstPtr library, const std::wstring& path);

    FT_FaceRec_* GetHandle() const { return m_Handle; }
    std::string GetPostScriptName() const;

    std::int32_t GetCharmapsNum() const;
    // Position of the active charmap, -1 when none is active.
    std::int32_t GetCharmapNo() const;
    // False when no charmap is active, whatever the kind.
    bool CharmapEncodingIs(Encoding encoding) const;
    // A negative position clears the selection (and is true).
    bool SetCharmapNo(std::int32_t index);
    // The first charmap of the kind; Any: the first one FreeType accepts.
    bool SetCharmap(Encoding encoding);

    // By glyph name; 0 when the face has none of that name.
    GID GetGID(const std::string& name) const;
    // By character code in the active charmap; 0 when unmapped or when no
    // charmap is active.
    GID GetGID(unsigned long code) const;
    // For each glyph index, the lowest character its Unicode charmap maps to
    // it (0 for none); empty when the face has no Unicode charmap. The active
    // charmap stays selected.
    std::vector<std::uint32_t> GetUnicodeOfGlyphs() const;
    // Empty when the face stores no names. Glyph 0: "PDL::ERR_WRONG_PARAM".
    std::string GetGlyphName(GID gid) const;
    // The advance in ems after loading the glyph with the FreeType load
    // flags; 0 for a glyph FreeType cannot load and for a face without units
    // per em (bitmap-only faces).
    double GetGlyphHorAdvance(GID gid, std::int32_t loadFlags) const;
    // The unscaled advance in ems, as GetGlyphHorAdvance(gid,
    // FT_LOAD_NO_SCALE) gives it; for a Type 1 face of the plain font matrix
    // read from the glyph's width operator alone, without its outline
    // (FreeType would decode and build the whole glyph). For installed
    // faces: a damaged glyph program may still give its width here.
    double GetUnscaledAdvance(GID gid) const;
    // The font bounding box in ems, ordered. Empty, or a face without units
    // per em: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    RectAltTS GetBoundingBox() const;

private:
    void Open(const char* data, std::size_t size);

    Library::ConstPtr m_Library;
    FT_FaceRec_* m_Handle = nullptr;
    std::string m_Bytes;
    // FreeType's stream of a face read from a Type 1 file, which outlives
    // the handle; null for a face over bytes.
    struct Stream;
    std::unique_ptr<Stream> m_Stream;
    // Opens the file as a Type 1 face through a stream; false (nothing
    // open) when FreeType reads no Type 1 face there.
    bool OpenType1(const IO::File& file);
    // Whether GetUnscaledAdvance may skip the outline: -1 not yet known.
    mutable int m_PlainType1 = -1;
    // Each glyph name with the first glyph of that name: the names one after
    // another, each ended by a NUL, an entry for each (where it begins, its
    // glyph), and a table of entries by the names' hash (open addressing,
    // at most half full; 0 an empty slot, else the entry's position plus
    // one): 16 bytes a name besides its own.
    struct NameIndex {
        std::string names;
        std::vector<std::pair<std::uint32_t, GID>> entries;
        std::vector<std::uint32_t> slots;
        // The glyph of a name that holds no NUL; 0 for none.
        GID Find(const char* name) const;
        // The slot of the name, or the empty one where it would go.
        std::size_t SlotOf(const char* name) const;
    };
    // Names looked up through FreeType so far, and, once that passes a few,
    // for a Type 1 or CFF face, the index of its names (FreeType passes over
    // every name at each lookup). Null while not made, and for a face whose
    // names could not all be read in full.
    mutable std::uint32_t m_NameLookups = 0;
    mutable std::unique_ptr<const NameIndex> m_NameIndex;
    // Indexes the names of a Type 1 or CFF face; leaves m_NameIndex null
    // otherwise.
    void IndexNames() const;
    // For a plain Type 1 face, past a few lookups: every glyph's unscaled
    // advance, read in one run; empty while not read or when the run fails.
    mutable std::uint32_t m_AdvanceLookups = 0;
    mutable std::vector<double> m_Advances;
    void ReadAllAdvances() const;
};

} // namespace FreeType
} // namespace PDL
} // namespace Talvorennick
