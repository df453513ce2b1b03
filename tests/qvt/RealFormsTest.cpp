// Forms as real producers write them, filled through the C interface and
// judged by qpdf, mutool and pdftoppm: radio groups whose buttons carry field
// entries, malformed fields beside good ones.
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "BitmapTestSupport.h"
#include "PageTestSupport.h"

using namespace QvtTest;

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

class QvtRealForms : public PageTest {
protected:
    // The page's fields of a kind, as handles closed at the end of the test.
    std::vector<QVTField> PageFieldsOf(QVTPage page)
    {
        QVTMemory memory = nullptr;
        EXPECT_EQ(Failure(QVTPageGetAllFields(page, &memory)), "");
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
        for (QVTField button : buttons) {
            int type = 0;
            EXPECT_EQ(Failure(QVTFieldGetType(button, &type)), "");
            QVTString name = nullptr;
            EXPECT_EQ(Failure(QVTFieldGetName(button, &name)), "");
            EXPECT_EQ(TakeText(name), L"group");
        }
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

} // namespace
