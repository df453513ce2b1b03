// The typed writer given the text its list was loaded from: what it writes
// for content edited in any way, against a plain writer that splices each
// unchanged operator on its own.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "pdl/adp/content/TypedContentSupport.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/content/Encoder.h"
#include "pdl/cos/content/Writer.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Content::Operator;
using ADP::Content::OperatorType;

namespace {

class TypedWriter : public AdpTest {};

// One operator at a time: an unchanged one as its source bytes, one space
// before them unless they follow the bytes written last in the source too
// or begin with white space; any other anew, one space after spliced bytes.
class OneByOneWriter : public ADP::Content::Consumer {
public:
    OneByOneWriter(COS::Content::Consumer& target, COS::Content::Writer& output, const std::string& source)
        : m_Target(target), m_Output(output), m_Source(source)
    {
    }

    bool Consume(const Operator& op) override
    {
        if (op.Type == OperatorType::Null)
            return true;
        if (op.HasSource() && op.GetSourceEnd() <= m_Source.size()) {
            const char* bytes = m_Source.data() + op.GetSourceBegin();
            if (m_SplicedEnd != op.GetSourceBegin() && !COS::IsWhiteSpace(bytes[0]))
                Separate();
            m_Output.PutBytes(bytes, op.GetSourceEnd() - op.GetSourceBegin());
            m_SplicedEnd = op.GetSourceEnd();
            return true;
        }
        Separate();
        COS::Content::Operator out;
        if (op.Type == OperatorType::BI_ID_EI) {
            const auto& image = static_cast<const ADP::Content::Operator_BI_ID_EI&>(op);
            if (image.HasUnchangedSpelling()) {
                image.SaveSpelling(out);
                return m_Output.Consume(out);
            }
        } else if (op.Type == OperatorType::Undocumented) {
            op.SaveSerialize(out);
            return m_Output.Consume(out);
        }
        op.SaveSerialize(out);
        return m_Target.Consume(out);
    }

private:
    void Separate()
    {
        if (m_SplicedEnd >= 0)
            m_Output.PutBytes(" ", 1);
        m_SplicedEnd = -1;
    }

    COS::Content::Consumer& m_Target;
    COS::Content::Writer& m_Output;
    const std::string& m_Source;
    std::int64_t m_SplicedEnd = -1;
};

std::string OneByOne(ADP::Content::Operators& list, const std::string& source)
{
    std::string bytes;
    COS::Content::Writer output(boost::make_shared<IO::StringBuffer>(bytes), 7);
    COS::Content::Encoder encoder(7, Lossless(), output);
    OneByOneWriter writer(encoder, output, source);
    list.Enumerate(writer);
    return bytes;
}

std::string Saved(ADP::Content::Operators& list, const std::string& source)
{
    std::string bytes;
    ADP::Content::Save(list, 7, Lossless(), boost::make_shared<IO::StringBuffer>(bytes), &source);
    return bytes;
}

// Text as producers write it: a word or a glyph per Tj, lines one after
// another with nothing but a space between operators.
std::string ManualPage()
{
    std::string content = "BT /F1 10 Tf 12 TL 72 760 Td\n";
    for (int line = 0; line < 6; ++line) {
        for (int word = 0; word < 4; ++word) {
            const std::string text = "w" + std::to_string(word);
            if (line % 2 == 0) {
                content += "(" + text + " ) Tj ";
            } else {
                for (char c : text)
                    content += std::string("(") + c + ")Tj";
                content += "( )Tj ";
            }
        }
        content += "T*\n";
    }
    return content + "ET\n";
}

} // namespace

TEST_F(TypedWriter, EditedContentIsWrittenAsEachOperatorSplicedOnItsOwnWouldBe)
{
    const std::string contents[] = {
        // Comments between and inside operators, odd spellings, an operator
        // the reader mends ("4-") and one after broken syntax.
        "%head\nq  1 0 0 %in\n 1 .5 -0 cm\n0.50   g\nBT /F1 12 Tf 10 20 Td(A)Tj ET 4- w 2 > J\nQ",
        // No white space between operators at all.
        "q(A)Tj(B)Tj[(C)-10(D)]TJ/F1 9 Tf 0 0 m 10 10 l S Q",
        // Inline images (kept by their spelling), unknown operators inside
        // and outside a compatibility section, and shorthands split in two.
        "q 10 0 0 10 0 0 cm BI /W 2 /H 1 /CS /G /BPC 8 ID \x01\x02\nEI Q\n"
        "BI /W 1 /H 1 /BPC 1 /F /AHx ID 80>\nEI 1 2 foo BX /X bar EX\n"
        "BT 1 2 TD (x)' 1 2 (y)\" ET  % tail\n",
        ManualPage(),
    };
    std::mt19937 random(88);
    for (const std::string& source : contents) {
        SCOPED_TRACE(source);
        for (int trial = 0; trial < 150; ++trial) {
            ADP::Content::Operators list;
            LoadText(source, list);
            ASSERT_FALSE(list.empty());
            // The first trial saves the content unchanged.
            for (auto it = list.begin(); trial > 0 && it != list.end();) {
                switch (random() % 12) {
                case 0: // erased, its place kept
                    delete *it;
                    *it = new ADP::Content::Operator_Null();
                    break;
                case 1: // taken out of the list
                    delete *it;
                    it = list.erase(it);
                    continue;
                case 2: // changed
                    (*it)->DropSource();
                    break;
                case 3: // a new operator before it
                    list.insert(it, Make("0.25 0 0 1 -12.5 7 cm").at(0).release());
                    break;
                case 4: // a copy of another operator, its source range kept
                    list.insert(it, (*std::next(list.begin(), random() % list.size()))->Clone());
                    break;
                default:
                    break;
                }
                ++it;
            }
            ASSERT_EQ(OneByOne(list, source), Saved(list, source)) << "trial " << trial;
        }
    }
}
