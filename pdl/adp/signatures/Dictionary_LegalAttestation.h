#pragma once
// The legal attestation dictionary, the catalog's /Legal: counts of the
// content that could change a document's appearance, which a signer may
// attest to. Nothing is interpreted.
#include "pdl/adp/Strings.h"
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_LegalAttestation : public TypedDictionary<Dictionary_LegalAttestation> {
    PDL_ADP_TYPED(Dictionary_LegalAttestation)

    // Counts. The six device-dependent graphics state counts are under the
    // short keys (/OP, /HT, ...); /ExternalRefXobjects is spelled so.
    Memory::SwapablePtr<Integer> JavaScriptActions;
    Memory::SwapablePtr<Integer> LaunchActions;
    Memory::SwapablePtr<Integer> URIActions;
    Memory::SwapablePtr<Integer> MovieActions;
    Memory::SwapablePtr<Integer> SoundActions;
    Memory::SwapablePtr<Integer> HideAnnotationActions;
    Memory::SwapablePtr<Integer> GoToRemoteActions;
    Memory::SwapablePtr<Integer> AlternateImages;
    Memory::SwapablePtr<Integer> ExternalStreams;
    Memory::SwapablePtr<Integer> TrueTypeFonts;
    Memory::SwapablePtr<Integer> ExternalRefXobjects;
    Memory::SwapablePtr<Integer> ExternalOPIdicts;
    Memory::SwapablePtr<Integer> NonEmbeddedFonts;
    Memory::SwapablePtr<Integer> OP;
    Memory::SwapablePtr<Integer> HT;
    Memory::SwapablePtr<Integer> TR;
    Memory::SwapablePtr<Integer> UCR;
    Memory::SwapablePtr<Integer> BG;
    Memory::SwapablePtr<Integer> FL;
    Memory::SwapablePtr<Integer> Annotations;
    Memory::SwapablePtr<Boolean> OptionalContent;
    // The raw bytes.
    Memory::SwapablePtr<String> Attestation;
};

typedef Dictionary_LegalAttestation::Ptr Dictionary_LegalAttestationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
