#pragma once
// Shared helpers of the content editor tests: a page with the text test
// fonts, an image XObject Im1 and a form XObject Fm1 in its resources, in
// token or block mode, and an editor over its content.
#include <string>
#include <vector>

#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/content/ImageToken.h"
#include "pdl/dal/content/TextBlock.h"
#include "pdl/dal/content/TextTestSupport.h"
#include "pdl/dal/content/VectorToken.h"
#include "pdl/dal/fonts/Font.h"
#include "pdl/dal/images/Image.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {

class ContentEditorTest : public TextTest {
protected:
    void OpenEditor(const std::string& text, bool blocks = false)
    {
        std::string resources = Resources();
        resources.replace(resources.rfind(">>"), 2, "/XObject << /Im1 30 0 R /Fm1 31 0 R >> >>");
        OpenText(text, resources);
        if (!blocks)
            return;
        m_Content.reset();
        m_Doc.reset();
        DocumentOptions options;
        options.TextAsBlocks = true;
        options.UndoSteps = 5;
        m_Doc.reset(new Document(FileStream(FilePath("in.pdf")), COS::SecurityHandler::Ptr(), options, nullptr));
        m_Content = TheCore().GetContent(TheCore().PageList().at(0));
        TheCore().TakeSnapshot();
    }
    void OpenText(const std::string& text, const std::string& resources)
    {
        Open(text, resources, [](PdfText& pdf) {
            TextFonts(pdf);
            pdf.Stream(30, "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                           "/BitsPerComponent 8",
                       "\x80")
                .Stream(31, "/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /Font << /F1 20 0 R >> >>",
                        "BT /F1 10 Tf 10 10 Td (Form text) Tj ET");
        });
    }
    using TextTest::OpenText;

    ContentEditor::Ptr Editor() { return ContentEditor::Ptr(new ContentEditor(CorePtr(), m_Content)); }
    Font::ConstPtr Helvetica() { return Font::ConstPtr(new Font(CorePtr(), StandardFont::Helvetica)); }

    template <class T>
    static std::vector<int> Kinds(const std::vector<T>& tokens)
    {
        std::vector<int> kinds;
        for (const auto& token : tokens)
            kinds.push_back(static_cast<int>(token->GetType()));
        return kinds;
    }
};

} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
