// The standard-font table, the document's shared standard-font dictionaries,
// the use counts of fonts added from files and the deletion of added fonts.
#include <algorithm>
#include <cstddef>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/fonts/Array_VarskSysFonts.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/fonts/Dictionary_VarskStdFonts.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/fonts/FontRecords.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// One row of the standard-font table. Find takes a pointer to one of these members as the column
// to search, so a new column can be searched without a new loop.
struct FontRow {
    const char* full;
    const char* shortName;
    const char* encoding;
};

// The row order is the numeric order of StandardFont: RowSpec casts a row index to the enum, and
// GetStdFontSpecByType casts back. Moving a row would pair a font with another font's names.
const FontRow l_StdFontSpecsC[] = {{"Times-Roman", "TiRo", "WinAnsiEncoding"},
                               {"Times-Bold", "TiBo", "WinAnsiEncoding"},
                               {"Times-Italic", "TiIt", "WinAnsiEncoding"},
                               {"Times-BoldItalic", "TiBI", "WinAnsiEncoding"},
                               {"Helvetica", "Helv", "WinAnsiEncoding"},
                               {"Helvetica-Bold", "HeBo", "WinAnsiEncoding"},
                               {"Helvetica-Oblique", "HeOb", "WinAnsiEncoding"},
                               {"Helvetica-BoldOblique", "HeBO", "WinAnsiEncoding"},
                               {"Courier", "Cour", "WinAnsiEncoding"},
                               {"Courier-Bold", "CoBo", "WinAnsiEncoding"},
                               {"Courier-Oblique", "CoOb", "WinAnsiEncoding"},
                               {"Courier-BoldOblique", "CoBO", "WinAnsiEncoding"},
                               {"Symbol", "Symb", ""},
                               {"ZapfDingbats", "ZaDb", ""}};
const std::size_t kRows = sizeof(l_StdFontSpecsC) / sizeof(l_StdFontSpecsC[0]);

StdFontSpec RowSpec(std::size_t i)
{
    const FontRow& row = l_StdFontSpecsC[i];
    return StdFontSpec(static_cast<StandardFont>(i), row.full, row.shortName, row.encoding);
}

// Linear search of one column, shared by the three lookups by text. A miss is not an error here:
// it returns a spec with empty strings, so callers must test the full name and not the enum, which
// reads TimesRoman on a miss as well.
template <class Column>
StdFontSpec Find(Column column, const std::string& value)
{
    // The first matching row wins. This matters for a column with repeated values: WinAnsiEncoding
    // finds row 0, Times-Roman, though twelve rows hold it.
    for (std::size_t i = 0; i < kRows; ++i)
        if (value == l_StdFontSpecsC[i].*column)
            return RowSpec(i);
    return StdFontSpec(StandardFont::TimesRoman, std::string(), std::string(), std::string());
}

// Builds the font dictionary from a spec the caller has already found to be valid; nothing is
// checked here.
ADP::Dictionary_FontPtr NewStdFont(ADP::Document& document, const StdFontSpec& spec, bool direct)
{
    ADP::Dictionary_FontPtr font(new ADP::Dictionary_Font());
    font->subtype = ADP::Dictionary_Font::Subtype::Type1;
    font->BaseFont = std::get<1>(spec);
    font->Encoding = std::get<3>(spec);
    // An indirect font becomes an object of the document at once; a direct one is left for the
    // caller to place in a holder.
    if (!direct)
        document.AddNewObject(font);
    return font;
}

// Marks the holder of the catalog's VarskSysFonts modified: the array when
// indirect, else the catalog.
void MarkSysFontsModified(ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog>& catalog,
                          ADP::Array_VarskSysFontsPtr& array)
{
    if (array.IsIndirect())
        array.MarkModified();
    else
        catalog.MarkModified();
}

// The first item of the font; null when the font has none.
ADP::Array_VarskSysFonts::Item* FindItem(Core& core, const ADP::Dictionary_FontPtr& font,
                                         ADP::Array_VarskSysFontsPtr& array)
{
    if (font.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Fonts are matched by object reference, which a direct dictionary cannot offer, so it counts
    // as having no item.
    if (font.IsDirect() || core.Catalog.IsEmpty())
        return nullptr;
    // The result points into this array's Items. The caller therefore passes the array in and
    // keeps it, and must not use the pointer once Items has changed.
    array = core.Catalog->VarskSysFonts;
    if (array.IsEmpty())
        return nullptr;
    for (ADP::Array_VarskSysFonts::Item& item : array->Items)
        if (!item.Font.IsEmpty() && item.Font.GetRef() == font.GetRef())
            return &item;
    return nullptr;
}

// Members in StandardFont order, the same order as the rows of l_StdFontSpecsC. Both tables are
// indexed by the enum value, so a change to one needs the same change in the other.
const StdFontSlotPtr l_Slots[] = {
    &ADP::Dictionary_VarskStdFonts::TimesRoman,         &ADP::Dictionary_VarskStdFonts::TimesBold,
    &ADP::Dictionary_VarskStdFonts::TimesItalic,        &ADP::Dictionary_VarskStdFonts::TimesBoldItalic,
    &ADP::Dictionary_VarskStdFonts::Helvetica,          &ADP::Dictionary_VarskStdFonts::HelveticaBold,
    &ADP::Dictionary_VarskStdFonts::HelveticaOblique,   &ADP::Dictionary_VarskStdFonts::HelveticaBoldOblique,
    &ADP::Dictionary_VarskStdFonts::Courier,            &ADP::Dictionary_VarskStdFonts::CourierBold,
    &ADP::Dictionary_VarskStdFonts::CourierOblique,     &ADP::Dictionary_VarskStdFonts::CourierBoldOblique,
    &ADP::Dictionary_VarskStdFonts::Symbol,             &ADP::Dictionary_VarskStdFonts::ZapfDingbats};

} // namespace

StdFontSlotPtr StdFontSlot(StandardFont font)
{
    const std::int32_t value = static_cast<std::int32_t>(font);
    // Checked before indexing, as the enum may have been cast from any integer; 13 is the last
    // index of the fourteen slots.
    if (value < 0 || value > 13)
        PDL_THROW(ERR_WRONG_PARAM, value);
    return l_Slots[value];
}

StdFontSpec GetStdFontSpecByType(StandardFont font)
{
    const std::int32_t value = static_cast<std::int32_t>(font);
    // The sign is tested first: a negative value cast to size_t would turn into a huge number.
    // Unlike StdFontSlot, a bad value gives the empty spec here and does not throw.
    if (value < 0 || static_cast<std::size_t>(value) >= kRows)
        return StdFontSpec(StandardFont::TimesRoman, std::string(), std::string(), std::string());
    return RowSpec(static_cast<std::size_t>(value));
}

StdFontSpec GetStdFontSpecByFullName(const std::string& name) { return Find(&FontRow::full, name); }
StdFontSpec GetStdFontSpecByShortName(const std::string& name) { return Find(&FontRow::shortName, name); }
StdFontSpec GetStdFontSpecByEncoding(const std::string& encoding) { return Find(&FontRow::encoding, encoding); }

ADP::Dictionary_FontPtr Core::CreateStdFontADP(StandardFont font, bool direct)
{
    const StdFontSpec spec = GetStdFontSpecByType(font);
    // An empty full name is the lookup's sign of a miss: value 14 has no row, so it ends here with
    // 14 in the error.
    if (std::get<1>(spec).empty())
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::int32_t>(font));
    return NewStdFont(DocumentADP, spec, direct);
}

ADP::Dictionary_FontPtr Core::CreateStdFontADP(const std::string& shortName, bool direct)
{
    const StdFontSpec spec = GetStdFontSpecByShortName(shortName);
    // An unknown name is reported as a fault of the PDF structure with the name attached, where
    // the overload taking an enum reports a wrong parameter.
    if (std::get<1>(spec).empty())
        PDL_THROW(ERR_PDF_STRUCTURE, shortName);
    return NewStdFont(DocumentADP, spec, direct);
}

ADP::Dictionary_FontPtr Core::StandInFontADP(StandardFont font)
{
    const StdFontSpec spec = GetStdFontSpecByType(font);
    if (std::get<1>(spec).empty())
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::int32_t>(font));
    // A reference into the cache, so that the assignment below fills the slot itself. The index is
    // the enum value, 0 to 13, already checked through the spec.
    ADP::Dictionary_FontPtr& kept = StandInFonts.at(static_cast<std::size_t>(std::get<0>(spec)));
    // Made on the first request only; later calls for the same font share this one direct
    // dictionary, so a change made through one result shows in the others.
    if (kept.IsEmpty())
        kept = NewStdFont(DocumentADP, spec, true);
    return kept;
}

ADP::Dictionary_FontPtr Core::StandInFontADP(const std::string& shortName)
{
    const StdFontSpec spec = GetStdFontSpecByShortName(shortName);
    if (std::get<1>(spec).empty())
        PDL_THROW(ERR_PDF_STRUCTURE, shortName);
    // Goes through the enum overload so that both ways of asking share one cache: Helv and
    // StandardFont::Helvetica give the same dictionary.
    return StandInFontADP(std::get<0>(spec));
}

// Returns the document's shared dictionary for the font, making it on the first request and
// storing it in the catalog's VarskStdFonts. Repeated calls thus add a single object to the file.
ADP::Dictionary_FontPtr Core::AddStdFontResADP(StandardFont font)
{
    if (Catalog.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    ADP::Dictionary_VarskStdFontsPtr fonts = Catalog->VarskStdFonts;
    if (fonts.IsEmpty()) {
        Catalog.MarkModified();
        fonts = ADP::Dictionary_VarskStdFontsPtr(new ADP::Dictionary_VarskStdFonts());
        Catalog->VarskStdFonts = fonts;
    }
    const std::int32_t value = static_cast<std::int32_t>(font);
    if (value < 0 || value > 13)
        PDL_THROW(ERR_WRONG_PARAM);
    const StdFontSlotPtr slot = StdFontSlot(font);
    // The arrow operator is called by name because a pointer to member needs a raw pointer on its
    // left, which the smart pointer does not give by itself.
    const ADP::Dictionary_FontPtr existing = fonts.operator->()->*slot;
    if (!existing.IsEmpty())
        return existing;
    // Made indirect, because DelFontResADP accepts only indirect fonts and finds the slot again by
    // reference.
    ADP::Dictionary_FontPtr made = CreateStdFontADP(font, false);
    // A change has to be marked on the object that is written out: the dictionary itself when
    // indirect, else the catalog that contains it. The slot is looked up afresh after the marking.
    if (fonts.IsIndirect())
        fonts.MarkModified();
    else
        Catalog.MarkModified();
    fonts.operator->()->*slot = made;
    return made;
}

// Removes the font from each place that records it, then deletes the object. The parameter is a
// copy, so it stays usable even if the caller passed an element of MemoryFonts, which is erased
// from below.
void Core::DelFontResADP(ADP::Dictionary_FontPtr font)
{
    if (font.IsEmpty() || font.IsDirect())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!Catalog.IsEmpty()) {
        ADP::Array_VarskSysFontsPtr array = Catalog->VarskSysFonts;
        if (!array.IsEmpty()) {
            std::vector<ADP::Array_VarskSysFonts::Item>& items = array->Items;
            // The index advances only when nothing was erased, since erasing moves the next item
            // into the current place. With matches at 1 and 2, both are removed at index 1.
            for (std::size_t i = 0; i < items.size();) {
                if (!items[i].Font.IsEmpty() && items[i].Font.GetRef() == font.GetRef()) {
                    MarkSysFontsModified(Catalog, array);
                    array->Items.erase(array->Items.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    ++i;
                }
            }
        }
        // A standard-font entry naming the deleted object would hand it out
        // again: the next request makes a new dictionary.
        ADP::Dictionary_VarskStdFontsPtr fonts = Catalog->VarskStdFonts;
        if (!fonts.IsEmpty()) {
            // Goes through all fourteen slots without stopping at a match, so a font stored under
            // two names is cleared from both.
            for (std::int32_t value = 0; value <= 13; ++value) {
                const StdFontSlotPtr slot =
                    StdFontSlot(static_cast<StandardFont>(value));
                const ADP::Dictionary_FontPtr entry = fonts.operator->()->*slot;
                if (entry.IsEmpty() || entry.GetRef() != font.GetRef())
                    continue;
                if (fonts.IsIndirect())
                    fonts.MarkModified();
                else
                    Catalog.MarkModified();
                fonts.operator->()->*slot = ADP::Dictionary_FontPtr();
            }
        }
    }
    // Moves the entries to keep to the front, in their order, and cuts off the rest; no match
    // leaves the list as it was.
    MemoryFonts.erase(std::remove_if(MemoryFonts.begin(), MemoryFonts.end(),
                                     [&](const ADP::Dictionary_FontPtr& added) {
                                         return added.GetRef() == font.GetRef();
                                     }),
                      MemoryFonts.end());
    // Last, once the records above no longer name the object.
    DocumentADP.DeleteObject(font);
}

void AppendSysFont(Core& core, const ADP::Array_VarskSysFonts::Item& item)
{
    ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog>& catalog = core.Catalog;
    if (catalog.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    ADP::Array_VarskSysFontsPtr array = catalog->VarskSysFonts;
    if (array.IsEmpty()) {
        // Marked before the new array is attached; the array is direct, so the catalog is what
        // gets written.
        catalog.MarkModified();
        array = ADP::Array_VarskSysFontsPtr(new ADP::Array_VarskSysFonts());
        catalog->VarskSysFonts = array;
    } else {
        MarkSysFontsModified(catalog, array);
    }
    array->Items.push_back(item);
}

// Gives -1 when the font has no item, which includes a direct font and a document without a
// catalog or list. An empty font pointer throws from FindItem.
std::int64_t GetSysFontRefCount(Core& core, const ADP::Dictionary_FontPtr& font)
{
    ADP::Array_VarskSysFontsPtr array;
    const ADP::Array_VarskSysFonts::Item* item = FindItem(core, font, array);
    if (!item)
        return -1;
    // A negative stored count reads as 0, which keeps -1 free to mean that there is no item.
    return std::max<std::int64_t>(item->RefCount, 0);
}

// Adds one use and returns the new count, or -1 without marking anything when the font has no
// item.
std::int64_t IncSysFontRefCount(Core& core, const ADP::Dictionary_FontPtr& font)
{
    ADP::Array_VarskSysFontsPtr array;
    if (!FindItem(core, font, array))
        return -1;
    MarkSysFontsModified(core.Catalog, array);
    // Found again: marking may have reloaded the array.
    ADP::Array_VarskSysFonts::Item* item = FindItem(core, font, array);
    // A negative count is treated as 0 before adding: -3 becomes 1, and 2 becomes 3.
    item->RefCount = item->RefCount < 0 ? 1 : item->RefCount + 1;
    return item->RefCount;
}

// Takes one use away and returns the new count. Reaching 0 deletes nothing here; the item and the
// font stay until DelFontResADP is called.
std::int64_t DecSysFontRefCount(Core& core, const ADP::Dictionary_FontPtr& font)
{
    ADP::Array_VarskSysFontsPtr array;
    if (!FindItem(core, font, array))
        return -1;
    MarkSysFontsModified(core.Catalog, array);
    // Looked up again for the same reason as when counting up: the pointer from before the marking
    // may be stale.
    ADP::Array_VarskSysFonts::Item* item = FindItem(core, font, array);
    // The count stops at 0: 2 becomes 1, while 0 and -3 both become 0.
    item->RefCount = item->RefCount <= 0 ? 0 : item->RefCount - 1;
    return item->RefCount;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
