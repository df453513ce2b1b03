// FreeType, opened at run time on the first font program read rather than
// linked: it pulls in libpng and Brotli's two libraries, and most opens,
// page counts and edits read no glyph. Each function of FreeType the library
// calls is forwarded (pdl/RuntimeLibrary.h).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TYPE1_TABLES_H

#include "pdl/RuntimeLibrary.h"

#ifndef QVT_FREETYPE_SONAME
// The forwarders pass types taken from the FreeType headers compiled in above, so whatever library
// is named here must have the same binary interface. A build can define the macro itself
// beforehand, as a string literal, and this default then steps aside.
#define QVT_FREETYPE_SONAME "libfreetype.so.6"
#endif

namespace {

// The one object that the forwarders below share. Behind a function rather than a plain global, it
// is already constructed even when a static initializer in another source file is the first to
// need it.
Talvorennick::PDL::RuntimeLibrary& FreeType()
{
    // Constructed by the first call; the language makes other threads arriving meanwhile wait for
    // it. It is destroyed at program exit, before any static object whose construction finished
    // earlier, so such an object must not still hold faces to release then.
    static Talvorennick::PDL::RuntimeLibrary library(QVT_FREETYPE_SONAME);
    return library;
}

} // namespace

// Parameters and arguments each come as a list in its own parentheses, which keeps the commas
// inside from splitting it into further macro arguments. FT_Done_Face, for instance, passes
// (FT_Face face) and (face): the first declares, the second hands on the same name.
#define QVT_FREETYPE_FORWARD(result, name, parameters, arguments)                                                 \
    QVT_RUNTIME_FORWARD(FreeType(), result, name, parameters, arguments)

// FreeType is not linked, so a function newly called elsewhere needs a row here, and its header
// included above. Each row repeats the header's result and parameter types exactly, because a
// symbol looked up by name at run time carries no types to check against. The arguments keep the
// order of the parameters: FT_Get_Advance declares face, glyph, flags, advance and passes those
// four in turn.
QVT_FREETYPE_FORWARD(FT_Error, FT_Done_Face, (FT_Face face), (face))
QVT_FREETYPE_FORWARD(FT_Error, FT_Done_FreeType, (FT_Library library), (library))
QVT_FREETYPE_FORWARD(FT_Error, FT_Get_Advance, (FT_Face face, FT_UInt glyph, FT_Int32 flags, FT_Fixed* advance),
                     (face, glyph, flags, advance))
QVT_FREETYPE_FORWARD(FT_Error, FT_Get_Advances,
                     (FT_Face face, FT_UInt start, FT_UInt count, FT_Int32 flags, FT_Fixed* advances),
                     (face, start, count, flags, advances))
QVT_FREETYPE_FORWARD(FT_UInt, FT_Get_Char_Index, (FT_Face face, FT_ULong charcode), (face, charcode))
QVT_FREETYPE_FORWARD(FT_ULong, FT_Get_First_Char, (FT_Face face, FT_UInt* glyph), (face, glyph))
QVT_FREETYPE_FORWARD(const char*, FT_Get_Font_Format, (FT_Face face), (face))
QVT_FREETYPE_FORWARD(FT_Error, FT_Get_Glyph_Name, (FT_Face face, FT_UInt glyph, FT_Pointer buffer, FT_UInt max),
                     (face, glyph, buffer, max))
QVT_FREETYPE_FORWARD(FT_UInt, FT_Get_Name_Index, (FT_Face face, const FT_String* name), (face, name))
QVT_FREETYPE_FORWARD(FT_ULong, FT_Get_Next_Char, (FT_Face face, FT_ULong code, FT_UInt* glyph), (face, code, glyph))
QVT_FREETYPE_FORWARD(FT_Error, FT_Get_PS_Font_Info, (FT_Face face, PS_FontInfo info), (face, info))
QVT_FREETYPE_FORWARD(FT_Long, FT_Get_PS_Font_Value,
                     (FT_Face face, PS_Dict_Keys key, FT_UInt index, void* value, FT_Long length),
                     (face, key, index, value, length))
QVT_FREETYPE_FORWARD(const char*, FT_Get_Postscript_Name, (FT_Face face), (face))
QVT_FREETYPE_FORWARD(void*, FT_Get_Sfnt_Table, (FT_Face face, FT_Sfnt_Tag tag), (face, tag))
QVT_FREETYPE_FORWARD(FT_Error, FT_Init_FreeType, (FT_Library * library), (library))
QVT_FREETYPE_FORWARD(FT_Error, FT_Load_Glyph, (FT_Face face, FT_UInt glyph, FT_Int32 flags), (face, glyph, flags))
QVT_FREETYPE_FORWARD(FT_Error, FT_Load_Sfnt_Table,
                     (FT_Face face, FT_ULong tag, FT_Long offset, FT_Byte* buffer, FT_ULong* length),
                     (face, tag, offset, buffer, length))
QVT_FREETYPE_FORWARD(FT_Error, FT_New_Memory_Face,
                     (FT_Library library, const FT_Byte* base, FT_Long size, FT_Long index, FT_Face* face),
                     (library, base, size, index, face))
QVT_FREETYPE_FORWARD(FT_Error, FT_Open_Face,
                     (FT_Library library, const FT_Open_Args* args, FT_Long index, FT_Face* face),
                     (library, args, index, face))
QVT_FREETYPE_FORWARD(FT_Error, FT_Outline_Decompose,
                     (FT_Outline * outline, const FT_Outline_Funcs* functions, void* user),
                     (outline, functions, user))
QVT_FREETYPE_FORWARD(FT_Error, FT_Outline_Get_Bitmap,
                     (FT_Library library, FT_Outline* outline, const FT_Bitmap* bitmap), (library, outline, bitmap))
QVT_FREETYPE_FORWARD(void, FT_Outline_Get_CBox, (const FT_Outline* outline, FT_BBox* box), (outline, box))
QVT_FREETYPE_FORWARD(void, FT_Outline_Translate, (const FT_Outline* outline, FT_Pos x, FT_Pos y), (outline, x, y))
QVT_FREETYPE_FORWARD(FT_Error, FT_Select_Charmap, (FT_Face face, FT_Encoding encoding), (face, encoding))
QVT_FREETYPE_FORWARD(FT_Error, FT_Set_Char_Size,
                     (FT_Face face, FT_F26Dot6 width, FT_F26Dot6 height, FT_UInt horizontal, FT_UInt vertical),
                     (face, width, height, horizontal, vertical))
QVT_FREETYPE_FORWARD(FT_Error, FT_Set_Charmap, (FT_Face face, FT_CharMap charmap), (face, charmap))
