// Destinations at the C interface: made on a document (explicit remote,
// named), the document's named destinations listed, read and set, and the
// getters over destination handles.
#include "qvt/include/qvt.h"

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "CEL/TextConversion.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/actions/Destination.h"
#include "pdl/dal/document/Document.h"
#include "qvt/ActionHandles.h"
#include "qvt/Frame.h"
#include "qvt/HandleLists.h"
#include "qvt/Handles.h"

namespace QVT = Talvorennick::QVT;
namespace DAL = Talvorennick::PDL::DAL;
namespace ADP = Talvorennick::PDL::ADP;

namespace {

// A named destination of the document, local or remote; the name is held as
// a PDF string, the form a name-tree key takes.
QVTError CreateNamed(const char* function, unsigned line, QVTDocument document, const wchar_t* name, bool remote,
                     QVTDestination* destination)
{
    return QVT::Run(function, line, [&, qvtFunction = function]() {
        QVT_CHECK(document);
        QVT_CHECK(name);
        QVT_CHECK(destination);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        const std::string narrow = QVT::ToNarrow(name);
        const DAL::Destination::Ptr made(new DAL::Destination(doc.m_Document->GetCore(), remote, narrow, false));
        *destination = QVT::Release(std::make_unique<QVT::Destination>(made));
    });
}

// The destination behind a handle, for the getters.
DAL::Destination::Ptr DestinationOf(QVTDestination destination)
{
    return QVT::Cast<QVT::Destination>(destination).m_Destination;
}

} // namespace

QVTError QVTDocCreateExplicitRemoteDest(QVTDocument document, int pageNo, int fitType, double left, double bottom,
                                        double right, double top, double zoom, QVTDestination* destination)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(pageNo >= 1, pageNo);
        // NaN passes: it leaves the zoom absent.
        QVT_CHECK(!(zoom <= 0), zoom);
        QVT_CHECK(destination);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        const DAL::Destination::CorePtr core = doc.m_Document->GetCore();
        const std::uint32_t page = static_cast<std::uint32_t>(pageNo);
        DAL::Destination::Ptr made;
        switch (fitType) {
        case ADP::Destination::XYZ:
            made.reset(new DAL::Destination(core, true, page, left, top, zoom));
            break;
        case ADP::Destination::Fit:
        case ADP::Destination::FitB:
            made.reset(new DAL::Destination(core, true, page, fitType == ADP::Destination::FitB));
            break;
        case ADP::Destination::FitH:
        case ADP::Destination::FitBH:
            made.reset(new DAL::Destination(core, true, page, top, true, fitType == ADP::Destination::FitBH));
            break;
        case ADP::Destination::FitV:
        case ADP::Destination::FitBV:
            made.reset(new DAL::Destination(core, true, page, left, false, fitType == ADP::Destination::FitBV));
            break;
        case ADP::Destination::FitR:
            made.reset(new DAL::Destination(core, true, page, left, bottom, right, top));
            break;
        default:
            QVT_FAIL_ARG(fitType, fitType);
        }
        *destination = QVT::Release(std::make_unique<QVT::Destination>(made));
    });
}

QVTError QVTDocCreateNamedDest(QVTDocument document, const wchar_t* name, QVTDestination* destination)
{
    return CreateNamed(__PRETTY_FUNCTION__, __LINE__, document, name, false, destination);
}

QVTError QVTDocCreateNamedRemoteDest(QVTDocument document, const wchar_t* name, QVTDestination* destination)
{
    return CreateNamed(__PRETTY_FUNCTION__, __LINE__, document, name, true, destination);
}

QVTError QVTDocGetAllDestsNames(QVTDocument document, QVTMemory* memory)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(memory);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        std::set<std::wstring> names;
        for (const std::string& name : doc.m_Document->GetNamedDestsNamesToPages())
            names.insert(Talvorennick::CEL::U8BytesToWStr(name));
        QVT::ToMemory<std::set<std::wstring>, QVT::String>(std::move(names), memory);
    });
}

QVTError QVTDocGetDest(QVTDocument document, const wchar_t* name, QVTDestination* destination, QVTAction* action)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(name);
        QVT_CHECK(destination);
        QVT_CHECK(action);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        const DAL::Document::NamedDest found = doc.m_Document->GetNamedDest(QVT::ToNarrow(name));
        *destination = nullptr;
        *action = nullptr;
        if (found.first)
            *destination = QVT::Release(std::make_unique<QVT::Destination>(found.first));
        else if (found.second)
            *action = QVT::Release(std::make_unique<QVT::Action>(found.second));
        else
            QVT_FAIL(QVT::ErrorCode::inconsistency);
    });
}

QVTError QVTDocSetDest(QVTDocument document, const wchar_t* name, QVTDestination destination, QVTAction action)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(name);
        QVT_CHECK(!(destination && action));
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        if (action) {
            const DAL::Action::Ptr held = QVT::Cast<QVT::Action>(action).m_Action;
            doc.m_Document->SetNamedDest(QVT::ToNarrow(name), held);
            return;
        }
        DAL::Destination::Ptr held;
        if (destination)
            held = QVT::DestinationFor(destination, doc.m_Document->GetCore());
        doc.m_Document->SetNamedDest(QVT::ToNarrow(name), held);
    });
}

QVTError QVTDestIsExplicit(QVTDestination destination, QVTBool* isExplicit)
{
    return QVT_CALL({
        QVT_CHECK(destination);
        QVT_CHECK(isExplicit);
        *isExplicit = DestinationOf(destination)->IsExplicit() ? 1 : 0;
    });
}

QVTError QVTDestIsNamed(QVTDestination destination, QVTBool* isNamed)
{
    return QVT_CALL({
        QVT_CHECK(destination);
        QVT_CHECK(isNamed);
        *isNamed = DestinationOf(destination)->IsNamed() ? 1 : 0;
    });
}

QVTError QVTDestIsRemote(QVTDestination destination, QVTBool* isRemote)
{
    return QVT_CALL({
        QVT_CHECK(destination);
        QVT_CHECK(isRemote);
        *isRemote = DestinationOf(destination)->IsRemote() ? 1 : 0;
    });
}

QVTError QVTDestGetTarget(QVTDestination destination, QVTPage* page, int* pageNo, int* fitType, double* left,
                          double* bottom, double* right, double* top, double* zoom)
{
    return QVT_CALL({
        QVT_CHECK(destination);
        QVT_CHECK(page);
        QVT_CHECK(pageNo);
        QVT_CHECK(fitType);
        QVT_CHECK(left);
        QVT_CHECK(bottom);
        QVT_CHECK(right);
        QVT_CHECK(top);
        QVT_CHECK(zoom);
        const DAL::Destination::Ptr held = DestinationOf(destination);
        *page = nullptr;
        *pageNo = 0;
        *fitType = 0;
        *left = *bottom = *right = *top = *zoom = 0.0;

        int number = 0;
        std::unique_ptr<QVT::Page> target;
        if (held->IsRemote())
            number = QVT::ToInt(held->GetPageNo(), qvtFunction, __LINE__);
        else
            target.reset(new QVT::Page(held->GetPage()));
        // Throws for a named destination; the page handle made for it is
        // freed rather than left with the caller on failure.
        const ADP::Destination::FitType type = held->GetType();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        double l = 0, b = 0, r = 0, t = 0, z = 1;
        switch (type) {
        case ADP::Destination::XYZ:
            l = held->GetLeft();
            t = held->GetTop();
            z = held->GetZoom();
            // An unchanged zoom reads as NaN whether held as 0 or absent.
            if (z == 0 || std::isnan(z))
                z = nan;
            break;
        case ADP::Destination::FitH:
        case ADP::Destination::FitBH:
            t = held->GetTop();
            break;
        case ADP::Destination::FitV:
        case ADP::Destination::FitBV:
            l = held->GetLeft();
            break;
        case ADP::Destination::FitR:
            l = held->GetLeft();
            b = held->GetBottom();
            r = held->GetRight();
            t = held->GetTop();
            break;
        default:
            break;
        }
        *pageNo = number;
        *fitType = static_cast<int>(type);
        *left = l;
        *bottom = b;
        *right = r;
        *top = t;
        *zoom = z;
        if (target)
            *page = QVT::Release(std::move(target));
    });
}

QVTError QVTDestGetName(QVTDestination destination, QVTString* name)
{
    return QVT_CALL({
        QVT_CHECK(destination);
        QVT_CHECK(name);
        const DAL::Destination::Ptr held = DestinationOf(destination);
        std::string bytes = held->GetName();
        if (bytes.empty())
            bytes = held->GetString();
        *name = QVT::NewStringFromNarrow(bytes);
    });
}
