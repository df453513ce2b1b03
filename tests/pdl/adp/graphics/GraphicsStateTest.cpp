// Graphics state parameter dictionaries with the soft masks, group
// attributes and halftones they hold: entries of several kinds, the blend
// modes in their order, and the opacity state of generated appearances.
#include "pdl/adp/GraphicsSupport.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/graphics/Dictionary_GroupAttributes.h"
#include "pdl/adp/graphics/Dictionary_SoftMask.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/adp/graphics/Halftone.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_GraphicsStateParameter;
using ADP::Memory::SwapablePtr;

namespace {

// Reads graphics state, soft mask, group and halftone dictionaries from text, writes them back and
// compares the result with an expected text or error name. A second look then goes to the objects
// themselves: which member an entry filled, whether it is still a reference, and what stays empty
// when the value is of another kind. Objects built in memory are only written, which shows their
// defaults and the order of the entries. The tests share the document and the warnings list of the
// fixture, and references such as 20 0 R lead to objects of that document.
class GraphicsStates : public GraphicsTest {};

typedef Dictionary_GraphicsStateParameter GState;

} // namespace

TEST_F(GraphicsStates, ReadAndWrittenBack)
{
    // The first text of each row is read; the second is what must be written, or the name of the
    // error. A missing /Type is added and a different one refused. Kept values still take the
    // place of their key: /TR (x) is read before /BG but written after it. The two damaged entries
    // differ: the halftone of type 3 still gets its /Type, while the mask without /S comes back
    // exactly as it was read.
    CheckWritten<GState>(
        Doc(),
        {
            {"<< /CA 0.5 /ca 0.5 >>", "<< /Type /ExtGState /CA 0.5 /ca 0.5 >>"},
            {"<< /Type /Pattern /CA 1 >>", "PDL::ERR_PDF_SYNTAX"},
            {"[]", "PDL::ERR_PDF_SYNTAX"},
            // No range checks; entries in member order, unknown keys after.
            {"<< /ca 2.5 /LW -3 /Foo 1 /LC 9 /RI /Any /OP true /op false /OPM 1 /FL 1 /SM 0.02 /SA true /AIS false"
             " /TK true /ML 10 /LJ 2 >>",
             "<< /Type /ExtGState /LW -3 /LC 9 /LJ 2 /ML 10 /RI /Any /OP true /op false /OPM 1 /FL 1 /SM 0.02"
             " /SA true /ca 2.5 /AIS false /TK true /Foo 1 >>"},
            // Dash pattern and font pairs.
            {"<< /D [[3 2] 0] /Font [35 0 R 12] >>", "<< /Type /ExtGState /D [[3 2] 0] /Font [35 0 R 12] >>"},
            {"<< /D [] /Font [35 0 R] >>", "<< /Type /ExtGState /D [] /Font [35 0 R] >>"},
            // Transfer functions as a function, an array or a name.
            {"<< /TR /Identity /TR2 [/Identity 20 0 R 20 0 R 20 0 R] /BG 21 0 R /BG2 /Default /UCR2 20 0 R >>",
             "<< /Type /ExtGState /BG 21 0 R /BG2 /Default /UCR2 20 0 R /TR /Identity"
             " /TR2 [/Identity 20 0 R 20 0 R 20 0 R] >>"},
            {"<< /TR (x) /BG 27 0 R /HT [1] >>", "<< /Type /ExtGState /BG 27 0 R /TR (x) /HT [1] >>"},
            // Blend modes keep their order; one is a name.
            {"<< /BM /Multiply >>", "<< /Type /ExtGState /BM /Multiply >>"},
            {"<< /BM [/Screen /Normal /Screen] >>", "<< /Type /ExtGState /BM [/Screen /Normal /Screen] >>"},
            {"<< /BM [/Multiply 3 /Screen] >>", "<< /Type /ExtGState /BM [/Multiply 3 /Screen] >>"},
            {"<< /BM 5 >>", "<< /Type /ExtGState /BM 5 >>"},
            // Halftones and soft masks, by name or directly; a damaged one is
            // kept as read and the state still reads.
            {"<< /HT /Default /SMask /None >>", "<< /Type /ExtGState /HT /Default /SMask /None >>"},
            {"<< /HT << /HalftoneType 1 /Frequency 60 /Angle 45 /SpotFunction /Round >> >>",
             "<< /Type /ExtGState /HT << /Type /Halftone /HalftoneType 1 /Frequency 60 /Angle 45"
             " /SpotFunction /Round >> >>"},
            {"<< /HT << /HalftoneType 3 >> /SMask << /G 24 0 R >> /CA 1 >>",
             "<< /Type /ExtGState /HT << /Type /Halftone /HalftoneType 3 >> /SMask << /G 24 0 R >> /CA 1 >>"},
            {"<< /SMask << /S /Luminosity /G 24 0 R /BC [0 0 0] >> >>",
             "<< /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G 24 0 R /BC [0 0 0] >> >>"},
        });
    // The list fills while the rows above are read, so this has to follow the table. It asks for
    // at least one code, not for particular ones.
    EXPECT_FALSE(m_Warnings.codes.empty()); // HalftoneType 3 and the mask without /S
}

TEST_F(GraphicsStates, MembersOfEachKind)
{
    // One dictionary serves many members: the kind of each value decides which of the members
    // sharing a key is filled, so /TR and /TR2 get values of different kinds.
    const GState state(Doc(), Obj("<< /TR [/Identity 20 0 R 20 0 R 20 0 R] /TR2 13 0 R /HT 39 0 R"
                                  " /SMask /None /Font [35 0 R 12] /D [[3 2] 0] /LW 30 0 R >>"));
    EXPECT_TRUE(state.TR.IsEmpty());
    ASSERT_EQ(state.TRArray->size(), 4u);
    // /Identity is a name and not a function, so its slot stays empty. The slot itself remains,
    // which keeps the other three functions at their own positions.
    EXPECT_TRUE((*state.TRArray.operator->())[0].IsEmpty());
    EXPECT_TRUE(state.TRName.IsEmpty());
    // Read with resolve: a reference to what is no function, array or name
    // fills no member.
    EXPECT_TRUE(state.TR2.IsEmpty() && state.TR2Array.IsEmpty() && state.TR2Name.IsEmpty());
    EXPECT_TRUE(state.HT.IsIndirect());
    EXPECT_EQ(state.SMaskName->m_Value, "None");
    // The array is read in pairs, so [35 0 R 12] gives one element, with the font in ObjectA and
    // the size 12 in ObjectB.
    ASSERT_EQ(state.Font->size(), 1u);
    EXPECT_EQ((*state.Font.operator->())[0].ObjectB->GetAsDouble(), 12);
    // The same pairing holds for [[3 2] 0]: ObjectA of the single pair is the inner array with its
    // two dash lengths.
    EXPECT_EQ((*(*state.D.operator->())[0].ObjectA.operator->()).size(), 2u);
    // Taken unread, a reference to a name fails only when loaded.
    ASSERT_TRUE(state.LW.IsIndirect());
    // The arrow inside the lambda is what loads the object, so the error has to be caught here and
    // not where the state is constructed.
    EXPECT_EQ(LastCode([&] { state.LW->GetAsDouble(); }), Code(ERR_PDF_SYNTAX));

    const GState modes(Doc(), Obj("<< /BM [/Screen /Normal /Screen] >>"));
    // A list and not a set: the repeated /Screen survives, and the order matters because a reader
    // takes the first mode it supports.
    EXPECT_EQ(modes.BM, (std::vector<std::string>{"Screen", "Normal", "Screen"}));

    // Create answers an unsuitable object with an empty pointer, where reading the same dictionary
    // in the table above ends in ERR_PDF_SYNTAX.
    EXPECT_TRUE(GState::Create(Doc(), Obj("<< /Type /Pattern >>"), false).IsEmpty());
    EXPECT_TRUE(GState::Create(Doc(), StreamObj("", ""), false).IsEmpty());
    // With true as the last argument the target of the reference is looked at: the font is
    // refused, while the dictionary that passes is still held as a reference.
    EXPECT_TRUE(GState::Create(Doc(), Ref(kFont), true).IsEmpty());
    EXPECT_TRUE(GState::Create(Doc(), Ref(kOtherDict), true).IsIndirect());
}

TEST_F(GraphicsStates, OpacityStateOfGeneratedAppearances)
{
    EXPECT_EQ(Text(GState().SaveSerialize()), Canon("<< /Type /ExtGState >>"));
    GState gs0;
    gs0.AIS = SwapablePtr<ADP::Boolean>(new ADP::Boolean(false));
    // A list with a single mode is written as a plain name, /BM /Normal, and not as an array of
    // one.
    gs0.BM.push_back(GState::BlendMode::normal);
    gs0.CA = SwapablePtr<ADP::Number>(new ADP::Number(0.5));
    gs0.ca = SwapablePtr<ADP::Number>(new ADP::Number(0.5));
    EXPECT_EQ(Text(gs0.SaveSerialize()), Canon("<< /Type /ExtGState /BM /Normal /CA 0.5 /ca 0.5 /AIS false >>"));
    // These strings are written to the file as names, so spelling and case must match the PDF
    // names exactly, whatever the constant is called.
    EXPECT_EQ(GState::BlendMode::luminocity, "Luminosity");
    EXPECT_EQ(GState::BlendMode::colorDodge, "ColorDodge");

    // With several members of one entry set, the last in member order wins.
    GState both;
    // Both members write the key /TR. The function reference goes in first and the name replaces
    // it, so a single /TR /Identity remains.
    both.TR = ADP::Function::Create(Doc(), Ref(kFunctionDict), false);
    both.TRName = SwapablePtr<ADP::Name>(new ADP::Name("Identity"));
    EXPECT_EQ(Text(both.SaveSerialize()), Canon("<< /Type /ExtGState /TR /Identity >>"));
}

TEST_F(GraphicsStates, SoftMasks)
{
    typedef ADP::Dictionary_SoftMask Mask;
    // /S and /G are both required, and /None is no subtype of a mask dictionary. For /G only its
    // presence is checked: /G 5 passes and is written back, while a mask without /G fails.
    CheckWritten<Mask>(Doc(), {
                              {"<< /S /Luminosity /G 24 0 R /BC [0 0 0] /TR /Identity >>",
                               "<< /Type /Mask /S /Luminosity /G 24 0 R /BC [0 0 0] /TR /Identity >>"},
                              {"<< /S /Alpha /G 5 /TR [1] >>", "<< /Type /Mask /S /Alpha /G 5 /TR [1] >>"},
                              {"<< /S /Alpha >>", "PDL::ERR_PDF_SYNTAX"},
                              {"<< /S /None /G 24 0 R >>", "PDL::ERR_PDF_SYNTAX"},
                              {"<< /G 24 0 R >>", "PDL::ERR_PDF_SYNTAX"},
                              {"<< /Type /Group /S /Alpha /G 24 0 R >>", "PDL::ERR_PDF_SYNTAX"},
                          });
    const Mask mask(Doc(), Obj("<< /S /Luminosity /G 24 0 R /TR 20 0 R >>"));
    EXPECT_EQ(mask.S, Mask::Subtype::luminosity);
    EXPECT_TRUE(mask.G.IsIndirect());
    // A reference to a function fills TR; TRName is left for a name such as /Identity.
    EXPECT_TRUE(mask.TR.IsIndirect());
    EXPECT_TRUE(mask.TRName.IsEmpty());
    // Going through the reference loads the form XObject; index 2 of its BBox is the right edge.
    EXPECT_EQ(mask.G->BBox[2], 10);
    // A new mask starts with the subtype /Alpha, and writing does not demand the /G that reading
    // requires.
    EXPECT_EQ(Text(Mask().SaveSerialize()), Canon("<< /Type /Mask /S /Alpha >>"));
    EXPECT_TRUE(Mask::Create(Doc(), Obj("<< /Type /Group /S /Alpha >>"), false).IsEmpty());
}

TEST_F(GraphicsStates, GroupAttributes)
{
    typedef ADP::Dictionary_GroupAttributes Group;
    // The subtype is required and compared with case, so /transparency fails just as /Knockout
    // does. A /K that is no boolean does no harm and is written back as 1.
    CheckWritten<Group>(Doc(), {
                               {"<< /S /Transparency >>", "<< /Type /Group /S /Transparency >>"},
                               {"<< /S /Transparency /CS /DeviceRGB /I true /K 1 >>",
                                "<< /Type /Group /S /Transparency /CS /DeviceRGB /I true /K 1 >>"},
                               {"<< /S /Knockout >>", "PDL::ERR_PDF_SYNTAX"},
                               {"<< /S /transparency >>", "PDL::ERR_PDF_SYNTAX"},
                               {"<< /CS /DeviceRGB >>", "PDL::ERR_PDF_SYNTAX"},
                               {"<< /Type /Mask /S /Transparency >>", "PDL::ERR_PDF_SYNTAX"},
                           });
    const Group group(Doc(), Obj("<< /S /Transparency /CS 30 0 R /I true /K 1 >>"));
    EXPECT_EQ(group.S, Group::Subtype::transparency);
    EXPECT_TRUE(group.CS.IsIndirect());
    EXPECT_TRUE(group.I->m_Value);
    // /K 1 is a number and not a boolean, so the member stays empty, unlike I, which was given
    // true.
    EXPECT_TRUE(group.K.IsEmpty());

    Group fresh;
    fresh.CS = ADP::ColorSpace::Create(Doc(), Obj("/DeviceRGB"), false);
    // As long as S is not set, the colour space is held back and only /Type is written. Setting S
    // below brings out both /S and /CS.
    EXPECT_EQ(Text(fresh.SaveSerialize()), Canon("<< /Type /Group >>"));
    fresh.S = Group::Subtype::transparency;
    EXPECT_EQ(Text(fresh.SaveSerialize()), Canon("<< /Type /Group /S /Transparency /CS /DeviceRGB >>"));
    EXPECT_TRUE(Group::Create(Doc(), Obj("<< /Type /Mask /S /Transparency >>"), false).IsEmpty());
}

TEST_F(GraphicsStates, Halftones)
{
    typedef ADP::Halftone Halftone;
    // A /HalftoneType or /HalftoneName of another kind is kept, and so are entries such as /Cyan
    // that belong to no fixed key. What fails is a different /Type or an object that is no
    // dictionary.
    CheckWritten<Halftone>(Doc(), {
                                  {"<< /HalftoneType 5 /HalftoneName (ht) /Default 39 0 R /Cyan 39 0 R >>",
                                   "<< /Type /Halftone /HalftoneType 5 /HalftoneName (ht) /Default 39 0 R"
                                   " /Cyan 39 0 R >>"},
                                  {"<< /HalftoneType /Type1 /HalftoneName /ht >>",
                                   "<< /Type /Halftone /HalftoneType /Type1 /HalftoneName /ht >>"},
                                  {"<< /Type /Pattern /HalftoneType 1 >>", "PDL::ERR_PDF_SYNTAX"},
                                  {"[]", "PDL::ERR_PDF_SYNTAX"},
                              });
    // A halftone can also be a stream: its four bytes must come back unchanged next to the
    // dictionary.
    const Halftone stream(Doc(), StreamObj("/HalftoneType 6 /Width 2 /Height 2", "\x10\x20\x30\x40"));
    EXPECT_EQ(stream.HalftoneType, 6);
    EXPECT_EQ(Text(stream.SaveSerialize()),
              Canon("<< /Type /Halftone /HalftoneType 6 /Width 2 /Height 2 >>") + " stream(\x10\x20\x30\x40)");
    const Halftone sixteen(Doc(), Obj("<< /HalftoneType 16 >>"));
    EXPECT_EQ(sixteen.HalftoneType, 16);
    const Halftone missing(Doc(), Obj("<< /HalftoneType 99 0 R >>"));
    // Neither a reference that yields no number nor the type 2 below stops the reading;
    // HalftoneType is 0 in both cases.
    EXPECT_EQ(missing.HalftoneType, 0);
    const Halftone wrong(Doc(), Obj("<< /HalftoneType 2 >>"));
    EXPECT_EQ(wrong.HalftoneType, 0);
    EXPECT_EQ(Text(Halftone().SaveSerialize()), Canon("<< /Type /Halftone >>"));
    EXPECT_TRUE(Halftone::Create(Doc(), Obj("/Default"), false).IsEmpty());
    // The same reference is refused when it is resolved first and accepted when it is not. With
    // false, a target of the wrong kind is not noticed at this point.
    EXPECT_TRUE(Halftone::Create(Doc(), Ref(kCSArray), true).IsEmpty());
    EXPECT_TRUE(Halftone::Create(Doc(), Ref(kCSArray), false).IsIndirect());
}
