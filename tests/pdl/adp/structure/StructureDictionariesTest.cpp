// The logical-structure dictionaries: the tree root, elements with /K and /P
// in their several members, user properties, marked-content and object
// references, and the mark information.
#include <string>

#include "pdl/adp/FormObjectsSupport.h"
#include "pdl/adp/structure/Dictionary_MarkInformation.h"
#include "pdl/adp/structure/Dictionary_MarkedContentReference.h"
#include "pdl/adp/structure/Dictionary_ObjectReference.h"
#include "pdl/adp/structure/Dictionary_StructureElement.h"
#include "pdl/adp/structure/Dictionary_StructureTreeRoot.h"
#include "pdl/adp/structure/Dictionary_UserProperty.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using Root = ADP::Dictionary_StructureTreeRoot;
using Element = ADP::Dictionary_StructureElement;

namespace {

// Reads structure dictionaries from literal PDF text and checks which member takes each value,
// then compares the rewritten text. One key can have several members, one for each kind of value,
// and a reference may fill more than one of them at once. Whatever the members hold, the key is
// written a single time. Failures appear as error codes from the constructors and as empty
// pointers from Create.
class StructureDictionaries : public FormObjectsTest {};

} // namespace

TEST_F(StructureDictionaries, TreeRootHoldsItsKidsAndKeepsItsTrees)
{
    // The list keeps its length and positions: element 18 stands in it twice, and the integer 5
    // becomes an empty entry that is still written back as 5.
    const Root list(Doc(), Obj("<< /Type /StructTreeRoot /K [18 0 R 18 0 R 5] /ParentTree 30 0 R"
                               " /ParentTreeNextKey 12 /RoleMap << /Para /P >> >>"));
    EXPECT_TRUE(list.K_Element.IsEmpty());
    // Asserted because the next line indexes the third entry.
    ASSERT_EQ(list.K_Array->size(), 3u);
    EXPECT_TRUE(Held(list.K_Array)[2].IsEmpty());
    EXPECT_EQ(Text(list.SaveSerialize()),
              Canon("<< /Type /StructTreeRoot /K [18 0 R 18 0 R 5] /ParentTreeNextKey 12 /ParentTree 30 0 R"
                    " /RoleMap << /Para /P >> >>"));
    // A single kid fills K_Element and leaves K_Array empty, the reverse of the list above.
    const Root one(Doc(), Obj("<< /Type /StructTreeRoot /K 18 0 R /ClassMap << /Red << /O /Layout >> >> >>"));
    EXPECT_TRUE(one.K_Element.IsIndirect());
    EXPECT_TRUE(one.K_Array.IsEmpty());
    EXPECT_EQ(Text(one.SaveSerialize()),
              Canon("<< /Type /StructTreeRoot /K 18 0 R /ClassMap << /Red << /O /Layout >> >> >>"));

    EXPECT_EQ(Text(Root().SaveSerialize()), Canon("<< /Type /StructTreeRoot >>"));
    // The constructor raises an error for this input, while Create on the same direct object
    // reports it by an empty pointer, even with false as its last argument.
    EXPECT_EQ(LastCode([&] { Root(Doc(), Obj("<< /K [] >>")); }), Code(ERR_PDF_OBJECT_DAMAGED));
    EXPECT_TRUE(Root::Create(Doc(), Obj("<< /K [] >>"), false).IsEmpty());
    // With true, Create tells the two kinds apart: it takes the tree root and turns down the
    // element.
    EXPECT_FALSE(Root::Create(Doc(), Ref(kTreeRoot), true).IsEmpty());
    EXPECT_TRUE(Root::Create(Doc(), Ref(kElement), true).IsEmpty());
}

TEST_F(StructureDictionaries, ElementKidsAndParentsInTheirMembers)
{
    // An integer /K goes to K_MCID alone. The parent reference fills both P members, so a caller
    // must not take a filled P_TreeRoot as proof that the parent is the root.
    const Element mcid(Doc(), Obj("<< /S /P /K 3 /P 21 0 R /Pg 3 0 R >>"));
    EXPECT_EQ(mcid.K_MCID->m_Value, 3);
    EXPECT_TRUE(mcid.K_Element.IsEmpty() && mcid.K_MarkedContentReference.IsEmpty());
    EXPECT_TRUE(mcid.P_TreeRoot.IsIndirect());
    EXPECT_TRUE(mcid.P_Element.IsIndirect());
    EXPECT_EQ(Text(mcid.SaveSerialize()), Canon("<< /Type /StructElem /S /P /P 21 0 R /Pg 3 0 R /K 3 >>"));

    // All three reference members carry the same object number for 18 0 R, yet /K comes back once.
    const Element element(Doc(), Obj("<< /Type /StructElem /K 18 0 R /P 18 0 R >>"));
    EXPECT_TRUE(element.K_Element.IsIndirect());
    EXPECT_TRUE(element.K_MarkedContentReference.GetObjID() == element.K_Element.GetObjID());
    EXPECT_TRUE(element.K_ObjectReference.GetObjID() == element.K_Element.GetObjID());
    EXPECT_EQ(Text(element.SaveSerialize()), Canon("<< /Type /StructElem /P 18 0 R /K 18 0 R >>"));

    // Here K_Element is empty although /K is a reference, so the target's kind does matter for
    // that member. The other two both stay filled, and reading through K_MarkedContentReference
    // gives its MCID, 0.
    const Element marked(Doc(), Obj("<< /K 19 0 R >>"));
    EXPECT_TRUE(marked.K_Element.IsEmpty());
    EXPECT_TRUE(marked.K_MarkedContentReference.IsIndirect());
    EXPECT_TRUE(marked.K_ObjectReference.IsIndirect());
    EXPECT_EQ(marked.K_MarkedContentReference->MCID->m_Value, 0);

    // A reference to an integer is followed, and K_MCID holds the number 7 itself.
    const Element number(Doc(), Obj("<< /K 20 0 R >>"));
    EXPECT_EQ(number.K_MCID->m_Value, 7);

    // Each pair is the text read and the text expected. Rewriting reaches into a direct kid, so a
    // nested element without /Type gains one just as the outer element does.
    ExpectRewrites<Element>({
        // A direct element kid is one element; a direct reference both kinds.
        {"<< /K << /S /Span /K 1 >> >>", "<< /Type /StructElem /K << /Type /StructElem /S /Span /K 1 >> >>"},
        {"<< /K << /Type /MCR /MCID 2 /Pg 3 0 R >> >>", "<< /Type /StructElem /K << /Type /MCR /Pg 3 0 R /MCID 2 >> >>"},
        {"<< /K << /Type /OBJR /Obj 23 0 R /Pg 3 0 R >> >>",
         "<< /Type /StructElem /K << /Type /OBJR /Pg 3 0 R /Obj 23 0 R >> >>"},
        // Lists of kids, attributes that are not a stream and class lists
        // are kept as read.
        {"<< /K [1 18 0 R << /Type /MCR /MCID 2 >>] /A << /O /Layout >> /C [/a /b] >>",
         "<< /Type /StructElem /K [1 18 0 R << /Type /MCR /MCID 2 >>] /A << /O /Layout >> /C [/a /b] >>"},
        {"<< /A 22 0 R /C /red /R 2 /T (t) /Lang (en) /Alt (a) /E (e) /ActualText <FEFF0041> /ID (x1) >>",
         "<< /Type /StructElem /ID (x1) /A 22 0 R /C /red /R 2 /T (t) /Lang (en) /Alt (a) /E (e)"
         " /ActualText <FEFF0041> >>"},
    });
    // For a direct kid the dictionary is at hand, so /Type /MCR settles that it is no element.
    const Element direct(Doc(), Obj("<< /K << /Type /MCR /MCID 2 >> >>"));
    EXPECT_TRUE(direct.K_Element.IsEmpty());
    EXPECT_EQ(direct.K_MarkedContentReference->MCID->m_Value, 2);

    EXPECT_EQ(Text(Element().SaveSerialize()), Canon("<< /Type /StructElem >>"));
    // The same wrong /Type is an error from the constructor and an empty pointer from Create.
    EXPECT_EQ(LastCode([&] { Element(Doc(), Obj("<< /Type /Annot >>")); }), Code(ERR_PDF_SYNTAX));
    EXPECT_TRUE(Element::Create(Doc(), Obj("<< /Type /Annot >>"), false).IsEmpty());
}

TEST_F(StructureDictionaries, ReferencesPropertiesAndMarkInformation)
{
    const ADP::Dictionary_MarkedContentReference reference(Doc(), Obj("<< /Type /MCR /Pg 3 0 R /MCID 3 >>"));
    EXPECT_TRUE(reference.Pg.IsIndirect());
    // The page is held by reference and not loaded when the marked-content reference is read;
    // m_Object is inspected directly so that the check itself loads nothing.
    EXPECT_FALSE(reference.Pg.GetRef()->m_Object);
    // The second pair has no /Type and gains none, unlike an element. Its /MCID is a name, which
    // is kept and written in its usual place between /Stm and /StmOwn.
    ExpectRewrites<ADP::Dictionary_MarkedContentReference>({
        {"<< /Type /MCR /Pg 3 0 R /MCID 3 >>", "<< /Type /MCR /Pg 3 0 R /MCID 3 >>"},
        {"<< /MCID /x /Stm 17 0 R /StmOwn 14 0 R >>", "<< /Stm 17 0 R /MCID /x /StmOwn 14 0 R >>"},
    });
    EXPECT_EQ(Rewritten<ADP::Dictionary_ObjectReference>("<< /Obj 23 0 R /Type /OBJR /Pg 3 0 R >>"),
              Canon("<< /Type /OBJR /Pg 3 0 R /Obj 23 0 R >>"));

    EXPECT_EQ(Rewritten<ADP::Dictionary_UserProperty>("<< /V 3 /H true /F (3 cm) /N /Width >>"),
              Canon("<< /N /Width /F (3 cm) /H true /V 3 >>"));
    EXPECT_EQ(Rewritten<ADP::Dictionary_UserProperty>("<< /N (Width) >>"), Canon("<< /N (Width) >>"));
    // The string does not fit the name member, which stays empty, though the line above shows /N
    // written back. Test the member, not the output, to learn whether a usable name was read.
    EXPECT_TRUE(ADP::Dictionary_UserProperty(Doc(), Obj("<< /N (Width) >>")).N.IsEmpty());

    EXPECT_EQ(Rewritten<ADP::Dictionary_MarkInformation>("<< /Marked true >>"), Canon("<< /Marked true >>"));
    // The integer 1 is not taken as true: Marked stays empty. The rewrite below still puts the
    // unread value ahead of /Suspects, where a proper /Marked would stand.
    const ADP::Dictionary_MarkInformation number(Doc(), Obj("<< /Marked 1 >>"));
    EXPECT_TRUE(number.Marked.IsEmpty());
    EXPECT_EQ(Rewritten<ADP::Dictionary_MarkInformation>("<< /Suspects false /Marked 1 >>"),
              Canon("<< /Marked 1 /Suspects false >>"));
}

} // namespace QVT_UNITY_ID
