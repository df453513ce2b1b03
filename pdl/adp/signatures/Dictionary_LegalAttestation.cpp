/*
 * Maps the keys of the legal attestation dictionary one to one onto handle members, with no custom
 * reader or writer and no required entry.
 */
#include "pdl/adp/signatures/Dictionary_LegalAttestation.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_LegalAttestation)
{
    // Each key is spelled exactly like its member, including the lower-case letters in
    // ExternalRefXobjects and ExternalOPIdicts; changing a key string would make the schema look
    // for another entry. The entries are Integer handles except OptionalContent, a Boolean, and
    // Attestation, a String.
    return Schema<Self>()
        .Member("JavaScriptActions", &Self::JavaScriptActions)
        .Member("LaunchActions", &Self::LaunchActions)
        .Member("URIActions", &Self::URIActions)
        .Member("MovieActions", &Self::MovieActions)
        .Member("SoundActions", &Self::SoundActions)
        .Member("HideAnnotationActions", &Self::HideAnnotationActions)
        .Member("GoToRemoteActions", &Self::GoToRemoteActions)
        .Member("AlternateImages", &Self::AlternateImages)
        .Member("ExternalStreams", &Self::ExternalStreams)
        .Member("TrueTypeFonts", &Self::TrueTypeFonts)
        .Member("ExternalRefXobjects", &Self::ExternalRefXobjects)
        .Member("ExternalOPIdicts", &Self::ExternalOPIdicts)
        .Member("NonEmbeddedFonts", &Self::NonEmbeddedFonts)
        .Member("OP", &Self::OP)
        .Member("HT", &Self::HT)
        .Member("TR", &Self::TR)
        .Member("UCR", &Self::UCR)
        .Member("BG", &Self::BG)
        .Member("FL", &Self::FL)
        .Member("Annotations", &Self::Annotations)
        .Member("OptionalContent", &Self::OptionalContent)
        .Member("Attestation", &Self::Attestation);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
