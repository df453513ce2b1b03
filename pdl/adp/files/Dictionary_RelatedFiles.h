#pragma once
// The related-files dictionary of a file specification (/RF): per platform
// key, an array of file names (strings) each followed by the embedded file
// stream that holds the file.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Stream_File;
class String;
template <class A, class B>
class Array2;

class Dictionary_RelatedFiles : public TypedDictionary<Dictionary_RelatedFiles> {
    PDL_ADP_TYPED(Dictionary_RelatedFiles)

    // The elements in order, each a name or a stream; the pairing is the
    // reader's business.
    typedef Array2<Memory::SwapablePtr<String>, Memory::SwapablePtr<Stream_File> > RelatedFilesArray;

    Memory::SwapablePtr<RelatedFilesArray> F;
    Memory::SwapablePtr<RelatedFilesArray> UF;
    Memory::SwapablePtr<RelatedFilesArray> DOS;
    Memory::SwapablePtr<RelatedFilesArray> Mac;
    Memory::SwapablePtr<RelatedFilesArray> Unix;
};

typedef Dictionary_RelatedFiles::Ptr Dictionary_RelatedFilesPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
