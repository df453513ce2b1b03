#include "pdl/dal/fontkit/FontCollector.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "CEL/TextConversion.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/fontkit/CMaps.h"
#include "pdl/dal/fontkit/MetricsFace.h"
#include "pdl/dal/fontkit/ResourceFiles.h"
#include "pdl/dal/fontkit/SfntName.h"
#include "pdl/dal/fontkit/Type1Name.h"
#include "pdl/freetype/Face.h"
#include "pdl/io/File.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

namespace fs = std::filesystem;

// URW's D050000L, the face that shows ZapfDingbats, and the face of Symbol.
const char* const kDingbatsFile = "D050000L.pfb";
const char* const kSymbolFile = "StandardSymbolsPS.pfb";
// The record name of the CJK collections' faces (their PostScript name's words).
const char* const kCollectionFaceName = "Droid Sans Fallback";
// The read window of a file whose face name alone is read.
const std::int64_t kFaceNameWindow = 4096;

std::mutex l_Lock;
boost::shared_ptr<Fonts::FontCollector> l_Instance;
// The shipped faces alone, for the standard fonts while l_Instance is unbuilt.
boost::shared_ptr<Fonts::FontCollector> l_Shipped;
// Standard fonts answered from their own shipped file, before any index.
std::map<std::string, Fonts::FontRecord> l_StandardAlone;

bool EndsWithNoCase(const std::string& text, const char* suffix)
{
    const std::string tail(suffix);
    if (text.size() < tail.size())
        return false;
    return std::equal(tail.begin(), tail.end(), text.end() - static_cast<std::ptrdiff_t>(tail.size()),
                      [](char a, char b) {
                          const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
                          return lower(a) == lower(b);
                      });
}

// The shipped faces the index holds: every TrueType and Type 1 face but the
// Dingbats face and the faces of the CJK collections, which only their own
// substitutions take.
bool IsShippedIndexFace(const std::string& path)
{
    return (EndsWithNoCase(path, ".ttf") || EndsWithNoCase(path, ".pfb")) && !EndsWithNoCase(path, kDingbatsFile) &&
           !EndsWithNoCase(path, kHanFaceFile) && !EndsWithNoCase(path, kHangulFaceFile);
}

// The shipped face of a CJK collection's fonts; null for another collection.
const char* FaceFileOf(const std::string& registry, const std::string& ordering)
{
    if (registry != "Adobe")
        return nullptr;
    if (ordering == "Japan1" || ordering == "GB1" || ordering == "CNS1")
        return kHanFaceFile;
    return ordering == "Korea1" ? kHangulFaceFile : nullptr;
}

std::wstring FromFileSystem(const std::string& narrow)
{
    std::wstring wide;
    CEL::U8SysToWStr(narrow, wide);
    return wide;
}

fs::path ToFileSystem(const std::wstring& wide)
{
    std::string narrow;
    CEL::WStrToU8Sys(wide, narrow);
    return fs::path(narrow);
}

// The font files under a folder, sorted by path. Symbolic links to folders
// are not followed; folders that cannot be read are left out, the rest of
// the walk goes on.
std::vector<std::string> FontFilesUnder(const fs::path& folder, bool resourceFolder)
{
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return files;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    const fs::recursive_directory_iterator end;
    for (std::size_t guard = 0; !ec && it != end && guard < 1000000; ++guard) {
        const std::string path = it->path().string();
        std::error_code typeError;
        if (it->is_regular_file(typeError)) {
            if (resourceFolder) {
                if (IsShippedIndexFace(path))
                    files.push_back(path);
            } else if (EndsWithNoCase(path, ".ttf") || EndsWithNoCase(path, ".otf") ||
                       EndsWithNoCase(path, ".tte")) {
                files.push_back(path);
            }
        }
        it.increment(ec);
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::wstring> LinuxFontFolders()
{
    std::vector<std::wstring> folders = {L"/usr/share/fonts", L"/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME")) {
        if (*home)
            folders.push_back(FromFileSystem(home) + L"/.local/share/fonts");
    }
    return folders;
}

// Families shipped in res/Fonts that stand in for common faces: the face
// "<family> <styles>" also answers as "<alias> <styles>".
struct AliasFamily {
    const char* family;
    const char* alias;
};
const AliasFamily kAliasFamilies[] = {
    {"Liberation Sans", "Arial"},
    {"Liberation Serif", "Times New Roman"},
    {"Liberation Mono", "Courier New"},
    {"Nimbus Sans Narrow", "Arial Narrow"},
    {"Standard Symbols PS", "Symbol"},
};

// The alias name of a record, empty when it has none: the family words,
// then only style words (Regular dropped, Oblique as Italic).
std::string AliasName(const Fonts::FontRecord& record)
{
    for (const AliasFamily& entry : kAliasFamilies) {
        Fonts::FontRecord family;
        family.Name = entry.family;
        Fonts::FontCollector::SplitPSNameComponents(family, std::string());
        if (record.Parts.size() < family.Parts.size() ||
            !std::equal(family.Parts.begin(), family.Parts.end(), record.Parts.begin()))
            continue;
        std::string name = entry.alias;
        for (std::size_t i = family.Parts.size(); i < record.Parts.size(); ++i) {
            const std::string& word = record.Parts[i];
            if (word == "Regular")
                continue;
            if (word == "Bold" || word == "Italic")
                name += " " + word;
            else if (word == "Oblique")
                name += " Italic";
            else
                return std::string();
        }
        return name;
    }
    return std::string();
}

struct CommonFace {
    const char* name;
    Fonts::FontCollector::CommonFont key;
    bool regular;
};
typedef Fonts::FontCollector F;
const CommonFace kFirstList[] = {
    {"Arial", F::Arial, true},
    {"Arial Narrow", F::ArialNarrow, false},
    {"Arial Narrow Bold", F::ArialNarrowBold, false},
};
const CommonFace kSecondList[] = {
    {"Gill Sans Condensed", F::GillSansCondensed, true},
    {"Arial Bold", F::ArialBold, false},
    {"Arial Italic", F::ArialItalic, false},
    {"Arial Bold Italic", F::ArialBoldItalic, false},
    {"Times New Roman", F::TimesNewRoman, true},
    {"Times New Roman Bold", F::TimesNewRomanBold, false},
    {"Times New Roman Italic", F::TimesNewRomanItalic, false},
    {"Times New Roman Bold Italic", F::TimesNewRomanBoldItalic, false},
    {"Courier New", F::CourierNew, true},
    {"Courier New Bold", F::CourierNewBold, false},
    {"Courier New Italic", F::CourierNewItalic, false},
    {"Courier New Bold Italic", F::CourierNewBoldItalic, false},
};

// The shipped faces that show the standard fonts, as the viewers show them:
// the URW base-35 faces share the standard fonts' shapes and metrics.
struct StandardFace {
    const char* baseFont;
    const char* face;
    bool regular;
};
const StandardFace kStandardFaces[] = {
    {"Helvetica", "Nimbus Sans", true},
    {"Helvetica-Bold", "Nimbus Sans Bold", false},
    {"Helvetica-Oblique", "Nimbus Sans Italic", false},
    {"Helvetica-BoldOblique", "Nimbus Sans Bold Italic", false},
    {"Times-Roman", "Nimbus Roman", true},
    {"Times-Bold", "Nimbus Roman Bold", false},
    {"Times-Italic", "Nimbus Roman Italic", false},
    {"Times-BoldItalic", "Nimbus Roman Bold Italic", false},
    {"Courier", "Nimbus Mono PS", true},
    {"Courier-Bold", "Nimbus Mono PS Bold", false},
    {"Courier-Oblique", "Nimbus Mono PS Italic", false},
    {"Courier-BoldOblique", "Nimbus Mono PS Bold Italic", false},
};

// The record of the face in the file: its path, name and words. False when
// the file gives no face or no PostScript name. A Type 1 file names itself
// in its clear text and a plain OpenType file in its 'name' table, both read
// without opening the face; of other files FreeType reads only the tables it
// loads. A null library is made when FreeType is asked.
bool ReadFontRecord(FreeType::Library::Ptr& library, const std::wstring& path, Fonts::FontRecord& record)
{
    if (path.empty())
        return false;
    record.FilePath = path;
    std::string plainName;
    try {
        // Both readers take a few small pieces of the file, opened once.
        const IO::File file(path, false, true, kFaceNameWindow);
        plainName = Type1FontName(file);
        if (plainName.empty())
            plainName = SfntPostScriptName(file);
    } catch (...) {
        // FreeType, asked next, says what is wrong with the file.
    }
    if (!plainName.empty())
        return Fonts::FontCollector::SplitPSNameComponents(record, plainName);
    if (!library)
        library.reset(new FreeType::Library);
    std::string psName;
    try {
        psName = FreeType::Face::ReadPostScriptName(library, path);
    } catch (...) {
        return false;
    }
    if (psName.empty())
        return false;
    return Fonts::FontCollector::SplitPSNameComponents(record, psName);
}

// The shipped file named after a standard font's face: the family's words
// joined, then its style ("Nimbus Sans Bold Italic" is in
// "NimbusSans-BoldItalic.pfb").
std::string StandardFaceFile(const StandardFace& standard)
{
    std::string family;
    std::string style;
    std::istringstream words(standard.face);
    for (std::string word; words >> word;)
        (word == "Bold" || word == "Italic" ? style : family) += word;
    return family + "-" + (style.empty() ? "Regular" : style) + ".pfb";
}

// A standard font's face from its own shipped file, so that showing one
// standard font opens one file rather than every shipped face; null when no
// resource folder holds a file of that name with that face. Under l_Lock.
const Fonts::FontRecord* StandardFaceAlone(const StandardFace& standard)
{
    const auto kept = l_StandardAlone.find(standard.baseFont);
    if (kept != l_StandardAlone.end())
        return &kept->second;
    FreeType::Library::Ptr library;
    const std::wstring file = FromFileSystem(StandardFaceFile(standard));
    for (const CEL::ResourceFolder& folder : COS::GetResourceFolders(L"Fonts")) {
        const std::wstring path = folder.Find(file);
        std::error_code ec;
        if (path.empty() || !fs::is_regular_file(ToFileSystem(path), ec))
            continue;
        Fonts::FontRecord record;
        if (ReadFontRecord(library, path, record) &&
            Fonts::FontCollector::IsExactMatch(record, standard.face, standard.regular ? "Regular" : nullptr, nullptr,
                                               nullptr, nullptr))
            return &l_StandardAlone.emplace(standard.baseFont, std::move(record)).first->second;
    }
    return nullptr;
}

template <std::size_t N>
const CommonFace* FirstExactMatch(const Fonts::FontRecord& record, const CommonFace (&list)[N])
{
    for (const CommonFace& face : list) {
        if (Fonts::FontCollector::IsExactMatch(record, face.name, "PS", "MT", "MS", face.regular ? "Regular" : nullptr))
            return &face;
    }
    return nullptr;
}

} // namespace

boost::shared_ptr<Fonts::FontCollector> Fonts::FontCollector::Instance()
{
    std::lock_guard<std::mutex> lock(l_Lock);
    if (l_Instance)
        return l_Instance;
    boost::shared_ptr<FontCollector> built(new FontCollector());
    if (built->FoundFaces())
        l_Instance = built;
    return built;
}

bool Fonts::FontCollector::HasInstance()
{
    std::lock_guard<std::mutex> lock(l_Lock);
    return static_cast<bool>(l_Instance);
}

bool Fonts::FontCollector::HasShippedIndex()
{
    std::lock_guard<std::mutex> lock(l_Lock);
    return static_cast<bool>(l_Shipped);
}

bool Fonts::FontCollector::KeepsFaces()
{
    std::lock_guard<std::mutex> lock(l_Lock);
    return l_Instance || l_Shipped || !l_StandardAlone.empty();
}

const Fonts::FontRecord* Fonts::FontCollector::GetStandardFace(const std::string& baseFont)
{
    const StandardFace* standard = nullptr;
    for (const StandardFace& face : kStandardFaces)
        if (baseFont == face.baseFont)
            standard = &face;
    if (!standard)
        return nullptr;
    std::lock_guard<std::mutex> lock(l_Lock);
    boost::shared_ptr<FontCollector> index = l_Instance ? l_Instance : l_Shipped;
    if (!index) {
        if (const FontRecord* alone = StandardFaceAlone(*standard))
            return alone;
        index.reset(new FontCollector(std::vector<std::wstring>()));
        if (index->FoundFaces())
            l_Shipped = index;
    }
    // Kept indexes live as long as the process, and with them the record.
    const auto found = index->m_StandardFaces.find(baseFont);
    if (found == index->m_StandardFaces.end())
        FONTKIT_THROW_MISSING(L"Fonts", StandardFaceFile(*standard));
    return &found->second;
}

const char* Fonts::FontCollector::CollectionFaceFile(const ADP::Dictionary_FontPtr& font)
{
    std::string registry, ordering;
    return NamedCollection(font, registry, ordering) ? FaceFileOf(registry, ordering) : nullptr;
}

bool Fonts::FontCollector::GetCollectionFace(const ADP::Dictionary_FontPtr& font, std::string& name,
                                             std::wstring& path)
{
    const char* const file = CollectionFaceFile(font);
    if (!file)
        return false;
    try {
        path = COS::GetResourceFullPath(L"Fonts/" + FromFileSystem(file), false);
    } catch (CEL::Errors& errors) {
        AddMissingResource(errors, __PRETTY_FUNCTION__, __LINE__, L"Fonts", file);
        throw;
    }
    name = kCollectionFaceName;
    return true;
}

std::string Fonts::FontCollector::StandardFontFile(const std::string& baseFont)
{
    for (const StandardFace& face : kStandardFaces)
        if (baseFont == face.baseFont)
            return StandardFaceFile(face);
    if (baseFont == "Symbol")
        return kSymbolFile;
    if (baseFont == "ZapfDingbats")
        return kDingbatsFile;
    return std::string();
}

Fonts::FontCollector::FontCollector() { Scan(LinuxFontFolders()); }

Fonts::FontCollector::FontCollector(const std::vector<std::wstring>& systemFolders) { Scan(systemFolders); }

Fonts::FontCollector::~FontCollector() = default;

void Fonts::FontCollector::Scan(const std::vector<std::wstring>& systemFolders)
{
    m_Library.reset(new FreeType::Library);
    for (const std::wstring& folder : systemFolders)
        ScanFolder(folder, false);

    const std::size_t firstShipped = m_FontRecords.size();
    for (const CEL::ResourceFolder& folder : COS::GetResourceFolders(L"Fonts"))
        ScanShippedFolder(folder);

    if (m_FontRecords.empty()) {
        // Documents still open without an index: fonts that are not embedded
        // then have no face to draw with.
        COS::ReportWarning(CEL::Errors(CEL::ErrorInfo(GetErrorCodeString(ERR_NOT_INITIALIZED)), __PRETTY_FUNCTION__,
                                       __LINE__));
    }
    AddMissingShipped(firstShipped);
    AddAliases(firstShipped);
    BuildCommonFonts();
    BuildStandardFaces(firstShipped);
    m_Library.reset();
}

void Fonts::FontCollector::ScanFolder(const std::wstring& folder, bool resourceFolder)
{
    AddFiles(FontFilesUnder(ToFileSystem(folder), resourceFolder), resourceFolder);
}

void Fonts::FontCollector::ScanShippedFolder(const CEL::ResourceFolder& folder)
{
    if (folder.names.empty()) {
        ScanFolder(folder.path, true);
        return;
    }
    // A distribution's folder: only the faces the library would ship.
    std::vector<std::string> files;
    for (const std::wstring& name : folder.names) {
        const std::wstring path = folder.Find(name);
        std::string narrow;
        CEL::WStrToU8Sys(path, narrow);
        if (!path.empty() && IsShippedIndexFace(narrow))
            files.push_back(narrow);
    }
    std::sort(files.begin(), files.end());
    AddFiles(files, true);
}

void Fonts::FontCollector::AddFiles(const std::vector<std::string>& files, bool resourceFolder)
{
    for (const std::string& file : files) {
        FontRecord record;
        const std::wstring path = FromFileSystem(file);
        if (InitFontRecord(path, record)) {
            if (record.Name.find("Gothic") == std::string::npos)
                m_FontRecords.push_back(std::move(record));
        } else if (resourceFolder) {
            // A damaged shipped face costs that face only, not every document.
            COS::ReportWarning(CEL::Errors(CEL::ErrorInfo(GetErrorCodeString(ERR_RESOURCE_DAMAGED)),
                                           __PRETTY_FUNCTION__, __LINE__, path));
        }
    }
}

bool Fonts::FontCollector::InitFontRecord(const std::wstring& path, FontRecord& record) const
{
    FreeType::Library::Ptr library = m_Library;
    return ReadFontRecord(library, path, record);
}

void Fonts::FontCollector::AddMissingShipped(std::size_t firstShipped)
{
    m_Found = m_FontRecords.size();
    // A face counts as found under its name, whatever its file is called.
    std::vector<std::string> found;
    for (std::size_t i = firstShipped; i < m_FontRecords.size(); ++i)
        found.push_back(m_FontRecords[i].Name);
    std::vector<const StandardMetrics::Face*> faces;
    for (std::size_t i = 0; i < StandardMetrics::kFaceCount; ++i)
        if (IsShippedIndexFace(StandardMetrics::kFaces[i].file))
            faces.push_back(&StandardMetrics::kFaces[i]);
    // In the order of their files, as a resource folder lists them.
    std::sort(faces.begin(), faces.end(), [](const StandardMetrics::Face* a, const StandardMetrics::Face* b) {
        return std::strcmp(a->file, b->file) < 0;
    });
    for (const StandardMetrics::Face* face : faces) {
        FontRecord record;
        record.MissingFile = face->file;
        if (SplitPSNameComponents(record, face->postScriptName) && record.Name.find("Gothic") == std::string::npos &&
            std::find(found.begin(), found.end(), record.Name) == found.end())
            m_FontRecords.push_back(std::move(record));
    }
}

std::vector<Fonts::FontRecord> Fonts::FontCollector::GetRecords() const
{
    return std::vector<FontRecord>(m_FontRecords.begin(), m_FontRecords.begin() + static_cast<std::ptrdiff_t>(m_Found));
}

std::vector<Fonts::FontCollector::Alias> Fonts::FontCollector::GetAliases() const
{
    std::vector<Alias> found;
    for (const Alias& alias : m_Aliases)
        if (alias.Target < m_Found)
            found.push_back(alias);
    return found;
}

void Fonts::FontCollector::AddAliases(std::size_t firstShipped)
{
    // Only the shipped faces get aliases, so that a substitution gives the
    // same face on every machine.
    for (std::size_t i = firstShipped; i < m_FontRecords.size(); ++i) {
        const std::string name = AliasName(m_FontRecords[i]);
        if (name.empty())
            continue;
        Alias alias;
        alias.Record.Name = name;
        alias.Record.FilePath = m_FontRecords[i].FilePath;
        alias.Record.MissingFile = m_FontRecords[i].MissingFile;
        SplitPSNameComponents(alias.Record, std::string());
        alias.Target = i;
        m_Aliases.push_back(std::move(alias));
    }
}

void Fonts::FontCollector::BuildCommonFonts()
{
    // The last match wins; aliases go first so that any real face of a
    // common name, installed or shipped, takes the place of an alias.
    const std::size_t total = m_FontRecords.size() + m_Aliases.size();
    for (std::size_t k = 0; k < total; ++k) {
        const std::size_t i = k < m_Aliases.size() ? m_FontRecords.size() + k : k - m_Aliases.size();
        const FontRecord& candidate = i < m_FontRecords.size() ? m_FontRecords[i] : m_Aliases[k].Record;
        for (const CommonFace* face : {FirstExactMatch(candidate, kFirstList), FirstExactMatch(candidate, kSecondList)}) {
            if (face)
                m_CommonFonts[face->key] = Resolve(i);
        }
    }
}

void Fonts::FontCollector::BuildStandardFaces(std::size_t firstShipped)
{
    // Only shipped faces found, so that a standard font looks the same on
    // every machine; the first of several matches stays.
    for (std::size_t i = firstShipped; i < m_FontRecords.size(); ++i) {
        for (const StandardFace& standard : kStandardFaces) {
            if (m_FontRecords[i].MissingFile.empty() && !m_StandardFaces.count(standard.baseFont) &&
                IsExactMatch(m_FontRecords[i], standard.face, standard.regular ? "Regular" : nullptr, nullptr,
                             nullptr, nullptr))
                m_StandardFaces[standard.baseFont] = m_FontRecords[i];
        }
    }
}

const Fonts::FontRecord& Fonts::FontCollector::Resolve(std::size_t position) const
{
    if (position < m_FontRecords.size())
        return m_FontRecords[position];
    return m_FontRecords[m_Aliases[position - m_FontRecords.size()].Target];
}

const Fonts::FontRecord* Fonts::FontCollector::GetCommonFont(CommonFont key) const
{
    const auto it = m_CommonFonts.find(key);
    return it == m_CommonFonts.end() ? nullptr : &it->second;
}

void Fonts::FontCollector::GetSystemFonts(Fonts::SystemFontList& fonts) const
{
    fonts.clear();
    for (std::size_t i = 0; i < m_Found; ++i)
        fonts.emplace_back(m_FontRecords[i].Name, m_FontRecords[i].FilePath);
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
