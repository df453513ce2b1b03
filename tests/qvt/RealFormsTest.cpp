// Forms as real producers write them, filled through the C interface and
// judged by qpdf, mutool and pdftoppm: radio groups whose buttons carry field
// entries, malformed fields beside good ones.
#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BitmapTestSupport.h"
#include "PageTestSupport.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/rendering/RenderMetric.h"

using namespace QvtTest;
namespace Metric = Talvorennick::PDL::DAL::Rendering::Testing;

namespace {

// The value and appearance state qpdf's JSON gives each widget (by object
// number), as "V AS"; "-" for an absent value.
std::map<int, std::string> QpdfWidgetStates(const std::string& path)
{
    const std::string json = Shell("qpdf --json --json-key=acroform " + Quote(path) + " 2>/dev/null");
    // Each entry of "fields" holds its widget's state and number, then its value.
    const std::regex entry("\"appearancestate\": \"([^\"]*)\",\\s*\"object\": \"([0-9]+) 0 R\"\\s*\\}"
                           "[^{}]*?\"value\": (\"([^\"]*)\"|null)");
    std::map<int, std::string> states;
    for (std::sregex_iterator it(json.begin(), json.end(), entry), end; it != end; ++it) {
        const std::string value = (*it)[3].str() == "null" ? "-" : (*it)[4].str();
        states[std::stoi((*it)[2].str())] = value + " " + (*it)[1].str();
    }
    return states;
}

// A page of 200 x 100 with a radio group as LibreOffice writes it: the group
// field carries /T and /V, its three buttons (objects 11 to 13) carry no /T
// but /DA and /MK, the second one /FT as well. Each button draws a black
// square when on.
std::string LibreOfficeRadioGroup()
{
    const std::string on = StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 g 0 0 20 20 re f");
    const std::string off = StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "");
    std::map<int, std::string> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] /NeedAppearances false >> >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots [11 0 R 12 0 R 13 0 R] >>"},
        {10, "<< /FT /Btn /Ff 49152 /T (group) /V /b /DV /b /Kids [11 0 R 12 0 R 13 0 R] >>"},
        {20, off},
    };
    const char* names[3] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        const std::string x1 = std::to_string(20 + 60 * i), x2 = std::to_string(40 + 60 * i);
        objects[11 + i] = std::string("<< /Type /Annot /Subtype /Widget /Parent 10 0 R /F 4 /P 3 0 R") +
                          (i == 1 ? " /FT /Btn" : "") + " /Rect [" + x1 + " 40 " + x2 +
                          " 60] /DA (/ZaDb 0 Tf 0 g) /MK << /CA (l) /BG [1] >> /AS /" +
                          (i == 1 ? names[i] : "Off") + " /AP << /N << /" + names[i] + " " +
                          std::to_string(21 + i) + " 0 R /Off 20 0 R >> >> >>";
        objects[21 + i] = on;
    }
    return PdfOf(objects, "/Root 1 0 R");
}

// A page of 200 x 100 whose text field "good" (object 10, drawn as a black
// square at 20 40 60 60) sits beside the malformed objects from 30 on, listed
// in /Fields and /Annots as given.
std::string BesideGoodField(const std::string& fields, const std::string& annots,
                            const std::map<int, std::string>& bad)
{
    std::map<int, std::string> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R " + fields +
                "] /DR << /Font << /Helv 21 0 R >> >> /DA (/Helv 0 Tf 0 g) >> >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots [10 0 R " + annots + "] >>"},
        {10, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (good) /F 4 /P 3 0 R /Rect [20 40 60 60]"
             " /DA (/Helv 12 Tf 0 g) /AP << /N 20 0 R >> >>"},
        {20, StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 40 20]", "0 g 0 0 40 20 re f")},
        {21, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
    };
    objects.insert(bad.begin(), bad.end());
    return PdfOf(objects, "/Root 1 0 R");
}

const std::string BadWidget = "/Type /Annot /Subtype /Widget /F 4 /P 3 0 R /Rect [120 40 160 60]";

// One widget as qpdf's JSON lists it.
struct QpdfWidget {
    int object = 0;
    std::string state, type, name, value;
    // The entries of a value given as an array.
    std::vector<std::string> values, choices;
};

std::vector<QpdfWidget> QpdfWidgets(const std::string& path)
{
    const std::string json = Shell("qpdf --json --json-key=acroform " + Quote(path) + " 2>/dev/null");
    std::vector<QpdfWidget> widgets;
    const std::string mark = "\"annotation\": {";
    for (std::size_t at = json.find(mark); at != std::string::npos;) {
        const std::size_t next = json.find(mark, at + 1);
        const std::string entry = json.substr(at, next == std::string::npos ? std::string::npos : next - at);
        const auto text = [&entry](const std::string& key) {
            std::smatch found;
            return std::regex_search(entry, found, std::regex("\"" + key + "\": \"([^\"]*)\"")) ? found[1].str()
                                                                                            : std::string();
        };
        QpdfWidget widget;
        std::smatch found;
        if (std::regex_search(entry, found, std::regex("\"object\": \"([0-9]+) 0 R\"")))
            widget.object = std::stoi(found[1].str());
        widget.state = text("appearancestate");
        widget.type = text("fieldtype");
        widget.name = text("fullname");
        widget.value = text("value");
        const auto list = [&entry](const std::string& key, std::vector<std::string>& items) {
            std::smatch found;
            if (!std::regex_search(entry, found, std::regex("\"" + key + "\": \\[([^\\]]*)\\]")))
                return;
            const std::string all = found[1].str();
            const std::regex item("\"([^\"]*)\"");
            for (std::sregex_iterator it(all.begin(), all.end(), item), end; it != end; ++it)
                items.push_back((*it)[1].str());
        };
        list("choices", widget.choices);
        list("value", widget.values);
        widgets.push_back(widget);
        at = next;
    }
    return widgets;
}

class QvtRealForms : public PageTest {
protected:
    // The fields a listing function gives, as handles closed at the end of
    // the test.
    std::vector<QVTField> FieldsOf(QVTError error, QVTMemory memory)
    {
        EXPECT_EQ(Failure(error), "");
        std::vector<QVTField> fields;
        if (!memory)
            return fields;
        Owned owned(memory);
        const unsigned char* bytes = nullptr;
        int length = 0;
        QVTMemGetBytes(memory, &bytes);
        QVTMemGetLen(memory, &length);
        const QVTField* handles = reinterpret_cast<const QVTField*>(bytes);
        for (std::size_t i = 0; i < std::size_t(length) / sizeof(QVTField); ++i) {
            fields.push_back(handles[i]);
            m_Fields.emplace_back(handles[i]);
        }
        return fields;
    }
    std::vector<QVTField> PageFieldsOf(QVTPage page)
    {
        QVTMemory memory = nullptr;
        const QVTError error = QVTPageGetAllFields(page, &memory);
        return FieldsOf(error, memory);
    }
    std::vector<QVTField> DocFieldsOf(QVTDocument document)
    {
        QVTMemory memory = nullptr;
        const QVTError error = QVTDocGetAllFields(document, &memory);
        return FieldsOf(error, memory);
    }
    static std::wstring NameOf(QVTField field)
    {
        QVTString name = nullptr;
        EXPECT_EQ(Failure(QVTFieldGetName(field, &name)), "");
        return TakeText(name);
    }
    Image Render(QVTPage page)
    {
        QVTBitmap bitmap = nullptr;
        EXPECT_EQ(Failure(QVTPageRender(page, 200, 100, 1, 2, nullptr, 0, 0, 200, 100, 0, 0, 200, 100, 0, 0, 1,
                                        &bitmap, nullptr, nullptr)),
                  "");
        return bitmap ? TakeImage(bitmap) : Image();
    }

    std::vector<Owned> m_Fields;
};

bool IsDark(const std::string& pixel)
{
    return pixel.size() == 3 && std::uint8_t(pixel[0]) < 80 && std::uint8_t(pixel[1]) < 80 &&
           std::uint8_t(pixel[2]) < 80;
}

// A button without /T is a widget of its group whatever else it carries:
// checking each button in turn leaves exactly that one on, and the group's
// /V names it, for qpdf and in mutool's drawing.
TEST_F(QvtRealForms, LibreOfficeRadioButtonsStayOneGroup)
{
    const std::string source = WriteScratch("radio.pdf", LibreOfficeRadioGroup());
    const char* names[3] = {"a", "b", "c"};
    for (int pick = 0; pick < 3; ++pick) {
        SCOPED_TRACE(pick);
        Owned doc = Open(source, nullptr, 0);
        const QVTPage page = PageOf(doc.get(), 1);
        const std::vector<QVTField> buttons = PageFieldsOf(page);
        ASSERT_EQ(buttons.size(), 3u);
        for (QVTField button : buttons)
            EXPECT_EQ(NameOf(button), L"group");
        ASSERT_EQ(Failure(QVTRadioButtonFieldSetChecked(buttons[pick], 1)), "");
        const std::string saved = SaveCopy(doc.get(), "radio-" + std::to_string(pick) + ".pdf");
        m_Fields.clear();
        m_Pages.clear();
        doc.reset();

        const std::map<int, std::string> states = QpdfWidgetStates(saved);
        ASSERT_EQ(states.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(states.at(11 + i), std::string("/") + names[pick] + " /" + (i == pick ? names[i] : "Off"))
                << i;

        Shell("mutool draw -q -r 72 -c rgb -o " + Quote(Scratch("m.ppm")) + " " + Quote(saved) + " 1 2>/dev/null");
        const Image drawn = ReadPpm(Scratch("m.ppm"));
        ASSERT_EQ(drawn.width, 200);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(IsDark(drawn.At(30 + 60 * i, 50, 3)), i == pick) << i;
    }
}

// A field that cannot be walked or wrapped is left out of every list with a
// warning; the good field beside it is still listed, counted, drawn, filled
// and saved.
TEST_F(QvtRealForms, OneMalformedFieldSpoilsNothingElse)
{
    struct Case {
        const char* name;
        std::string fields, annots;
        std::map<int, std::string> bad;
        std::vector<std::wstring> listed;
    };
    std::map<int, std::string> deep;
    // 300 fields, each the kid of the one before; the last one's widget is
    // object 330.
    for (int i = 0; i < 300; ++i)
        deep[30 + i] = "<< /T (d" + std::to_string(i) + ")" +
                       (i ? " /Parent " + std::to_string(29 + i) + " 0 R" : std::string()) + " /Kids [" +
                       std::to_string(31 + i) + " 0 R]" + (i == 299 ? " /FT /Tx >>" : " >>");
    deep[330] = "<< /Parent 329 0 R " + BadWidget + " >>";
    const std::vector<Case> cases = {
        {"widget without /FT", "30 0 R", "30 0 R", {{30, "<< /T (bad) " + BadWidget + " >>"}}, {L"good"}},
        {"/FT of no known type", "30 0 R", "30 0 R", {{30, "<< /FT /Foo /T (bad) " + BadWidget + " >>"}},
         {L"good"}},
        {"/FT a number", "30 0 R", "30 0 R", {{30, "<< /FT 5 /T (bad) " + BadWidget + " >>"}}, {L"good"}},
        // The field keeps its widget; only the kid field without widget or
        // kids is left out, as qpdf does.
        {"kids mixing a widget and a field without widget", "30 0 R", "31 0 R",
         {{30, "<< /FT /Tx /T (mix) /Kids [31 0 R 32 0 R] >>"}, {31, "<< /Parent 30 0 R " + BadWidget + " >>"},
          {32, "<< /Parent 30 0 R /T (q) >>"}},
         {L"good", L"mix"}},
        {"tree deeper than the bound", "30 0 R", "330 0 R", deep, {L"good"}},
        {"field whose /Kids hold itself", "30 0 R", "30 0 R", {{30, "<< /FT /Tx /T (self) /Kids [30 0 R] >>"}},
         {L"good"}},
        {"terminal field that is one of its kids", "30 0 R", "31 0 R",
         {{30, "<< /FT /Tx /T (loop) /Kids [30 0 R 31 0 R] >>"}, {31, "<< /Parent 30 0 R " + BadWidget + " >>"}},
         {L"good", L"loop"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        Owned doc = OpenBytes(BesideGoodField(c.fields, c.annots, c.bad));
        const QVTPage page = PageOf(doc.get(), 1);
        std::vector<std::wstring> names;
        for (QVTField field : DocFieldsOf(doc.get()))
            names.push_back(NameOf(field));
        EXPECT_EQ(names, c.listed);
        int count = -1, texts = -1;
        EXPECT_EQ(Failure(QVTDocGetNumOfFields(doc.get(), &count)), "");
        EXPECT_EQ(count, int(c.listed.size()));
        EXPECT_EQ(Failure(QVTDocGetNumOfTextBoxFields(doc.get(), &texts)), "");
        EXPECT_EQ(texts, int(c.listed.size()));
        EXPECT_TRUE(IsDark(Render(page).At(40, 50, 3)));

        const std::vector<QVTField> onPage = PageFieldsOf(page);
        ASSERT_EQ(onPage.size(), c.listed.size());
        ASSERT_EQ(Failure(QVTTextBoxFieldSetText(onPage[0], L"Hi")), "");
        const std::string saved = SaveCopy(doc.get(), "filled-" + std::to_string(i) + ".pdf");
        EXPECT_NE(QpdfObject(saved, "10").find("/V (Hi)"), std::string::npos);
        m_Fields.clear();
        m_Pages.clear();
    }
}

// A field whose kids are a widget and a field with its own /T: the kid is a
// field of its own, named as qpdf names it, with its own value; filling it
// leaves the parent's value alone.
TEST_F(QvtRealForms, AKidWithItsOwnNameIsAFieldOfItsOwn)
{
    const std::string source = WriteScratch(
        "mix.pdf",
        BesideGoodField("30 0 R", "31 0 R 32 0 R",
                        {{30, "<< /FT /Tx /T (mix) /V (a) /Kids [31 0 R 32 0 R] >>"},
                         {31, "<< /Parent 30 0 R " + BadWidget + " >>"},
                         {32, "<< /Parent 30 0 R /T (sub) /V (b) /Type /Annot /Subtype /Widget /F 4 /P 3 0 R"
                              " /Rect [120 10 160 30] >>"}}));
    std::vector<std::string> judged;
    for (const QpdfWidget& widget : QpdfWidgets(source))
        judged.push_back(widget.name);
    ASSERT_EQ(judged, (std::vector<std::string>{"good", "mix", "mix.sub"}));

    Owned doc = Open(source, nullptr, 0);
    std::vector<std::wstring> names, values;
    for (QVTField field : PageFieldsOf(PageOf(doc.get(), 1))) {
        names.push_back(NameOf(field));
        QVTString text = nullptr;
        EXPECT_EQ(Failure(QVTTextBoxFieldGetText(field, &text)), "");
        values.push_back(TakeText(text));
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"good", L"mix", L"mix.sub"}));
    EXPECT_EQ(values, (std::vector<std::wstring>{L"", L"a", L"b"}));
    const std::vector<QVTField> all = DocFieldsOf(doc.get());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(NameOf(all[2]), L"mix.sub");
    ASSERT_EQ(Failure(QVTTextBoxFieldSetText(all[2], L"c")), "");
    const std::string saved = SaveCopy(doc.get(), "mix-filled.pdf");
    m_Fields.clear();
    m_Pages.clear();
    doc.reset();
    std::map<std::string, std::string> read;
    for (const QpdfWidget& widget : QpdfWidgets(saved))
        read[widget.name] = widget.value;
    EXPECT_EQ(read["mix"], "u:a");
    EXPECT_EQ(read["mix.sub"], "u:c");
}

// A non-embedded TrueType font with WinAnsiEncoding whose /Widths are 0 for
// the codes its producer did not use: the euro sign (code 128) is drawn with
// the width of the font program, which /Widths then holds, not as "?".
TEST_F(QvtRealForms, CharactersOfZeroWidthAreDrawnWithTheFontsWidth)
{
    std::string widths;
    for (int code = 32; code <= 255; ++code)
        widths += code < 127 ? " 556" : code == 0xFC ? " 556" : code == 0xDF ? " 611" : " 0";
    const std::map<int, std::string> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] /DR << /Font << /Ar 21 0 R >> >> >> >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots [10 0 R] >>"},
        {10, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /F 4 /P 3 0 R /Rect [10 40 190 70]"
             " /DA (/Ar 14 Tf 0 g) >>"},
        {21, "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /Encoding /WinAnsiEncoding /FirstChar 32"
             " /LastChar 255 /Widths [" + widths + " ] /FontDescriptor 22 0 R >>"},
        {22, "<< /Type /FontDescriptor /FontName /Arial /Flags 32 /FontBBox [-665 -325 2000 1040]"
             " /ItalicAngle 0 /Ascent 905 /Descent -212 /CapHeight 716 /StemV 80 >>"},
    };
    Owned doc = OpenBytes(PdfOf(objects, "/Root 1 0 R"));
    const std::vector<QVTField> fields = PageFieldsOf(PageOf(doc.get(), 1));
    ASSERT_EQ(fields.size(), 1u);
    ASSERT_EQ(Failure(QVTTextBoxFieldSetText(fields[0], L"Gr\u00FC\u00DFe \u20AC")), "");
    const std::string saved = SaveCopy(doc.get(), "euro.pdf");
    m_Fields.clear();
    m_Pages.clear();
    doc.reset();
    ASSERT_TRUE(QpdfAccepts(saved));

    // The appearance shows the codes of all six characters.
    const std::string widget = QpdfObject(saved, "10");
    const std::string look = Referenced(widget, "N");
    ASSERT_NE(look, "");
    const std::string content = Shell("qpdf --show-object=" + look + " --filtered-stream-data " + Quote(saved));
    EXPECT_NE(content.find("Gr\xFC\xDF" "e \x80"), std::string::npos) << content;
    EXPECT_EQ(content.find('?'), std::string::npos) << content;
    // /Widths gives code 128 a width now.
    std::smatch found;
    const std::string font = QpdfObject(saved, "21");
    ASSERT_TRUE(std::regex_search(font, found, std::regex("/FirstChar ([0-9]+)[^]*/Widths \\[([^\\]]*)\\]")));
    std::stringstream list(found[2].str());
    std::vector<double> values;
    for (double value; list >> value;)
        values.push_back(value);
    const std::size_t at = std::size_t(128 - std::stoi(found[1].str()));
    ASSERT_LT(at, values.size());
    EXPECT_GT(values[at], 300);
    EXPECT_LT(values[at], 1000);
    const std::string shown = Shell("mutool draw -q -F txt -o - " + Quote(saved) + " 1 2>/dev/null");
    EXPECT_NE(shown.find("\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"), std::string::npos) << shown;
}

// A string value of qpdf's JSON as UTF-8: "u:" text as it stands, "b:" hex
// bytes as UTF-16BE after a byte order mark, else as PDFDocEncoding.
std::string QpdfText(const std::string& value)
{
    if (value.compare(0, 2, "u:") == 0)
        return value.substr(2);
    if (value.compare(0, 2, "b:") != 0)
        return "?" + value;
    std::vector<unsigned> bytes;
    for (std::size_t at = 2; at + 1 < value.size(); at += 2)
        bytes.push_back(std::stoul(value.substr(at, 2), nullptr, 16));
    std::vector<unsigned> points;
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
            unsigned unit = bytes[at] << 8 | bytes[at + 1];
            if (unit >= 0xD800 && unit < 0xDC00 && at + 3 < bytes.size()) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + ((bytes[at + 2] << 8 | bytes[at + 3]) - 0xDC00);
                at += 2;
            }
            points.push_back(unit);
        }
    } else {
        // 0x80 to 0x9E, then 0xA0, where PDFDocEncoding leaves Latin-1.
        const unsigned high[] = {0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044,
                                 0x2039, 0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018,
                                 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160,
                                 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E};
        for (const unsigned byte : bytes)
            points.push_back(byte >= 0x80 && byte <= 0x9E ? high[byte - 0x80] : byte == 0xA0 ? 0x20AC : byte);
    }
    std::string text;
    for (const unsigned c : points) {
        if (c < 0x80) {
            text += char(c);
        } else if (c < 0x800) {
            text += char(0xC0 | c >> 6);
            text += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += char(0xE0 | c >> 12);
            text += char(0x80 | (c >> 6 & 0x3F));
            text += char(0x80 | (c & 0x3F));
        } else {
            text += char(0xF0 | c >> 18);
            text += char(0x80 | (c >> 12 & 0x3F));
            text += char(0x80 | (c >> 6 & 0x3F));
            text += char(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// The /Rect of an object as qpdf shows it; empty when there is none.
std::vector<double> QpdfRect(const std::string& path, int number)
{
    const std::string object = QpdfObject(path, std::to_string(number));
    std::smatch found;
    std::vector<double> rect;
    if (!std::regex_search(object, found, std::regex("/Rect \\[ ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) \\]")))
        return rect;
    for (int i = 1; i <= 4; ++i)
        rect.push_back(std::stod(found[i].str()));
    return rect;
}

// Page 1 of a file at 72 dpi as mutool ('m') or pdftoppm ('p') draws it.
Metric::RgbImage PeerPage(const std::string& path, char peer, const std::string& scratch)
{
    Metric::RgbImage image;
    if (peer == 'm')
        Shell("mutool draw -q -r 72 -c rgb -o " + Quote(scratch + ".ppm") + " " + Quote(path) + " 1 2>/dev/null");
    else
        Shell("pdftoppm -r 72 -f 1 -l 1 -singlefile " + Quote(path) + " " + Quote(scratch) + " 2>/dev/null");
    EXPECT_TRUE(Metric::ReadPnm(scratch + ".ppm", image)) << path;
    return image;
}

// The pixels under a rectangle (in points, on a page as high as the image)
// where two drawings differ by more than 40 in some channel.
int ChangedPixels(const Metric::RgbImage& a, const Metric::RgbImage& b, const std::vector<double>& rect)
{
    if (a.width != b.width || a.height != b.height || rect.size() != 4)
        return -1;
    int count = 0;
    for (int y = std::max(0, a.height - int(rect[3])); y < std::min(a.height, a.height - int(rect[1])); ++y)
        for (int x = std::max(0, int(rect[0])); x < std::min(a.width, int(rect[2])); ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c])) > 40) {
                    ++count;
                    break;
                }
    return count;
}

// Every field of the form files of the corpus filled as a user would: text
// with non-ASCII characters and the euro sign, check boxes on, the second
// button of each radio group, the second option of each combo box and list
// box. Each save passes qpdf's check; qpdf reads every value as set (text
// decoded from whatever encoding it was stored in), and each widget whose
// value or state changed draws differently than before in both peers.
TEST_F(QvtRealForms, CorpusFormsFilledAsAUserWould)
{
    const std::wstring typed = L"Gr\u00FC\u00DFe \u20AC";
    const std::string typedUtf8 = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC";
    for (const char* name : {"qpdf-field-types.pdf", "pdfium-combobox-form.pdf"}) {
        SCOPED_TRACE(name);
        const std::string original = TestData(name);
        Owned doc = Open(original, nullptr, 0);
        std::map<std::wstring, int> seen;
        std::set<std::string> texts, combos, lists;
        for (QVTField field : DocFieldsOf(doc.get())) {
            int type = -1;
            ASSERT_EQ(Failure(QVTFieldGetType(field, &type)), "");
            const std::wstring fieldName = NameOf(field);
            const std::string narrow(fieldName.begin(), fieldName.end());
            const int nth = seen[fieldName]++;
            if (type == QVT_FIELD_TEXT_BOX) {
                EXPECT_EQ(Failure(QVTTextBoxFieldSetText(field, typed.c_str())), "");
                texts.insert(narrow);
            } else if (type == QVT_FIELD_CHECK_BOX) {
                EXPECT_EQ(Failure(QVTCheckBoxFieldSetChecked(field, 1)), "");
            } else if (type == QVT_FIELD_RADIO_BUTTON && nth == 1) {
                EXPECT_EQ(Failure(QVTRadioButtonFieldSetChecked(field, 1)), "");
            } else if (type == QVT_FIELD_COMBO_BOX) {
                int options = 0;
                EXPECT_EQ(Failure(QVTComboBoxFieldGetNumOfOptions(field, &options)), "");
                // A read-only box refuses the change.
                if (options >= 2 && Failure(QVTComboBoxFieldSetSelection(field, 1, nullptr)).empty())
                    combos.insert(narrow);
            } else if (type == QVT_FIELD_LIST_BOX) {
                int options = 0;
                EXPECT_EQ(Failure(QVTListBoxFieldGetNumOfOptions(field, &options)), "");
                const int second = 1;
                if (options >= 2 && Failure(QVTListBoxFieldSetSelection(field, &second, 1)).empty())
                    lists.insert(narrow);
            }
        }
        const std::string saved = SaveCopy(doc.get(), std::string("filled-") + name);
        m_Fields.clear();
        m_Pages.clear();
        doc.reset();
        EXPECT_EQ(Shell("qpdf --check " + Quote(saved) + " >/dev/null 2>&1; echo $?"), "0\n");

        std::map<int, QpdfWidget> before;
        for (const QpdfWidget& widget : QpdfWidgets(original))
            before[widget.object] = widget;
        const Metric::RgbImage drawn[2][2] = {
            {PeerPage(original, 'm', Scratch("m0")), PeerPage(original, 'p', Scratch("p0"))},
            {PeerPage(saved, 'm', Scratch("m1")), PeerPage(saved, 'p', Scratch("p1"))}};
        std::map<std::string, int> buttons;
        for (const QpdfWidget& widget : QpdfWidgets(saved)) {
            SCOPED_TRACE(widget.name);
            if (widget.type == "/Btn") {
                // Every check box on; in a radio group the second button.
                const int nth = buttons[widget.name]++;
                if (widget.state != "/Off") {
                    EXPECT_EQ(widget.value, widget.state);
                }
                if (nth == 1 || widget.value == "/Off") {
                    EXPECT_NE(widget.state, "/Off");
                }
            } else if (texts.count(widget.name)) {
                EXPECT_EQ(QpdfText(widget.value), typedUtf8) << widget.value;
            } else if (combos.count(widget.name)) {
                // qpdf lists no choices for options given as pairs.
                if (widget.choices.empty())
                    EXPECT_NE(widget.value, "");
                else
                    EXPECT_EQ(QpdfText(widget.value), widget.choices.at(1));
            } else if (lists.count(widget.name)) {
                // One option chosen, as an array of one.
                ASSERT_EQ(widget.values.size(), 1u) << widget.value;
                EXPECT_EQ(QpdfText(widget.values[0]), widget.choices.at(1));
            }
            // The widget shows its new value or state in both peers.
            const QpdfWidget& old = before[widget.object];
            if (widget.type == "/Btn" ? old.state == widget.state
                                      : old.value == widget.value && old.values == widget.values)
                continue;
            const std::vector<double> rect = QpdfRect(saved, widget.object);
            EXPECT_GT(ChangedPixels(drawn[0][0], drawn[1][0], rect), 8) << "mutool";
            EXPECT_GT(ChangedPixels(drawn[0][1], drawn[1][1], rect), 8) << "pdftoppm";
        }
        EXPECT_FALSE(buttons.empty() && combos.empty());
        if (std::string(name) == "qpdf-field-types.pdf") {
            EXPECT_EQ(texts.size(), 2u);
            EXPECT_EQ(lists.size(), 1u);
        }
    }
}

// Fields whose DA names a font that /DR lacks (/F1 without any /DR, the
// empty name beside a /DR of other fonts), as the peers fill them: the
// value is set and drawn in Helvetica, which the look's own resources hold;
// both peers draw the new value and qpdf reads it. A combo box beside the
// text field fills alike, and so does the first text box of each file that
// showed it (from ../shared/external).
TEST_F(QvtRealForms, AFieldWhoseFontIsMissingIsFilledInHelvetica)
{
    const auto fixture = [](const std::string& da, const std::string& dr) {
        return PdfOf({{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 12 0 R] " + dr + " >> >>"},
                      {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                      {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots [10 0 R 12 0 R] >>"},
                      {10, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /F 4 /P 3 0 R "
                           "/Rect [20 10 180 40] /DA (" + da + ") >>"},
                      {11, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"},
                      {12, "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (pick) /F 4 /P 3 0 R "
                           "/Rect [20 55 180 85] /Opt [(one) (two)] /DA (" + da + ") >>"}},
                     "/Root 1 0 R");
    };
    std::vector<std::pair<std::string, std::string>> files = {
        {"no /DR", WriteScratch("no-dr.pdf", fixture("/F1 12 Tf 0 g", ""))},
        {"empty name", WriteScratch("empty-name.pdf", fixture("/ 12 Tf 0 g", "/DR << /Font << /Cour 11 0 R >> >>"))}};
    const std::string folder = Talvorennick::PDL::COS::Testing::ExternalDirectory();
    for (const char* name : {"pdfjs-bug1669099.pdf", "pdfjs-issue19389.pdf"})
        if (!folder.empty() && std::ifstream(folder + "/" + name))
            files.push_back({name, folder + "/" + name});
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& file = files[i];
        SCOPED_TRACE(file.first);
        // The value each filled field should have, by name.
        std::map<std::string, std::string> filled;
        std::string saved;
        {
            Owned doc = Open(file.second, nullptr, 0);
            bool text = false;
            for (QVTField field : DocFieldsOf(doc.get())) {
                int type = -1;
                ASSERT_EQ(Failure(QVTFieldGetType(field, &type)), "");
                const std::wstring wide = NameOf(field);
                const std::string name(wide.begin(), wide.end());
                if (type == QVT_FIELD_TEXT_BOX && !text) {
                    ASSERT_EQ(Failure(QVTTextBoxFieldSetText(field, L"Hello 42")), "");
                    filled[name] = "Hello 42";
                    text = true;
                } else if (type == QVT_FIELD_COMBO_BOX && i < 2) {
                    ASSERT_EQ(Failure(QVTComboBoxFieldSetSelection(field, 1, nullptr)), "");
                    filled[name] = "two";
                }
            }
            ASSERT_EQ(filled.size(), i < 2 ? 2u : 1u);
            saved = SaveCopy(doc.get(), "filled-" + std::to_string(i) + ".pdf");
            m_Fields.clear();
            m_Pages.clear();
        }
        EXPECT_EQ(Shell("qpdf --check " + Quote(saved) + " >/dev/null 2>&1; echo $?"), "0\n");
        std::size_t checked = 0;
        for (const QpdfWidget& widget : QpdfWidgets(saved)) {
            if (!filled.count(widget.name))
                continue;
            SCOPED_TRACE(widget.name);
            ++checked;
            EXPECT_EQ(QpdfText(widget.value), filled[widget.name]);
            const std::vector<double> rect = QpdfRect(saved, widget.object);
            for (const char peer : {'m', 'p'}) {
                const std::string scratch = Scratch(std::string(1, peer));
                EXPECT_GT(ChangedPixels(PeerPage(file.second, peer, scratch), PeerPage(saved, peer, scratch), rect), 8)
                    << peer;
            }
        }
        EXPECT_EQ(checked, filled.size());
    }
}

// A text box whose DA font is a symbolic TrueType without /Encoding or
// /ToUnicode, its embedded subset naming no glyph and mapping no Unicode
// (pdfjs-issue15053.pdf's &CenturyOldst): the codes of the value's letters
// would show other glyphs, so the value is shown in Helvetica, and the text
// both peers read of the saved fill holds it. The field's /DA stays as read.
TEST_F(QvtRealForms, AFieldWhoseFontShowsUnknownGlyphsIsFilledInHelvetica)
{
    const std::string folder = Talvorennick::PDL::COS::Testing::ExternalDirectory();
    const std::string path = folder + "/pdfjs-issue15053.pdf";
    if (folder.empty() || !std::ifstream(path))
        GTEST_SKIP() << path << " is not there";
    std::string saved;
    {
        Owned doc = Open(path, nullptr, 0);
        bool text = false;
        for (QVTField field : DocFieldsOf(doc.get())) {
            int type = -1;
            ASSERT_EQ(Failure(QVTFieldGetType(field, &type)), "");
            if (type == QVT_FIELD_TEXT_BOX && !text) {
                ASSERT_EQ(Failure(QVTTextBoxFieldSetText(field, L"Qvtfill7 Abc")), "");
                text = true;
            }
        }
        ASSERT_TRUE(text);
        saved = SaveCopy(doc.get(), "filled.pdf");
        m_Fields.clear();
        m_Pages.clear();
    }
    EXPECT_EQ(Shell("qpdf --check " + Quote(saved) + " >/dev/null 2>&1; echo $?"), "0\n");
    EXPECT_NE(Shell("qpdf --qdf --object-streams=disable " + Quote(saved) + " - 2>/dev/null")
                  .find("/DA (/&CenturyOldst 18 Tf 0 g)"),
              std::string::npos);
    const std::string poppler = Shell("pdftotext -q " + Quote(saved) + " - 2>/dev/null");
    const std::string mupdf = Shell("mutool draw -q -F txt -o - " + Quote(saved) + " 2>/dev/null");
    for (const std::string* text : {&poppler, &mupdf})
        EXPECT_NE(text->find("Qvtfill7 Abc"), std::string::npos) << *text;
}

// A LibreOffice form whose text fields use LiberationSans in WinAnsiEncoding,
// not embedded: the characters that encoding lacks (Cyrillic, Greek, Latin
// Extended, and CJK from an installed face) are shown in an embedded subset
// of a face that has them, in the
// text fields, a combo box and a list box alike. pdftotext reads the words
// back, and pdftoppm and mutool draw other pixels than for question marks
// in their place. A character no face has fails with 3011, changing nothing.
TEST_F(QvtRealForms, CharactersTheFieldsFontCannotEncodeAreShownInAFontThatCan)
{
    // CJK where fontconfig knows an installed TrueType face with the glyphs.
    const bool cjk =
        std::regex_search(Shell("fc-list ':charset=6f22 5b57' file 2>/dev/null"), std::regex("\\.ttf: "));
    std::vector<std::wstring> typed = {L"Zo\u00EB \u0416\u0443\u043A \u03A9\u03BC\u03AD\u03B3\u03B1",
                                       L"\u0141\u00F3d\u017A \u011E\u0127", L"\u0416\u0443\u043A",
                                       L"\u03A9\u03BC\u03AD\u03B3\u03B1"};
    std::vector<std::string> typedUtf8 = {
        "Zo\xC3\xAB \xD0\x96\xD1\x83\xD0\xBA \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1",
        "\xC5\x81\xC3\xB3" "d\xC5\xBA \xC4\x9E\xC4\xA7", "\xD0\x96\xD1\x83\xD0\xBA",
        "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1"};
    // What the look showed before: a question mark for each of them.
    std::vector<std::wstring> marked = {L"Zo\u00EB ??? ?????", L"?\u00F3d? ??", L"???", L"?????"};
    if (cjk) {
        typed[1] += L" \u6F22\u5B57";
        typedUtf8[1] += " \xE6\xBC\xA2\xE5\xAD\x97";
        marked[1] += L" ??";
    }
    std::map<std::string, int> widgets;
    const auto fill = [&](const std::vector<std::wstring>& values, const std::string& name) {
        Owned doc = Open(TestData("qpdf-field-types.pdf"), nullptr, 0);
        for (QVTField field : DocFieldsOf(doc.get())) {
            const std::wstring fieldName = NameOf(field);
            if (fieldName == L"text" || fieldName == L"text2") {
                EXPECT_EQ(Failure(QVTTextBoxFieldSetText(field, values[fieldName == L"text" ? 0 : 1].c_str())), "");
                if (name != "typed" || fieldName != L"text")
                    continue;
                // No face has U+0378: nothing changes.
                const QVTError error = QVTTextBoxFieldSetText(field, L"x\u0378");
                EXPECT_EQ(Code(error), QVT_ERR_PDL_CANNOT_MAP_CHARACTER);
                EXPECT_EQ(Data(error, 0, 0), L"\u0378");
                QVTCloseHandle(error);
                QVTString text = nullptr;
                EXPECT_EQ(Failure(QVTTextBoxFieldGetText(field, &text)), "");
                EXPECT_EQ(TakeText(text), values[0]);
            } else if (fieldName == L"combodrop1" || fieldName == L"list1") {
                const wchar_t* exports[] = {L"a", L"b"};
                const wchar_t* shown[] = {values[2].c_str(), values[3].c_str()};
                const wchar_t* unknown[] = {L"a", L"\u0378"};
                if (fieldName == L"combodrop1") {
                    EXPECT_EQ(Failure(QVTComboBoxFieldSetOptions(field, exports, shown, 2)), "");
                    EXPECT_EQ(Failure(QVTComboBoxFieldSetSelection(field, 1, nullptr)), "");
                    const QVTError error = QVTComboBoxFieldSetOptions(field, exports, unknown, 2);
                    EXPECT_EQ(Code(error), QVT_ERR_PDL_CANNOT_MAP_CHARACTER);
                    QVTCloseHandle(error);
                } else {
                    EXPECT_EQ(Failure(QVTListBoxFieldSetOptions(field, exports, shown, 2)), "");
                }
            }
        }
        const std::string saved = SaveCopy(doc.get(), name + ".pdf");
        m_Fields.clear();
        m_Pages.clear();
        doc.reset();
        for (const QpdfWidget& widget : QpdfWidgets(saved))
            widgets[widget.name] = widget.object;
        // Drawn as we made them: without /NeedAppearances.
        return QdfVariant(saved, name + "-drawn.pdf", {{"/NeedAppearances true", "/NeedAppearances false"}});
    };
    const std::string shown = fill(typed, "typed");
    const std::string questions = fill(marked, "marked");

    EXPECT_TRUE(QpdfAccepts(shown)) << Shell("qpdf --check " + Quote(shown) + " 2>&1");

    const std::string text = Shell("pdftotext " + Quote(shown) + " - 2>&1");
    for (const std::string& value : typedUtf8)
        EXPECT_NE(text.find(value), std::string::npos) << value << "\n" << text;
    // Embedded subsets of a composite font with a ToUnicode map.
    const std::string fonts = Shell("pdffonts " + Quote(shown) + " 2>&1");
    const std::string subset = " +CID TrueType +Identity-H +yes +yes +yes";
    EXPECT_TRUE(std::regex_search(fonts, std::regex("\\+Liberation\\S*" + subset))) << fonts;
    // Each text field's own, the combo box's and the list box's; one more
    // for the CJK face.
    const std::regex line("\\+\\S+" + subset);
    const std::ptrdiff_t subsets =
        std::distance(std::sregex_iterator(fonts.begin(), fonts.end(), line), std::sregex_iterator());
    EXPECT_EQ(subsets, cjk ? 5 : 4) << fonts;
    const std::string look = Referenced(QpdfObject(shown, std::to_string(widgets.at("text"))), "N");
    const std::string content = Shell("qpdf --show-object=" + look + " --filtered-stream-data " + Quote(shown));
    EXPECT_EQ(content.find('?'), std::string::npos) << content;

    for (const char peer : {'m', 'p'}) {
        SCOPED_TRACE(peer);
        const Metric::RgbImage a = PeerPage(shown, peer, Scratch(std::string("a") + peer));
        const Metric::RgbImage b = PeerPage(questions, peer, Scratch(std::string("b") + peer));
        for (const char* field : {"text", "text2", "combodrop1", "list1"})
            EXPECT_GT(ChangedPixels(a, b, QpdfRect(shown, widgets.at(field))), 8) << field;
    }
}

} // namespace

namespace {

// A field deleted from a file whose objects sit in object streams is gone
// from the new file a save makes, which qpdf reads without a warning.
TEST_F(QvtRealForms, DeletedFieldsLeaveNoTraceInANewFile)
{
    Owned made = OpenBytes(
        BesideGoodField("30 0 R", "30 0 R", {{30, "<< /FT /Tx /T (secret) /V (hidden) " + BadWidget + " >>"}}));
    const std::string base = SaveCopy(made.get(), "base.pdf");
    made.reset();
    const std::string packed = Scratch("packed.pdf");
    Shell("qpdf --object-streams=generate " + Quote(base) + " " + Quote(packed));
    Owned doc = Open(packed, nullptr, 0);
    std::vector<QVTField> fields = PageFieldsOf(PageOf(doc.get(), 1));
    ASSERT_EQ(fields.size(), 2u);
    ASSERT_EQ(NameOf(fields[1]), L"secret");
    ASSERT_EQ(Failure(QVTDeleteFields(&fields[1], 1)), "");
    const std::string saved = SaveCopy(doc.get(), "deleted.pdf");
    EXPECT_EQ(Shell("qpdf --check " + Quote(saved) + " >/dev/null 2>&1; echo $?"), "0\n");
    const std::string plain = Scratch("plain.pdf");
    Shell("qpdf --qdf --object-streams=disable " + Quote(saved) + " " + Quote(plain));
    const std::string text = ReadFile(plain);
    ASSERT_NE(text.find("(good)"), std::string::npos);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_EQ(text.find("hidden"), std::string::npos);
    EXPECT_EQ(QpdfWidgetStates(saved).size(), 1u);
    m_Fields.clear();
    m_Pages.clear();
    doc.reset();

    // Saved in place, as an update: the field's entry is one qpdf takes.
    const std::string updated = Scratch("updated.pdf");
    Shell("cp " + Quote(packed) + " " + Quote(updated));
    Owned again = Open(updated, nullptr, 0);
    fields = PageFieldsOf(PageOf(again.get(), 1));
    ASSERT_EQ(fields.size(), 2u);
    ASSERT_EQ(Failure(QVTDeleteFields(&fields[1], 1)), "");
    ASSERT_EQ(Failure(QVTDocSave(again.get(), nullptr, nullptr)), "");
    m_Fields.clear();
    m_Pages.clear();
    again.reset();
    EXPECT_GT(ReadFile(updated).size(), ReadFile(packed).size());
    EXPECT_EQ(Shell("qpdf --check " + Quote(updated) + " >/dev/null 2>&1; echo $?"), "0\n");
    EXPECT_EQ(QpdfWidgetStates(updated).size(), 1u);
    Owned reread = Open(updated);
    EXPECT_EQ(PageFieldsOf(PageOf(reread.get(), 1)).size(), 1u);
}

} // namespace
