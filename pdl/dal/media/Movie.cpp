#include "pdl/dal/media/Movie.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/catalog/Dictionary_Name.h"
#include "pdl/adp/files/Dictionary_EmbeddedFileParameter.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/files/Stream_File.h"
#include "pdl/adp/multimedia/Dictionary_Movie.h"
#include "pdl/adp/trees/NameTree.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/MediaFiles.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_MovieActivation> ActivationHandle;

} // namespace

Movie::Movie(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : Annotation(annotation, page, core)
{
    RequireType(Type::Movie);
}

Movie::Movie(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
             const PDL::RectAltUS& rect, const std::wstring& name)
    : Annotation(core, annotation, page, Type::Movie, rect, name)
{
}

std::u16string Movie::GetMovieTitle() const
{
    const ADP::Memory::SwapablePtr<ADP::TextString> title = Dict().Movie_T;
    if (title.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    return title->m_Value;
}

void Movie::SetMovieTitle(const std::u16string& title)
{
    Dict();
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    ADP::Memory::SwapablePtr<ADP::TextString> text(new ADP::TextString());
    text->m_Value = title;
    dict->Movie_T = text;
    SetModificationDate();
}

bool Movie::IsBooleanActivated() const
{
    const ADP::Memory::SwapablePtr<ADP::Boolean> activated = Dict().Movie_A;
    if (activated.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    return activated->m_Value;
}

void Movie::SetBooleanActivation(bool activated)
{
    Dict();
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    dict->Movie_A.Reset(new ADP::Boolean(activated));
    SetModificationDate();
}

bool Movie::IsActivationDictionaryPresent() const
{
    return !Dict().Movie_A_Activation.IsEmpty();
}

ActivationHandle Movie::Activation() const
{
    const ActivationHandle activation = Dict().Movie_A_Activation;
    if (activation.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    return activation;
}

ActivationHandle Movie::ActivationForChange()
{
    AnnotHandle dict = GetAnnotADP();
    ActivationHandle activation = Dict().Movie_A_Activation;
    if (activation.IsEmpty()) {
        dict.MarkModified();
        activation = ActivationHandle(new ADP::Dictionary_MovieActivation());
        dict->Movie_A_Activation = activation;
    } else if (activation.IsIndirect()) {
        activation.MarkModified();
    } else {
        dict.MarkModified();
    }
    return activation;
}

double Movie::GetRate() const
{
    const ActivationHandle activation = Activation();
    if (activation->Rate.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    return activation->Rate->GetAsDouble();
}

double Movie::GetVolume() const
{
    const ActivationHandle activation = Activation();
    if (activation->Volume.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    const double volume = activation->Volume->GetAsDouble();
    // NaN fails both comparisons.
    if (!(volume >= -1.0 && volume <= 1.0))
        PDL_THROW(ERR_PDF_SYNTAX);
    return volume;
}

bool Movie::GetShowControls() const
{
    const ActivationHandle activation = Activation();
    if (activation->ShowControls.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    return activation->ShowControls->m_Value;
}

Movie::PlayMode Movie::GetPlayMode() const
{
    return Activation()->PlayMode;
}

bool Movie::IsSynchronous() const
{
    const ActivationHandle activation = Activation();
    if (activation->Synchronous.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    return activation->Synchronous->m_Value;
}

void Movie::SetRate(double rate)
{
    Dict();
    ActivationHandle activation = ActivationForChange();
    SetModificationDate();
    activation->Rate.Reset(new ADP::Number(rate));
}

void Movie::SetVolume(double volume)
{
    Dict();
    ActivationHandle activation = ActivationForChange();
    SetModificationDate();
    activation->Volume.Reset(new ADP::Number(volume));
}

void Movie::SetShowControls(bool show)
{
    Dict();
    ActivationHandle activation = ActivationForChange();
    SetModificationDate();
    activation->ShowControls.Reset(new ADP::Boolean(show));
}

void Movie::SetPlayMode(PlayMode mode)
{
    Dict();
    ActivationForChange()->PlayMode = mode;
}

void Movie::SetSynchronous(bool synchronous)
{
    Dict();
    ActivationHandle activation = ActivationForChange();
    SetModificationDate();
    activation->Synchronous.Reset(new ADP::Boolean(synchronous));
}

void Movie::SetFile(const std::wstring& path)
{
    Dict();
    try {
        AnnotHandle dict = GetAnnotADP();
        ADP::Memory::SwapablePtr<ADP::Dictionary_Movie> movie = dict->Movie_Movie;
        if (movie.IsEmpty()) {
            dict.MarkModified();
            movie = ADP::Memory::SwapablePtr<ADP::Dictionary_Movie>(new ADP::Dictionary_Movie());
            dict->Movie_Movie = movie;
        }
        Core& core = *GetCore();
        if (core.Catalog.IsEmpty())
            PDL_THROW(ERR_INCONSISTENCY);
        ADP::Memory::SwapablePtr<ADP::Dictionary_Name> names = core.Catalog->Names;
        if (names.IsEmpty()) {
            core.Catalog.MarkModified();
            names = ADP::Memory::SwapablePtr<ADP::Dictionary_Name>(new ADP::Dictionary_Name());
            core.Catalog->Names = names;
        }
        if (names->EmbeddedFiles.IsEmpty()) {
            if (names.IsIndirect())
                names.MarkModified();
            else
                core.Catalog.MarkModified();
            names->EmbeddedFiles = ADP::Memory::SwapablePtr<ADP::Dictionary_Name::EmbeddedFilesTree>(
                new ADP::Dictionary_Name::EmbeddedFilesTree());
        }
        FileSpecHandle spec = NewNamedFileSpec(path);
        // Read-only: a movie file the caller may not write is still embedded.
        const std::string bytes = ReadSourceFile(path);
        FileStreamHandle stream = EmbedBytes(core, spec, bytes);
        ADP::Memory::SwapablePtr<ADP::Dictionary_EmbeddedFileParameter> params(
            new ADP::Dictionary_EmbeddedFileParameter());
        params->Size.Reset(new ADP::Integer(static_cast<long long>(bytes.size())));
        stream->Params = params;
        core.DocumentADP.AddNewObject(spec);
        if (movie.IsIndirect())
            movie.MarkModified();
        else
            dict.MarkModified();
        movie->F = spec;
    } catch (...) {
        throw CurrentStartupFailure(__PRETTY_FUNCTION__, __LINE__);
    }
}

std::string Movie::GetMovieStreamContent() const
{
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Movie> movie = Dict().Movie_Movie;
    if (movie.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    const FileSpecHandle spec = movie->F;
    if (spec.IsEmpty() || spec->EF.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const FileStreamHandle stream = FirstEmbeddedStream(spec->EF);
    return stream.IsEmpty() ? std::string() : StreamBytes(stream);
}

void Movie::ExportMovie(const std::wstring& path)
{
    Dict();
    const std::string bytes = GetMovieStreamContent();
    try {
        ReplaceFileContent(path, bytes);
    } catch (...) {
        throw CurrentStartupFailure(__PRETTY_FUNCTION__, __LINE__);
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
