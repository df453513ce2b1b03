#pragma once
// The process-wide index of installed faces: one record per usable font
// file of the system font folders and of the resource folder "Fonts", built
// once on first use, and the table of common substitute faces (Arial, Arial
// Narrow, Gill Sans Condensed, Times New Roman and Courier New in their
// styles). A record's name is built from the face's PostScript name, split
// into words.
//
// Folder entries are taken in sorted order, so that the index, and with it
// every "first" and "last" choice made over it, is the same on every
// machine with the same files. Linux has none of the common faces, so the
// metric-compatible faces shipped in res/Fonts also answer under those
// names (alias records, scored after the real ones); an alias resolves to
// its face's own record, and callers only ever see real names and paths.
// Records whose name holds "Gothic" are left out. A shipped face that no
// resource place holds still has its record, without a path, after the
// shipped faces found (FontRecord::MissingFile). The twelve standard fonts
// of Helvetica, Times and Courier are shown with the shipped URW faces of
// their own shapes and metrics (Nimbus Sans, Nimbus Roman, Nimbus Mono PS).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "CEL/DataDirs.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/dal/fontkit/Fonts.h"
#include "pdl/freetype/Library.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

struct Fonts::FontRecord {
    std::string Name;
    std::vector<std::string> Parts;
    std::wstring FilePath;
    // A shipped face that no resource place holds: its file name, and no
    // path. Its name comes from the metrics the library keeps of the face
    // (MetricsFace.h), so that the rules choose as they would with the face
    // present; a choice of it is the error that the file is missing.
    std::string MissingFile;
    // Match values of one query.
    std::uint64_t Score = 0;
    std::uint64_t Penalty = 0;
    bool Matched = false;
};

class Fonts::FontCollector : private boost::noncopyable {
public:
    enum CommonFont {
        Arial = 0,
        ArialBold = 1,
        ArialItalic = 2,
        ArialBoldItalic = 3,
        ArialNarrow = 4,
        ArialNarrowBold = 5,
        GillSansCondensed = 6,
        TimesNewRoman = 7,
        TimesNewRomanBold = 8,
        TimesNewRomanItalic = 9,
        TimesNewRomanBoldItalic = 10,
        CourierNew = 11,
        CourierNewBold = 12,
        CourierNewItalic = 13,
        CourierNewBoldItalic = 14
    };

    // An alias record and the position of the real record it stands for.
    struct Alias {
        FontRecord Record;
        std::size_t Target = 0;
    };

    // The index, built on the first call under the class lock. An index that
    // found no face is handed out but not kept, so the next call scans again.
    static boost::shared_ptr<FontCollector> Instance();
    // Whether the process keeps an index, that is, has built one.
    static bool HasInstance();
    // Whether the process keeps the index of the shipped faces alone (built
    // for a standard font whose own shipped file did not answer).
    static bool HasShippedIndex();
    // Whether the process keeps any face found in the resource places (an
    // index, or a standard face read alone): kept faces outlive a new start
    // over other resource folders.
    static bool KeepsFaces();
    // The shipped face that shows a standard font of Helvetica, Times or
    // Courier (such as "Times-Bold"), null for any other name: the record
    // GetFontMapping gives it. Taken from the process's index when built,
    // else from an index of the shipped faces alone (built once), so that the
    // standard fonts never open the system's font files. No resource place
    // holding the face: "PDL::ERR_MISSING_RESOURCE" with its file, never
    // another face.
    static const FontRecord* GetStandardFace(const std::string& baseFont);
    // The shipped face that holds the glyphs of a Type0 font of the
    // collection Adobe-Japan1, Adobe-GB1, Adobe-CNS1 or Adobe-Korea1
    // (NamedCollection; the faces are in ResourceFiles.h): its name and path,
    // and true; false, and nothing set, for any other font. Found without an
    // index, as the standard faces are. No resource place holding it:
    // "PDL::ERR_MISSING_RESOURCE" naming its file, after the lookup's errors;
    // never another face, which would lack the glyphs.
    static bool GetCollectionFace(const ADP::Dictionary_FontPtr& font, std::string& name, std::wstring& path);
    // The file of that face; null for a font of another collection.
    static const char* CollectionFaceFile(const ADP::Dictionary_FontPtr& font);
    // The shipped file of a standard font's face (Symbol and ZapfDingbats
    // included); empty for another name.
    static std::string StandardFontFile(const std::string& baseFont);

    // Scans the Linux font folders, then the resource folders.
    FontCollector();
    // Scans the given folders in place of the Linux ones, then the resource
    // folders.
    explicit FontCollector(const std::vector<std::wstring>& systemFolders);
    virtual ~FontCollector();

    // Fills the record from the face of the file: its path, name and words.
    // False when the file gives no face or no PostScript name.
    bool InitFontRecord(const std::wstring& path, FontRecord& record) const;

    // With a record name: its words. Without: the words of the PostScript
    // name and the name made of them. True when the record has words.
    static bool SplitPSNameComponents(FontRecord& record, const std::string& psName);
    // Whether the record is the face of that name, allowing the given
    // (possibly null) words anywhere in the record. An empty face name:
    // "PDL::ERR_WRONG_PARAM".
    static bool IsExactMatch(const FontRecord& record, const std::string& faceName, const char* ignore1,
                             const char* ignore2, const char* ignore3, const char* ignore4);

    // Clears the list, then one (Name, FilePath) pair per record of a face
    // found.
    void GetSystemFonts(Fonts::SystemFontList& fonts) const;

    // The face that shows the font: its name and file path. An empty handle:
    // "PDL::ERR_WRONG_PARAM". A face the resources provide that no place
    // holds, where the rules lead to it (a standard font's, Standard Symbols
    // PS for Symbol, D050000L for ZapfDingbats with the lookup's errors
    // first, a Liberation face where no other face answers):
    // "PDL::ERR_MISSING_RESOURCE" naming its file (ResourceFiles.h).
    void GetFontMapping(ADP::Dictionary_FontPtr font, std::string& name, std::wstring& path) const;

    // Scores the record against the requested name (its match values).
    static void Compare(const std::string& requested, FontRecord& record);

    // The records and aliases of the faces found (the records of missing
    // shipped faces come after them, and are left out).
    std::vector<FontRecord> GetRecords() const;
    std::vector<Alias> GetAliases() const;
    // Null when the table has no face under the key; a missing shipped face
    // that the key names has its record (FontRecord::MissingFile).
    const FontRecord* GetCommonFont(CommonFont key) const;

private:
    void Scan(const std::vector<std::wstring>& systemFolders);
    void ScanFolder(const std::wstring& folder, bool resourceFolder);
    // The shipped faces of one place of the resource folder "Fonts".
    void ScanShippedFolder(const CEL::ResourceFolder& folder);
    // Records of the files, in their order; a damaged shipped face is
    // reported and left out.
    void AddFiles(const std::vector<std::string>& files, bool resourceFolder);
    // The records of the shipped faces that no resource place holds.
    void AddMissingShipped(std::size_t firstShipped);
    // Whether any record is of a face found.
    bool FoundFaces() const { return m_Found > 0; }
    void AddAliases(std::size_t firstShipped);
    void BuildCommonFonts();
    void BuildStandardFaces(std::size_t firstShipped);
    // The family rules for a name that no record scored; true when one gave a face.
    bool FamilyRules(const std::string& name, std::string& faceName, std::wstring& path) const;
    // The record a best-scoring (real or alias) record stands for.
    const FontRecord& Resolve(std::size_t position) const;

    std::vector<FontRecord> m_FontRecords;
    // The records of faces found, the first of m_FontRecords.
    std::size_t m_Found = 0;
    std::map<CommonFont, FontRecord> m_CommonFonts;
    // Standard font name (such as "Times-Bold") to its shipped face.
    std::map<std::string, FontRecord> m_StandardFaces;
    FreeType::Library::Ptr m_Library;
    std::vector<Alias> m_Aliases;
};

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
