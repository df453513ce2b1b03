// The signature dictionaries: the signature and its references, the
// permissions that hold signatures, the field lock, the seed value with its
// certificate seed value, and the legal attestation.
#include <string>

#include "pdl/adp/FormObjectsSupport.h"
#include "pdl/adp/signatures/Dictionary_CertificateSeedValue.h"
#include "pdl/adp/signatures/Dictionary_LegalAttestation.h"
#include "pdl/adp/signatures/Dictionary_Permissions.h"
#include "pdl/adp/signatures/Dictionary_Signature.h"
#include "pdl/adp/signatures/Dictionary_SignatureFieldLock.h"
#include "pdl/adp/signatures/Dictionary_SignatureFieldSeedValue.h"
#include "pdl/adp/signatures/Dictionary_SignatureReference.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_Signature;
using ADP::Dictionary_SignatureReference;

namespace {

// Builds dictionaries from literal PDF text, checks the members they fill and compares what they
// write back with the expected text. Direct construction parses at once, so a bad input shows as
// an error code, while Create gives a pointer whose content may be parsed later. Most inputs give
// their keys out of order, so the expected texts also pin the order of writing. Values that do not
// fit their member are expected back unchanged, so an empty member does not mean that the key was
// absent.
class SignatureDictionaries : public FormObjectsTest {};

// Every byte value, as a hexadecimal string.
std::string AllBytesHex()
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex = "<";
    // The counter is an int because an unsigned char could not reach 256 and the loop would not
    // end.
    for (int byte = 0; byte < 256; ++byte) {
        // The high four bits come first: 165 is 0xA5, so 165 >> 4 is 10 and gives A, then 165 & 15
        // gives 5.
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex + ">";
}

} // namespace

TEST_F(SignatureDictionaries, SignatureWritesBackWhatValidationReads)
{
    // The text already stands in the order of writing, so one string serves as input and as
    // expectation. /Contents holds each byte value once, zero included, which a reader stopping at
    // a zero byte would cut short.
    const std::string text = "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /Contents " +
                             AllBytesHex() +
                             " /ByteRange [0 100 200 50] /Reference [<< /Type /SigRef /TransformMethod /DocMDP >>]"
                             " /Changes [1 2 3] /Name (Signer) /M (D:20200102030405+01'00') /Location (here)"
                             " /Reason (ok) /ContactInfo (me) /R 65541 /V 1 /Prop_Build << /App << /Name /X >> >>"
                             " /AuthTime 3 /AuthType /PIN /Prop_AuthTime 9 >>";
    const Dictionary_Signature signature(Doc(), Obj(text));
    EXPECT_EQ(signature.Filter, "Adobe.PPKLite");
    EXPECT_EQ(signature.SubFilter, "adbe.pkcs7.detached");
    // The size is asserted, not just expected, because the loop below indexes up to 255.
    ASSERT_EQ(signature.Contents.size(), 256u);
    // Plain char may be signed, and byte 200 would then compare as -56 without the cast.
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(static_cast<unsigned char>(signature.Contents[byte]), byte);
    // The four numbers fold into offset and length pairs, (0, 100) and (200, 50), hence a size of
    // 2.
    ASSERT_EQ(signature.ByteRange.size(), 2u);
    EXPECT_EQ(signature.ByteRange[1], std::make_pair(std::uint64_t(200), std::uint64_t(50)));
    EXPECT_EQ(signature.Changes, std::vector<std::uint32_t>({1, 2, 3}));
    EXPECT_EQ(Held(signature.Reference)[0]->TransformMethod, "DocMDP");
    EXPECT_EQ(signature.AuthTime->m_Value, 3);
    // The keys in member order; what no member holds after them.
    EXPECT_EQ(Text(signature.SaveSerialize()), Canon(text));
    // Compares object with object, so the result does not rest on the rendered text alone.
    EXPECT_TRUE(signature.SaveSerialize()->IsEqual(*Obj(text)));
}

TEST_F(SignatureDictionaries, SignatureEntriesInTheirForms)
{
    // A default signature writes just its /Type, but a default reference also writes its unset
    // /TransformMethod, as the empty name.
    EXPECT_EQ(Text(Dictionary_Signature().SaveSerialize()), Canon("<< /Type /Sig >>"));
    EXPECT_EQ(Text(Dictionary_SignatureReference().SaveSerialize()), "<< /Type /SigRef /TransformMethod / >>");
    // Each pair is the text read, then the text expected back.
    ExpectRewrites<Dictionary_Signature>({
        // A missing /Type is written.
        {"<< /Filter /F >>", "<< /Type /Sig /Filter /F >>"},
        // /Cert keeps its form.
        {"<< /Cert (c1) >>", "<< /Type /Sig /Cert (c1) >>"},
        {"<< /Cert [(c1) (c2)] >>", "<< /Type /Sig /Cert [(c1) (c2)] >>"},
        // Values that do not fit are kept as read: an odd /ByteRange, a
        // /Changes of another length, a /Cert of another kind.
        {"<< /ByteRange [0 100 200] /Changes [1 2] /Cert 5 >>", "<< /Type /Sig /Cert 5 /ByteRange [0 100 200]"
                                                                 " /Changes [1 2] >>"},
        {"<< /ByteRange [] /Changes [1 2 /X] /Filter (F) >>", "<< /Type /Sig /Filter (F) /ByteRange []"
                                                               " /Changes [1 2 /X] >>"},
        // A reference that is no signature reference keeps its place.
        {"<< /Reference [<< /TransformMethod /UR3 >> 5] >>",
         "<< /Type /Sig /Reference [<< /Type /SigRef /TransformMethod /UR3 >> 5] >>"},
    });
    // Cleared first, so that a warning found below comes from this one construction and not from
    // the rewrites above.
    m_Warnings.codes.clear();
    const Dictionary_Signature odd(Doc(), Obj("<< /ByteRange [0 100 200] >>"));
    // Three numbers make no whole pairs, so the member stays empty and a warning is recorded
    // instead of an error.
    EXPECT_TRUE(odd.ByteRange.empty());
    EXPECT_FALSE(m_Warnings.codes.empty());

    // A wrong /Type and a value of the wrong kind are syntax errors; a missing required
    // /TransformMethod is a structure error.
    EXPECT_EQ(LastCode([&] { Dictionary_Signature(Doc(), Obj("<< /Type /Annot >>")); }), Code(ERR_PDF_SYNTAX));
    EXPECT_EQ(LastCode([&] { Dictionary_SignatureReference(Doc(), Obj("<< /Type /SigRef >>")); }),
              Code(ERR_PDF_STRUCTURE));
    EXPECT_EQ(LastCode([&] { Dictionary_SignatureReference(Doc(), Obj("<< /TransformMethod (DocMDP) >>")); }),
              Code(ERR_PDF_SYNTAX));
    EXPECT_EQ(Rewritten<Dictionary_SignatureReference>(
                  "<< /Type /SigRef /DigestLocation [1 2] /TransformMethod /FieldMDP /Data 10 0 R /DigestMethod /MD5"
                  " /TransformParams << /Action /All >> /DigestValue <00FF> >>"),
              Canon("<< /Type /SigRef /TransformMethod /FieldMDP /TransformParams << /Action /All >> /Data 10 0 R"
                    " /DigestMethod /MD5 /DigestValue <00FF> /DigestLocation [1 2] >>"));

    // Create does not look at /Type; the parser does.
    EXPECT_TRUE(Dictionary_Signature::Create(Doc(), Ref(kInteger), true).IsEmpty());
    // With false as the last argument, the same reference that was turned down above gives a
    // pointer that is not empty.
    const Dictionary_Signature::Ptr unchecked = Dictionary_Signature::Create(Doc(), Ref(kInteger), false);
    ASSERT_FALSE(unchecked.IsEmpty());
    // The arrow operator is called by name because the parse, and so the error, comes with the
    // first dereference.
    EXPECT_EQ(LastCode([&] { unchecked.operator->(); }), Code(ERR_PDF_SYNTAX));
    EXPECT_FALSE(Dictionary_Signature::Create(Doc(), Ref(kUntyped), true).IsEmpty());
}

TEST_F(SignatureDictionaries, PermissionsLockAndSeedValues)
{
    // The integer under /UR3 is no signature, yet it is kept and takes its place behind /DocMDP.
    ExpectRewrites<ADP::Dictionary_Permissions>({
        {"<< /UR3 5 /DocMDP 12 0 R >>", "<< /DocMDP 12 0 R /UR3 5 >>"},
        {"<< /UR << /Type /Sig /Filter /X >> >>", "<< /UR << /Type /Sig /Filter /X >> >>"},
    });
    EXPECT_EQ(Text(ADP::Dictionary_Permissions().SaveSerialize()), "<< >>");
    // A referenced signature is not read with the permissions.
    const ADP::Dictionary_Permissions held(Doc(), Obj("<< /DocMDP 12 0 R >>"));
    // Looks at the stored object directly, because going through the pointer would load the
    // signature and defeat the check.
    EXPECT_FALSE(held.DocMDP.GetRef()->m_Object);

    // The lock accepts a foreign /Type and writes it back as it was read.
    EXPECT_EQ(Rewritten<ADP::Dictionary_SignatureFieldLock>("<< /Fields [(a)] /Action /Include /Type /Any >>"),
              Canon("<< /Type /Any /Action /Include /Fields [(a)] >>"));
    EXPECT_EQ(Rewritten<ADP::Dictionary_SignatureFieldSeedValue>(
                  "<< /Ff 7 /AddRevInfo true /Cert << /URL (http://ca.example) /Subject [(s)] /Ff 2 >> /V 1.5"
                  " /Filter /Adobe.PPKLite /Type /SV /Reasons [(r)] >>"),
              Canon("<< /Type /SV /Filter /Adobe.PPKLite /V 1.5 /Cert << /URL (http://ca.example) /Ff 2"
                    " /Subject [(s)] >> /AddRevInfo true /Ff 7 /Reasons [(r)] >>"));

    const ADP::Dictionary_CertificateSeedValue certificate(Doc(), Obj("<< /URL 24 0 R /URLType /Browser >>"));
    EXPECT_EQ(certificate.URL.size(), 17u);
    EXPECT_EQ(Text(certificate.SaveSerialize()), Canon("<< /URL (http://ca.example) /URLType /Browser >>"));
    // An empty URL counts as none, so its key is not written.
    EXPECT_EQ(Rewritten<ADP::Dictionary_CertificateSeedValue>("<< /URL () >>"), "<< >>");
    // A URL that is not 7-bit text is kept as read.
    EXPECT_EQ(Rewritten<ADP::Dictionary_CertificateSeedValue>("<< /URL <FF> /Ff 1 >>"), Canon("<< /URL <FF> /Ff 1 >>"));
}

TEST_F(SignatureDictionaries, LegalAttestationCarriesItsCounts)
{
    // The counts run from 1 to 20 without a repeat, so two members exchanged in reading or writing
    // would change the text.
    const std::string all =
        "<< /JavaScriptActions 1 /LaunchActions 2 /URIActions 3 /MovieActions 4 /SoundActions 5"
        " /HideAnnotationActions 6 /GoToRemoteActions 7 /AlternateImages 8 /ExternalStreams 9 /TrueTypeFonts 10"
        " /ExternalRefXobjects 11 /ExternalOPIdicts 12 /NonEmbeddedFonts 13 /OP 14 /HT 15 /TR 16 /UCR 17 /BG 18"
        " /FL 19 /Annotations 20 /OptionalContent true /Attestation <00FF> >>";
    const ADP::Dictionary_LegalAttestation legal(Doc(), Obj(all));
    EXPECT_EQ(legal.ExternalRefXobjects->m_Value, 11);
    // The length is passed because the first byte is zero; built from the pointer alone, the
    // string would be empty.
    EXPECT_EQ(legal.Attestation->m_Value, std::string("\0\xFF", 2));
    EXPECT_EQ(Text(legal.SaveSerialize()), Canon(all));
    // A name where a count belongs is kept in the place of its key, ahead of /OP, and /DevDepGS_OP
    // moves behind /OP.
    EXPECT_EQ(Rewritten<ADP::Dictionary_LegalAttestation>("<< /DevDepGS_OP 1 /JavaScriptActions /None /OP 2 >>"),
              Canon("<< /JavaScriptActions /None /OP 2 /DevDepGS_OP 1 >>"));
}
