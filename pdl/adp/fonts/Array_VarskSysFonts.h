#pragma once
// The catalog's private list of the fonts this library added to the document
// from font files, so that adding the same file again shares the font. On
// file each item is [(name) (path in UTF-8) embedded fontref count].
#include <cstdint>
#include <string>
#include <vector>

#include "pdl/adp/Bases.h"
#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Font;

class Array_VarskSysFonts : public ArrayBase {
public:
    typedef Memory::SwapablePtr<Array_VarskSysFonts> Ptr;

    struct Item {
        Item() = default;
        Item(const Item& other) = default;
        Item& operator=(const Item& other) = default;

        // The font's PostScript name.
        std::string Name;
        std::wstring Path;
        bool Embedded = false;
        Memory::SwapablePtr<Dictionary_Font> Font;
        // How many text objects use the font.
        std::int64_t RefCount = 0;
    };

    Array_VarskSysFonts() = default;
    // An array, else "PDL::ERR_WRONG_PARAM". An element that is not a direct
    // five-element item (a non-empty name and path, a flag, a reference to a
    // font dictionary, a count) is skipped.
    Array_VarskSysFonts(Document& document, const COS::ConstObjectPtr& object);
    ~Array_VarskSysFonts() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool resolve);
    // Items without a name or a font are left out.
    COS::ObjectPtr SaveSerialize() const override;

    std::vector<Item> Items;
};

typedef Array_VarskSysFonts::Ptr Array_VarskSysFontsPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
