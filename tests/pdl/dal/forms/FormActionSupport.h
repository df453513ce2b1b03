#pragma once
// A one-page form with a field of every kind, for the form actions' tests:
//  11 form.street  text, /V (Main St), /DV (x), required (kid of 6 "form")
//  12 agree        check box, /V /Yes
//  13 size         radio group, /V /M, widgets 14 (/S) and 15 (/M)
//  16 country      combo box, options fr and de, /V (fr)
//  17 langs        list box, options a b c, /V [(a) (c)]
//  18 sig          signature field, signed (/V 20 0 R)
//  19 send         push button
// The trailer's /ID is <0001AB 00...> <FF10 EE...> (16 bytes each). Objects from 50 on may be added.
#include <string>
#include <vector>

#include "pdl/dal/DalTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {

inline std::string FormFixture(const std::vector<std::string>& extraObjects = {})
{
    const std::string widget = "/Type /Annot /Subtype /Widget /P 3 0 R ";
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 5 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 300 300] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Annots [11 0 R 12 0 R 14 0 R 15 0 R 16 0 R 17 0 R 18 0 R 19 0 R] >>")
        .Obj(5, "<< /Fields [6 0 R 12 0 R 13 0 R 16 0 R 17 0 R 18 0 R 19 0 R] /DA (/Helv 0 Tf 0 g) "
                "/DR << /Font << /Helv 40 0 R >> >> >>")
        .Obj(6, "<< /T (form) /Kids [11 0 R] >>")
        .Obj(11, "<< " + widget + "/Parent 6 0 R /FT /Tx /T (street) /V (Main St) /DV (x) /Ff 2 /Rect [10 10 110 30] >>")
        .Obj(12, "<< " + widget + "/FT /Btn /T (agree) /V /Yes /AS /Yes /AP << /N << /Yes 30 0 R /Off 30 0 R >> >> "
                 "/Rect [10 40 30 60] >>")
        .Obj(13, "<< /FT /Btn /Ff 32768 /T (size) /V /M /Kids [14 0 R 15 0 R] >>")
        .Obj(14, "<< " + widget + "/Parent 13 0 R /AS /Off /AP << /N << /S 30 0 R /Off 30 0 R >> >> /Rect [10 70 30 90] >>")
        .Obj(15, "<< " + widget + "/Parent 13 0 R /AS /M /AP << /N << /M 30 0 R /Off 30 0 R >> >> /Rect [40 70 60 90] >>")
        .Obj(16, "<< " + widget + "/FT /Ch /Ff 131072 /T (country) /Opt [[(fr) (France)] [(de) (Germany)]] /V (fr) "
                 "/Rect [10 100 110 120] >>")
        .Obj(17, "<< " + widget + "/FT /Ch /Ff 2097152 /T (langs) /Opt [(a) (b) (c)] /V [(a) (c)] "
                 "/Rect [10 130 110 180] >>")
        .Obj(18, "<< " + widget + "/FT /Sig /T (sig) /V 20 0 R /Rect [10 190 110 210] >>")
        .Obj(19, "<< " + widget + "/FT /Btn /Ff 65536 /T (send) /Rect [10 220 110 240] >>")
        .Obj(20, "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /ByteRange [0 0 0 0] "
                 "/Contents <00> >>")
        .Stream(30, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "")
        .Obj(40, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (std::size_t i = 0; i < extraObjects.size(); ++i)
        pdf.Obj(50 + i, extraObjects[i]);
    pdf.XRef("/Size " + std::to_string(50 + extraObjects.size()) + " /Root 1 0 R /ID [<0001AB00000000000000000000000000> <FF10EEEEEEEEEEEEEEEEEEEEEEEEEEEE>]");
    return pdf.Text();
}

} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
