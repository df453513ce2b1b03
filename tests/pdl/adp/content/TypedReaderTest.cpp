// Loading content into operator lists: the matrix stamped on painting
// operators, BX/EX and unknown keywords, the list's ownership and copies,
// and the recovery from malformed operators outside strict mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "pdl/adp/content/Reader.h"
#include "pdl/adp/content/TypedContentSupport.h"
#include "pdl/adp/content/Writer.h"
#include "pdl/cos/content/Decoder.h"
#include "pdl/cos/content/Reader.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using namespace Talvorennick::PDL::ADP::Content;

namespace {

class TypedReader : public AdpTest {
protected:
    // The matrix of every painting operator, as "a b c d e f".
    static std::vector<std::string> Stamps(const Operators& list)
    {
        std::vector<std::string> stamps;
        for (const Operator* op : list) {
            if (const DrawingOperator* drawing = dynamic_cast<const DrawingOperator*>(op)) {
                DecomposedMatrixC2US m = drawing->CTM;
                m.Compose();
                char text[128];
                std::snprintf(text, sizeof(text), "%g %g %g %g %g %g", m.a, m.b, m.c, m.d, m.e, m.f);
                stamps.push_back(text);
            }
        }
        return stamps;
    }
};

// Answers false from the `stopAt`-th operator on; keeps the codes it saw.
class Counting : public Consumer {
public:
    explicit Counting(std::size_t stopAt) : m_StopAt(stopAt) {}
    bool Consume(const Operator& op) override
    {
        types.push_back(op.Type);
        return types.size() < m_StopAt;
    }
    std::vector<OperatorType> types;

private:
    std::size_t m_StopAt;
};

// Passes the operators offered to the reader and counts those it took.
class CountedShortcut : public COS::Content::Reader::Shortcut {
public:
    explicit CountedShortcut(Reader& reader) : m_Reader(reader) {}
    bool Take(const char* keyword, std::size_t length, const double* numbers, std::size_t count, std::int64_t begin,
              std::int64_t end, bool& goOn) override
    {
        const bool taken = m_Reader.Take(keyword, length, numbers, count, begin, end, goOn);
        this->taken += taken;
        return taken;
    }
    std::size_t taken = 0;

private:
    Reader& m_Reader;
};

// The number members of the path, matrix and colour classes.
std::vector<double> MemberNumbers(const Operator& op)
{
    switch (op.Type) {
    case OperatorType::m:
        return {static_cast<const Operator_m&>(op).X, static_cast<const Operator_m&>(op).Y};
    case OperatorType::l:
        return {static_cast<const Operator_l&>(op).X, static_cast<const Operator_l&>(op).Y};
    case OperatorType::c: {
        const Operator_c& c = static_cast<const Operator_c&>(op);
        return {c.X1, c.Y1, c.X2, c.Y2, c.X3, c.Y3};
    }
    case OperatorType::re: {
        const Operator_re& re = static_cast<const Operator_re&>(op);
        return {re.X, re.Y, re.Width, re.Height};
    }
    case OperatorType::cm: {
        const MatrixC2C& m = static_cast<const Operator_cm&>(op).Matrix;
        return {m.a, m.b, m.c, m.d, m.e, m.f};
    }
    case OperatorType::rg: {
        const Operator_rg& rg = static_cast<const Operator_rg&>(op);
        return {rg.Red, rg.Green, rg.Blue};
    }
    case OperatorType::Td:
        return {static_cast<const Operator_Td&>(op).OffsetX, static_cast<const Operator_Td&>(op).OffsetY};
    default:
        return {};
    }
}

// The operators a content is read as, one line each (code, source range,
// the operator written back, its numbers bit for bit), then the error that
// ended the read and the warnings; read as a page's content is (the chain
// of Load), with operators of numbers offered to the reader's shortcut or
// not. `taken` counts the operators the shortcut took.
std::vector<std::string> ReadAs(const std::string& text, bool shortcut, bool strict, bool whole,
                                WarningLog& warnings, std::size_t& taken)
{
    warnings.codes.clear();
    Operators list;
    std::vector<std::string> lines;
    try {
        COS::Content::Reader tokenizer(COS::Testing::Bytes(text), 7, strict);
        Reader reader(7, strict, list, whole);
        CountedShortcut counted(reader);
        if (shortcut)
            tokenizer.SetShortcut(&counted);
        COS::Content::Decoder decoder(7, strict, reader);
        Reader::Tap tap(reader, decoder);
        try {
            tokenizer.Enumerate(tap);
        } catch (...) {
            reader.Finish();
            taken = counted.taken;
            throw;
        }
        reader.Finish();
        taken = counted.taken;
    } catch (const CEL::Errors& errors) {
        lines.push_back("error " + errors.back().GetCode());
    }
    for (const Operator* op : list) {
        COS::Content::Operator written;
        op->SaveSerialize(written);
        std::string line = std::to_string(static_cast<int>(op->Type)) + " " + std::to_string(op->GetSourceBegin()) +
                           "-" + std::to_string(op->GetSourceEnd()) + " " + COS::Testing::Write({written});
        // Reals are written with ten decimals and zeros without a sign: the
        // values themselves too.
        for (const double value : MemberNumbers(*op)) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            line += " " + std::to_string(bits);
        }
        lines.push_back(line);
    }
    for (const std::string& code : warnings.codes)
        lines.push_back("warning " + code);
    return lines;
}

TEST_F(TypedReader, OperatorsOfNumbersAreReadWithoutObjectsAsWithThem)
{
    const std::string contents[] = {
        "0 0 m 10.5 -3 l 1 2 3 4 5 6 c 1 2 3 4 v 1 2 3 4 y h f* 0 0 10 10 re W* n S s f B B* b b*",
        "-0 -0.0 m +.5 5. l .25 -.75 l 123456789012345 0.00000000000001 l",
        "1234567890123456 0 l 12345.6789012345678 1 l 1 2 l",
        "4- 1 l 1..2 3 l - 1 l . 1 l 1 2 l",
        "1 2 3 l 1 l 1 2 h 1 2 3 4 5 6 7 c 0 0 m",
        "1 2 F 2 0 0 2 5 5 cm q 0.5 g 0.25 G 1 0 0 RG 1 0 0 rg 0 0 0 1 k 1 0 0 0 K 2 w 4 M 1 i Q",
        "1 %c\n2 l 1 2 l% end",
        "true 1 l null 2 l 1 2 l",
        "10 20 Td 1 0 0 1 5 5 Tm T* 0 0 m 3 Tc 4 Tw 5 TL 6 Ts BT 1 2 Td ET",
        "1 2 d0 1 2 3 4 5 6 d1 1 2 l\n",
        "/A gs 1 2 l [1 2] 0 d 1 2 l (x) 1 2 l <00> 3 4 l",
        "BX 1 2 zz EX 1 2 l 1 2 BX EX EMC",
        "1 2 l\x80 1 2 l 1 2 l",
        std::string("1\0 2 l\t3\f4\rl", 12),
        "q 1 0 0 1 0 0 cm BI /W 1 /H 1 /BPC 8 /CS /G ID x EI 0 0 m Q",
        "0 0 m 1 2 l 3 4",
    };
    std::size_t offered = 0;
    for (const std::string& text : contents) {
        for (const bool strict : {false, true}) {
            for (const bool whole : {false, true}) {
                if (strict && whole)
                    continue;
                SCOPED_TRACE(text + (strict ? " strict" : "") + (whole ? " whole" : ""));
                std::size_t taken = 0, none = 0;
                const std::vector<std::string> shortcut = ReadAs(text, true, strict, whole, m_Warnings, taken);
                EXPECT_EQ(shortcut, ReadAs(text, false, strict, whole, m_Warnings, none));
                EXPECT_EQ(none, 0u);
                offered += taken;
            }
        }
    }
    // The first content is read through the shortcut alone.
    std::size_t taken = 0;
    const std::vector<std::string> lines = ReadAs(contents[0], true, false, false, m_Warnings, taken);
    EXPECT_EQ(taken, lines.size());
    EXPECT_GT(offered, 100u);
}

TEST_F(TypedReader, StampsTheMatrixInEffectOnPaintingOperators)
{
    Operators list;
    LoadText("q 2 0 0 2 10 20 cm 0 0 m 1 1 l S Q 0 0 m 1 1 l S", list);
    EXPECT_EQ(Stamps(list), (std::vector<std::string>{"2 0 0 2 10 20", "1 0 0 1 0 0"}));

    // A later cm acts in the space the earlier ones set up.
    Operators order;
    LoadText("q 1 0 0 1 10 0 cm 2 0 0 2 0 0 cm n Q Q 2 0 0 2 0 0 cm 1 0 0 1 10 0 cm n", order);
    EXPECT_EQ(Stamps(order), (std::vector<std::string>{"2 0 0 2 10 0", "2 0 0 2 20 0"}));

    // Every operator a shorthand stands for, the text one stamped.
    Operators text;
    LoadText("0 1 -1 0 5 5 cm BT /F1 1 Tf 1 2 (x) \" ET /Im Do BI /W 1 /H 1 /BPC 8 /CS /G ID x EI", text);
    EXPECT_EQ(Stamps(text), (std::vector<std::string>{"0 1 -1 0 5 5", "0 1 -1 0 5 5", "0 1 -1 0 5 5"}));
    const DrawingOperator* shown = dynamic_cast<const DrawingOperator*>(*std::next(text.begin(), 6));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->CTM.r, 270);
    EXPECT_EQ(shown->CTM.tx, 5);
}

TEST_F(TypedReader, UnknownKeywordsAreRefusedInStrictModeOutsideCompatibilitySections)
{
    Operators loose;
    LoadText("1 Xy", loose);
    EXPECT_EQ(loose.front()->Type, OperatorType::Undocumented);

    struct Case {
        const char* content;
        std::string code;
    };
    const Case cases[] = {
        {"Xy", Code(ERR_PDF_STREAM_CORRUPTED)},
        {"BX Xy EX", ""},
        {"BX BX EX Xy EX", ""},
        {"EX Xy", Code(ERR_PDF_STREAM_CORRUPTED)},
        {"BX EX Xy", Code(ERR_PDF_STREAM_CORRUPTED)},
    };
    for (const Case& c : cases) {
        Operators list;
        EXPECT_EQ(LastCode([&] { LoadText(c.content, list, 7, true); }), c.code) << c.content;
    }
}

TEST_F(TypedReader, OneMalformedOperatorDoesNotLoseTheContent)
{
    // Outside strict mode refused operators stay as they were read: the
    // saved content holds them unchanged between the operators around them.
    const std::string content = "q 1 2 3 cm 12 /F1 Tf 8 Tr [/a] TJ 5 Tj 0 0 m S "
                                "BI /W 1 /H 1 /CS [/I /CS0 0 (abc)] /BPC 8 ID x EI Q";
    Operators list;
    LoadText(content, list);
    EXPECT_EQ(SaveText(list),
              "q 1 2 3 cm 12 /F1 Tf 8 Tr [ /a ] TJ 5 Tj 0 0 m S "
              "BI /W 1 /H 1 /CS [ /I /CS0 0 (abc) ] /BPC 8 ID x\nEI Q ");
    std::size_t unknown = 0;
    for (const Operator* op : list)
        unknown += op->Type == OperatorType::Undocumented;
    EXPECT_EQ(unknown, 6u);

    // In strict mode the same content fails at its first such operator.
    Operators strict;
    EXPECT_EQ(LastCode([&] { LoadText(content, strict, 7, true); }), Code(ERR_PDF_SYNTAX));
    EXPECT_EQ(strict.size(), 1u);
}

TEST_F(TypedReader, TextOperatorsWithExtraOperandsUseTheLastOnes)
{
    // As other readers do, extra strings and arrays before the operands a
    // text-showing operator takes are left out (with a warning); the
    // operands used are checked as ever, and strict mode still wants the
    // exact count.
    struct Case {
        const char* content;
        const char* saved;
    };
    const Case cases[] = {
        {"BT (Six ) (beautiful ) Tj ET", "BT [ (beautiful ) ] TJ ET "},
        {"BT (x) [(y)] [(a) 5 (b)] TJ ET", "BT [ (a) 5 (b) ] TJ ET "},
        {"BT (one) (two) ' ET", "BT T* [ (two) ] TJ ET "},
        {"BT (s) [(t)] 1 2 (three) \" ET", "BT 1 Tw 2 Tc T* [ (three) ] TJ ET "},
    };
    for (const Case& c : cases) {
        Operators list;
        LoadText(c.content, list);
        for (const Operator* op : list)
            EXPECT_NE(op->Type, OperatorType::Undocumented) << c.content;
        EXPECT_EQ(SaveText(list), c.saved) << c.content;
        Operators strict;
        EXPECT_EQ(LastCode([&] { LoadText(c.content, strict, 7, true); }), Code(ERR_PDF_SYNTAX)) << c.content;
    }
    // A wrong last operand, or extra numbers and names (the remains of a
    // damaged operator before), keep the operator as it was read.
    for (const char* refused : {"(a) 5 Tj", "(a) (b) 5 '", "[(a)] (b) TJ", "1 (a) (b) \"", "-0.01 57 (a) Tj",
                                "/N [(a)] TJ", "(s) 9 1 2 (a) \""}) {
        Operators list;
        LoadText(refused, list);
        ASSERT_EQ(list.size(), 1u) << refused;
        EXPECT_EQ(list.front()->Type, OperatorType::Undocumented) << refused;
    }
}

TEST_F(TypedReader, AnImageThatCannotBeDecodedIsKeptAsRead)
{
    const std::string content = "BI /W 1 /H 1 /BPC 8 /CS /G /F /JBIG2Decode ID \x01\x02\nEI n";
    Operators list;
    LoadText(content, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front()->Type, OperatorType::Undocumented);
    EXPECT_EQ(SaveText(list), "BI /W 1 /H 1 /BPC 8 /CS /G /F /JBIG2Decode ID \x01\x02\nEI n ");
    Operators strict;
    EXPECT_EQ(LastCode([&] { LoadText(content, strict, 7, true); }), Code(ERR_PDF_SYNTAX));
}

TEST_F(TypedReader, AListThatFailedPartWayIsNeverSaved)
{
    Operators list;
    EXPECT_EQ(LastCode([&] { LoadText("q 0 0 m BI /W 1 /H 1 /BPC 8 /CS /G ID x", list); }),
              Code(ERR_PDF_STREAM_CORRUPTED));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(list.Incomplete);
    EXPECT_EQ(LastCode([&] { SaveText(list); }), Code(ERR_INCONSISTENCY));
}

TEST_F(TypedReader, ListsOwnCopiesAndStopWhenTheConsumerSaysSo)
{
    Operators list;
    {
        Operator_w width(2);
        list.Consume(width);
        width.LineWidth = 5;
    }
    EXPECT_EQ(static_cast<const Operator_w*>(list.front())->LineWidth, 2);
    LoadText("q Q q Q", list);
    Counting third(3);
    list.Enumerate(third);
    EXPECT_EQ(third.types.size(), 3u);
    list.push_back(nullptr); // destroyed without fault

    // A reader hands every operator of an expansion on, whatever the answers.
    Counting first(1);
    Reader reader(7, false, first);
    EXPECT_FALSE(reader.Consume(COS::Testing::Tokenize("1 2 (x) \"")[0]));
    EXPECT_EQ(first.types.size(), 4u);

    Operators empty;
    LoadText("", empty);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(SaveText(empty), "");
}

// The places of erased operators write nothing, wherever they stand: a list
// saves as the same list without them.
TEST_F(TypedReader, PlacesOfErasedOperatorsWriteNothing)
{
    Operators list;
    LoadText("q 1 0 0 RG 0 0 m 5 5 l S Q", list);
    const std::string plain = SaveText(list);
    list.push_front(new Operator_Null());
    list.insert(std::next(list.begin(), 3), new Operator_Null());
    list.push_back(new Operator_Null());
    list.push_back(new Operator_Null());
    EXPECT_EQ(SaveText(list), plain);
    Operators nulls;
    nulls.push_back(new Operator_Null());
    EXPECT_EQ(SaveText(nulls), "");
}

TEST_F(TypedReader, ClonesCopyEveryClassMemberForMember)
{
    // One operator of every class; each clone writes what its source writes.
    const std::string every =
        "q Q 1 0 0 1 0 0 cm 1 w 1 J 1 j 4 M [1] 0 d /Perceptual ri 1 i /G gs 0 0 m 1 1 l 1 2 3 4 5 6 c "
        "1 2 3 4 v 1 2 3 4 y h 0 0 1 1 re S s f f* B B* b b* n W W* BT ET 1 Tc 1 Tw 90 Tz 1 TL /F 1 Tf 1 Tr "
        "1 Ts 1 1 Td 1 0 0 1 0 0 Tm T* [(a) 1] TJ 1 0 d0 1 0 0 0 1 1 d1 /DeviceRGB CS /DeviceRGB cs 1 SC "
        "1 /P SCN 1 sc 1 scn 1 G 1 g 1 1 1 RG 1 1 1 rg 0 0 0 1 K 0 0 0 1 k /Sh sh "
        "BI /W 1 /H 1 /BPC 8 /CS [/I /RGB 0 <000000>] /D [1 0] /IM false /Intent /Saturation /I true ID x EI "
        "/Im Do /T MP /T <</A 1>> DP /T BMC /T /P BDC EMC BX EX Xy";
    Operators list;
    LoadText(every, list);
    list.push_back(new Operator_Null());
    std::vector<bool> seen(200, false);
    for (const Operator* op : list) {
        std::unique_ptr<Operator> clone(op->Clone());
        EXPECT_EQ(clone->Type, op->Type);
        COS::Content::Operator a, b;
        op->SaveSerialize(a);
        clone->SaveSerialize(b);
        EXPECT_EQ(COS::Testing::Describe(a), COS::Testing::Describe(b));
        const DrawingOperator* drawing = dynamic_cast<const DrawingOperator*>(op);
        EXPECT_EQ(drawing != nullptr, dynamic_cast<const DrawingOperator*>(clone.get()) != nullptr);
        seen[static_cast<std::size_t>(op->Type)] = true;
    }
#define QVT_SEEN(suffix, keyword, code) EXPECT_TRUE(seen[code]) << keyword;
    QVT_CONTENT_OPERATOR_CLASSES(QVT_SEEN)
#undef QVT_SEEN
    EXPECT_TRUE(seen[0] && seen[1]);

    Operator_Null odd;
    odd.Type = static_cast<OperatorType>(43);
    const CEL::Errors errors = CEL::Testing::CatchErrors([&] { delete odd.Clone(); });
    EXPECT_EQ(errors.back().GetCode(), Code(ERR_INCONSISTENCY));
    EXPECT_EQ(errors.back().GetData(0), L"43");
}

TEST_F(TypedReader, ClonesOwnTheirObjectsAndMatrices)
{
    Operators list;
    LoadText("2 0 0 2 10 20 cm S Xy [(ab)] TJ /T <</A [1]>> BDC", list);
    auto it = list.begin();
    std::unique_ptr<Operator> stroke((*++it)->Clone());
    dynamic_cast<DrawingOperator&>(*stroke).CTM.tx = 99;
    EXPECT_EQ(dynamic_cast<const DrawingOperator*>(*it)->CTM.tx, 10);

    Operator_Undocumented& unknown = static_cast<Operator_Undocumented&>(**++it);
    std::unique_ptr<Operator> copy(unknown.Clone());
    unknown.Name = "Zz";
    EXPECT_EQ(static_cast<Operator_Undocumented&>(*copy).Name, "Xy");

    Operator_TJ& text = static_cast<Operator_TJ&>(**++it);
    text.TMCTMValid = true;
    text.TMCTM.sx = 3;
    std::unique_ptr<Operator> textCopy(text.Clone());
    EXPECT_TRUE(static_cast<Operator_TJ&>(*textCopy).TMCTMValid);
    EXPECT_EQ(static_cast<Operator_TJ&>(*textCopy).TMCTM.sx, 3);

    Operator_BDC& marked = static_cast<Operator_BDC&>(**++it);
    std::unique_ptr<Operator> markedCopy(marked.Clone());
    marked.Properties["A"]->array.Clear();
    EXPECT_EQ(static_cast<Operator_BDC&>(*markedCopy).Properties["A"]->array.Size(), 1u);
}

TEST_F(TypedReader, SavingIntoAConsumerWithoutEncodingHandsImagesOnAsWritten)
{
    Operator_BI_ID_EI image;
    image.Width = 2;
    image.Height = 1;
    image.BitsPerComponent = 8;
    image.ColorSpace.Reset(new ADP::ColorSpace(ADP::ColorSpace::Type::DeviceGray));
    image.Data = "ab";
    Operators list;
    list.Consume(image);
    COS::Testing::Collector plain, encoded;
    Save(list, false, 7, COS::Compression(), plain);
    EXPECT_EQ(COS::Testing::Describe(plain.operators), "BI ID EI: << /BPC 8 /CS /G /H 1 /W 2 >> (ab)");
    Save(list, true, 7, Lossless(), encoded);
    EXPECT_EQ(COS::Testing::Syntax(*encoded.operators.at(0).Operands[0]),
              "<< /BPC 8 /CS /G /H 1 /W 2 /F /Fl >> ");
}

} // namespace
