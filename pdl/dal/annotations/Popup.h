#pragma once
// Popup annotations, and printer's marks. A popup with /Parent is a view of
// its markup annotation: contents, modification date, colour and title are
// read from and written to the parent; its rectangle, flags, border and open
// state are its own. A popup without /Parent is an annotation on its own.
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Popup : public Annotation {
public:
    typedef boost::shared_ptr<Popup> Ptr;
    typedef boost::shared_ptr<const Popup> ConstPtr;

    // Wraps an existing Popup dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Popup(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The base's creating constructor with the Popup type and nothing more:
    // no /Parent, so the popup is a root of its page.
    Popup(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
          const PDL::RectAltUS& rect, const std::wstring& name);

    std::wstring GetContents() const override;
    void SetContents(const std::wstring& contents) override;
    void GetModificationDate(Date& date, std::wstring& text) const override;
    ColorRGB GetColor() const override;
    void SetColor(const ColorRGB& color) override;

    bool IsMarkupPopup() const;
    // The parent, new on every call. No /Parent:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"; a parent that is not markup:
    // "PDL::ERR_PDF_STRUCTURE" with its subtype number.
    MarkupAnnotation::Ptr GetParent() const;
    // The parent's author; no /Parent: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    std::wstring GetTitle() const;
    void SetTitle(const std::wstring& title);
    // /Open, always the popup's own.
    bool GetIsOpen() const;
    void SetIsOpen(bool open);

protected:
    Popup() = default;
};

class PrinterMark : public Annotation {
public:
    typedef boost::shared_ptr<PrinterMark> Ptr;
    typedef boost::shared_ptr<const PrinterMark> ConstPtr;

    PrinterMark(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    PrinterMark(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                const PDL::RectAltUS& rect, const std::wstring& name);

protected:
    PrinterMark() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
