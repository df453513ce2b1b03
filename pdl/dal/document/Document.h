#pragma once
// The document of the document layer: created with one empty page or opened
// from a stream, saved in place or into a new stream, with its snapshots,
// its lock and its information and metadata. The C interface holds it
// through a shared pointer; every object made from it holds its core.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/catalog/Dictionary_DocumentInformation.h"
#include "pdl/adp/catalog/Dictionary_ViewerPreferences.h"
#include "pdl/cos/encryption/SecurityHandler.h"
#include "pdl/cos/SignatureTypes.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Date.h"
#include "pdl/dal/DocumentOptions.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/StandardFont.h"
#include "pdl/dal/fontkit/Fonts.h"
#include "pdl/dal/images/Image.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace CEL {
class ProgressMonitor;
}
namespace PDL {
namespace DAL {

class Action;
class Attachment;
class Destination;
class Image;
class Signature;
class EmbeddedFile;
class Outline;

class Font;

class Document {
public:
    typedef boost::shared_ptr<Document> Ptr;
    typedef boost::shared_ptr<const Document> ConstPtr;

    // A new PDF 1.7 document with one empty page of DefPageWidth by
    // DefPageHeight points; it has no stream of its own until SaveTo.
    explicit Document(const DocumentOptions& options);
    // The document of the PDF file in `stream`, which becomes its own
    // stream. `monitor` may be null; cancelling fails with "CEL::aborted".
    Document(IO::Stream::Ptr stream, COS::SecurityHandler::Ptr handler, const DocumentOptions& options,
             CEL::ProgressMonitor* monitor);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    virtual ~Document() = default;

    void InitDefPageDimensions();
    Core::Ptr GetCore() const { return DocCore; }
    bool IsModified() const;

    // Saves into the document's own stream; a modified document first gets
    // /ModDate. Fails before anything changes when the document has no
    // stream of its own ("PDL::ERR_NOT_INITIALIZED") or a read-only one
    // ("PDL::ERR_FILE_READ_ONLY").
    void Save(CEL::ProgressMonitor* monitor);
    // Writes the complete document into `target` (empty and writable, else
    // "PDL::ERR_WRONG_PARAM" before anything changes), on which the document
    // continues.
    void SaveTo(IO::Stream::Ptr target, CEL::ProgressMonitor* monitor);

    // The callers' lock: recursive, never taken by the library.
    void Lock();
    bool TryLock();
    void Unlock();

    // Snapshots of the whole document.
    std::size_t TakeSnapshot();
    std::size_t Undo(bool keepForRedo);
    std::size_t GetUndoSteps() const;
    std::size_t Redo();
    std::size_t GetRedoSteps() const;

    // --- Information and metadata ---

    // An empty text removes the entry. Writing marks the dictionary modified
    // even when the text is the same.
    std::u16string GetTitle() const;
    std::u16string GetAuthor() const;
    std::u16string GetSubject() const;
    std::u16string GetKeywords() const;
    std::u16string GetCreator() const;
    void SetTitle(const std::u16string& text);
    void SetAuthor(const std::u16string& text);
    void SetSubject(const std::u16string& text);
    void SetKeywords(const std::u16string& text);
    void SetCreator(const std::u16string& text);
    // No usable date of that kind: "PDL::ERR_OBJECT_NOT_FOUND".
    Date GetCreationDate() const;
    Date GetModDate() const;
    ADP::Dictionary_DocumentInformation::Trapped GetTrapped() const;
    // The XMP packet as bytes; empty without a metadata stream.
    void GetMetadata(std::string& xmp) const;
    // An empty packet removes the metadata stream; the same bytes change
    // nothing.
    void SetMetadata(const std::string& xmp) const;

    // --- Named destinations ---

    // A value holds a local explicit destination or a go-to action.
    typedef std::pair<boost::shared_ptr<Destination>, boost::shared_ptr<Action> > NamedDest;
    // Every name of the catalog's /Dests and of the /Names /Dests tree.
    std::set<std::string> GetNamedDestsNames() const;
    // An empty name: "PDL::ERR_WRONG_PARAM"; in neither table, or an entry
    // too damaged to read: "PDL::ERR_OBJECT_NOT_FOUND" with the name (damage
    // to other entries does not matter); an action other than go-to:
    // "PDL::ERR_PDF_STRUCTURE" with the name and the action type.
    NamedDest GetNamedDest(const std::string& name) const;
    // Sets the name, or removes it with an empty pointer. A named or remote
    // destination: "PDL::ERR_WRONG_PARAM" with the name.
    void SetNamedDest(const std::string& name, const boost::shared_ptr<Destination> destination);
    void SetNamedDest(const std::string& name, const boost::shared_ptr<Action> action);
    std::map<std::string, NamedDest> GetNamedDests() const;
    // The names GetNamedDest finds whose target is a page of this document
    // (by page object, directly or through a go-to action); damaged entries
    // are left out with a warning, as are targets elsewhere or nowhere.
    std::set<std::string> GetNamedDestsNamesToPages() const;
    // Replaces the whole table (a destination wins over an action of the same
    // entry); every entry is checked before anything changes.
    void SetNamedDests(const std::map<std::string, NamedDest>& table);

    // --- Pages (1-based numbers; the page list and the page tree change
    // together, every /Count kept equal to the pages below it) ---

    // The count walks the whole page tree; a page and HasPages walk it only
    // up to the pages they name.
    std::uint32_t GetPagesNum() const;
    // n = 0 or beyond the count: "PDL::ERR_WRONG_PARAM" with n and the count.
    Page::Ptr GetPage(const std::uint32_t n) const;
    // Whether the document has `count` pages.
    bool HasPages(const std::uint32_t count) const;
    std::vector<Page::Ptr> GetPages() const;
    void GetPages(std::vector<Page::Ptr>& pages) const;
    // A new empty page of the default size that becomes page n (1 to
    // count + 1, else "PDL::ERR_OUT_OF_RANGE" with n).
    Page::Ptr AddPage(const std::uint32_t n);
    // Removes page n with the outline items that lead to it and its
    // annotations (with the popups they name); with `deep` also its content
    // streams and the XObjects of its own resources (the next save then
    // rewrites the file). What else the document still reaches stays: an
    // annotation another page lists, the popup of an annotation that stays,
    // a stream of another page, what a field or a name tree names. The only
    // page: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"; a page the list holds
    // twice, or whose kid in the tree cannot be told (WalkedParent):
    // "PDL::ERR_PDF_STRUCTURE" with n, before any change.
    void DeletePage(const std::uint32_t n, const bool deep);
    // Pages first to first + count - 1, each as DeletePage deletes it, one
    // after the other; what may go with them is told by one walk of what the
    // document reaches once they are gone, so that what only they shared
    // goes too. A failure leaves the pages before it deleted, and what only
    // they reached goes.
    void DeletePages(const std::uint32_t first, const std::uint32_t count, const bool deep);
    // Page `from` becomes page `to`, keeping the attributes it inherited.
    void MovePage(const std::uint32_t from, const std::uint32_t to);
    // Removes `node` when its /Kids is empty, then each ancestor so emptied.
    void DeleteEmptyNodes(ADP::Memory::SwapablePtr<ADP::Dictionary_PageTreeNode> node);

    // Copies the listed pages of `source` (1-based, any order, duplicates
    // allowed; the source may be this document) so that the first copy
    // becomes page `position`; the copies keep the source's order. Each copy
    // takes exactly what its page reaches, and the attributes it inherited.
    // Cancelling is honoured until the copying begins.
    void CopyPagesFrom(const Document& source, std::vector<std::uint32_t> pages, const std::uint32_t position,
                       CEL::ProgressMonitor* monitor);

    // --- Outline (top level) and open action ---

    // 0 without /Outlines.
    std::size_t GetOutlineNum() const;
    // The item at a 0-based index; no /Outlines: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"
    // (as for RemoveOutline, IsOutlinesOpen and SetOutlinesOpen).
    boost::shared_ptr<Outline> GetOutline(std::size_t index) const;
    void GetOutlines(std::vector<boost::shared_ptr<Outline> >& items) const;
    // A new top-level item at `position` (the count appends); creates
    // /Outlines when absent.
    boost::shared_ptr<Outline> InsertOutline(std::size_t position, const std::wstring& title,
                                             boost::shared_ptr<Destination> destination);
    // Unlinks the item; /Outlines goes when no item is left.
    void RemoveOutline(std::size_t index);
    bool IsOutlinesOpen() const;
    void SetOutlinesOpen(bool open);

    // At most one member set; none when the document has no open action.
    typedef std::pair<boost::shared_ptr<Destination>, boost::shared_ptr<Action> > OpenAction;
    OpenAction GetOpenAction() const;
    // A local destination (written as an array, a name or a string) or an
    // action; a null pointer removes the open action. A remote destination,
    // or a destination or action of another document (its objects are not
    // this document's): "PDL::ERR_WRONG_PARAM". Nothing changes on failure.
    void SetOpenAction(boost::shared_ptr<Destination> destination);
    void SetOpenAction(boost::shared_ptr<Action> action);

    // --- Viewer preferences, page layout and page mode ---
    // A getter answers the default when the catalog has no viewer
    // preferences; a setter that changes a value creates them (inside the
    // catalog) and marks what the next save must write again. No catalog:
    // "PDL::ERR_INCONSISTENCY".

    typedef ADP::Dictionary_ViewerPreferences ViewerPreferences;
    bool GetHideToolbar() const;
    void SetHideToolbar(bool value);
    bool GetHideMenubar() const;
    void SetHideMenubar(bool value);
    bool GetHideWindowUI() const;
    void SetHideWindowUI(bool value);
    bool GetFitWindow() const;
    void SetFitWindow(bool value);
    bool GetCenterWindow() const;
    void SetCenterWindow(bool value);
    bool GetDisplayDocTitle() const;
    void SetDisplayDocTitle(bool value);
    // UseNone unless the page mode is FullScreen; setting it otherwise:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    ViewerPreferences::NonFullScreenPageMode GetNonFullScreenPageMode() const;
    void SetNonFullScreenPageMode(ViewerPreferences::NonFullScreenPageMode value);
    ViewerPreferences::Direction GetDirection() const;
    void SetDirection(ViewerPreferences::Direction value);
    ViewerPreferences::Boundary GetViewArea() const;
    void SetViewArea(ViewerPreferences::Boundary value);
    ViewerPreferences::Boundary GetViewClip() const;
    void SetViewClip(ViewerPreferences::Boundary value);
    ViewerPreferences::Boundary GetPrintArea() const;
    void SetPrintArea(ViewerPreferences::Boundary value);
    ViewerPreferences::Boundary GetPrintClip() const;
    void SetPrintClip(ViewerPreferences::Boundary value);
    ViewerPreferences::PrintScaling GetPrintScaling() const;
    void SetPrintScaling(ViewerPreferences::PrintScaling value);
    ViewerPreferences::Duplex GetDuplex() const;
    void SetDuplex(ViewerPreferences::Duplex value);
    ViewerPreferences::PickTrayByPDFSize GetPickTrayByPDFSize() const;
    void SetPickTrayByPDFSize(ViewerPreferences::PickTrayByPDFSize value);
    // Pairs of first and last page; the getter empties `range` first. An odd
    // number of elements: "PDL::ERR_WRONG_PARAM".
    void GetPrintPageRange(std::vector<std::uint32_t>& range) const;
    void SetPrintPageRange(const std::vector<std::uint32_t>& range);
    // 1 to 5, else "PDL::ERR_OUT_OF_RANGE" with the count.
    std::uint32_t GetNumCopies() const;
    void SetNumCopies(std::uint32_t count);
    ADP::Dictionary_Catalog::PageLayout GetPageLayout() const;
    void SetPageLayout(ADP::Dictionary_Catalog::PageLayout value);
    ADP::Dictionary_Catalog::PageMode GetPageMode() const;
    void SetPageMode(ADP::Dictionary_Catalog::PageMode value);

    // --- Images ---

    // An image file (by path or in memory) as a new image XObject of the
    // document. An empty path: "PDL::ERR_WRONG_PARAM"; nothing there:
    // "PDL::ERR_WRONG_PARAM" with the path; null or empty bytes:
    // "PDL::ERR_WRONG_PARAM" with both truths; then the errors of reading
    // the file.
    Image::Ptr AddImage(const std::wstring& path);
    Image::Ptr AddImage(const std::uint8_t* bytes, std::size_t length);
    // Packed samples of `colorSpace` (rows of the least row size, `stride`
    // bytes apart in `samplesSize` bytes), with an optional alpha plane of
    // its own size that becomes the soft mask (null samples and zero sizes
    // for none). Zero sizes or null samples: "PDL::ERR_WRONG_PARAM" (width,
    // stride, height, or the alpha's); bits not 1, 2, 4, 8, 16:
    // "PDL::ERR_WRONG_PARAM" (the bits); a stride shorter than a row:
    // "PDL::ERR_WRONG_PARAM" (stride, row); a buffer shorter than its rows:
    // "PDL::ERR_SMALL_BUFFER" (its size, the bytes needed). A 16-bit image
    // raises the document to PDF 1.5.
    Image::Ptr AddImage(std::uint32_t width, std::uint32_t stride, std::uint32_t height, ColorSpace colorSpace,
                        std::uint8_t bits, const std::uint8_t* samples, std::size_t samplesSize,
                        std::uint32_t alphaWidth, std::uint32_t alphaStride, std::uint32_t alphaHeight,
                        std::uint8_t alphaBits, const std::uint8_t* alphaSamples, std::size_t alphaSize);
    // Deletes the image's XObject; pages that use it keep their reference.
    // Null or of another document: "PDL::ERR_WRONG_PARAM"; an inline image:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"; no XObject: "PDL::ERR_OBJECT_NOT_FOUND".
    void DeleteImage(const Image::Ptr image);
    // An image of `source` as an image of this document: the XObject (or an
    // inline image's colour space) copied with what it reaches, encoded
    // image data kept as encoded; /Alternates, /StructParent, /OPI and
    // /Metadata held as indirect objects become null.
    Image::Ptr CopyImageFrom(const Document& source, const Image& image);

    // --- Identifiers, encryption and permissions ---

    // The two file identifiers as held. A PDF 1.0 document:
    // "PDL::ERR_PDF_INCOMPATIBLE_VERSION".
    void GetID(std::string& first, std::string& second) const;
    // The handler the next save encrypts with (empty: none); true when it
    // changed. Settings the save could not write fail here, before any change.
    bool Encrypt(COS::SecurityHandler::Ptr handler);
    bool Decrypt();
    // Whether the next save encrypts.
    bool IsEncrypted();
    // 0xF3C for an owner, else /P & 0xF3F; no handler for the next save:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    std::uint32_t GetPermissions() const;
    // Not provided: "PDL::ERR_NOT_IMPLEMENTED".
    std::vector<COS::SigCertID> SigListCertificates() const;
    // True when the PKCS#12 file opens with its password; every other outcome
    // fails.
    bool SigCheckCertificate(const COS::SigCertSel& certificate) const;

    // --- Signing (DocumentSigning.cpp) ---

    // The signed signature fields, one entry per widget, in page and /Annots
    // order. Cancelling fails with "CEL::aborted"; a one-page document
    // reports nothing.
    std::vector<boost::shared_ptr<Signature> > SigGetSignatures(CEL::ProgressMonitor* monitor) const;
    // A new signature field on page `pageNo` at `rect`, named "Signature" and
    // the first number no field of the form uses, signed with `certificate`
    // by the next save. Checked before anything changes: the page number
    // ("PDL::ERR_WRONG_PARAM" with the number and the count), the
    // certificate (as SigCheckCertificate) and a signature already waiting
    // for the save ("PDL::ERR_OBJECT_ALREADY_EXISTS").
    boost::shared_ptr<Signature> Sign(const boost::shared_ptr<const Image>& image, std::uint32_t pageNo,
                                      const PDL::RectAltUS& rect, const COS::SigCertSel& certificate);

    // --- Attachments and embedded files ---

    // The entries of /Names /EmbeddedFiles in tree order (the vector is
    // emptied first). No catalog: "PDL::ERR_INCONSISTENCY".
    void GetAttachments(std::vector<boost::shared_ptr<Attachment> >& attachments) const;
    // Embeds the file's bytes (the file is only read) under the path's last
    // component; /F and /UF hold the file name. A name already in the tree:
    // "PDL::ERR_OBJECT_ALREADY_EXISTS", the new objects left unreferenced.
    void AddAttachment(const std::wstring& path);
    // `data` under `name`, the file specification direct in the tree.
    void AddAttachment(const std::string& name, const std::string& data);
    // Unlinks every entry whose file specification has `name` in /UF, else
    // in /F, /Mac or /Unix; the objects stay. No match changes nothing.
    void RemoveAttachment(const std::wstring& name);
    // A file specification and its stream as new objects, outside the tree.
    boost::shared_ptr<EmbeddedFile> AddEmbeddedFile(const std::wstring& path);
    // Deletes the file specification object (not its stream). Null:
    // "PDL::ERR_WRONG_PARAM"; no file specification, or not an object of
    // this document: "PDL::ERR_OBJECT_NOT_FOUND".
    void RemoveEmbeddedFile(const boost::shared_ptr<EmbeddedFile> file);

    // --- Fonts ---

    // Each font once, at its first place: the indirect fonts of the pages'
    // own resources and, depth first, of the forms they name (page order,
    // resource-name order), then the document's standard fonts in table
    // order, then its fonts added from files in the order added. An empty
    // page handle: "PDL::ERR_INCONSISTENCY".
    void GetDocumentFonts(std::vector<boost::shared_ptr<Font> >& fonts) const;
    // (name, file path) of each installed font, in the index's order.
    void GetSystemFonts(FontKit::Fonts::SystemFontList& fonts) const;
    // The document's one dictionary of the standard font. Outside 0 to 13:
    // "PDL::ERR_WRONG_PARAM".
    boost::shared_ptr<Font> AddStandardFont(StandardFont font);
    // The last font recorded under that PostScript name and flag, else the
    // first installed font of that name added from its file; neither:
    // "PDL::ERR_OBJECT_NOT_FOUND" with the name.
    boost::shared_ptr<Font> AddSystemFont(const std::string& name, bool embed);
    // The font recorded for the same path text and flag, else a new one.
    boost::shared_ptr<Font> AddFont(const std::wstring& path, bool embed);
    // Always a new font; the bytes are read during the call only.
    boost::shared_ptr<Font> AddFont(const unsigned char* data, unsigned long size, bool embed);
    // Deletes a font the library added (recorded, standard or from memory)
    // that no page uses. Null, a standard font by value, a direct dictionary
    // or a font of another document: "PDL::ERR_WRONG_PARAM"; used by a page
    // or a form it draws: "PDL::ERR_OBJECT_BUSY"; brought by the file:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION" (both with the object number).
    void DeleteFont(boost::shared_ptr<Font> font);
    // The font of `source` made usable here: a standard font by value stays
    // one; a dictionary is copied with all it refers to, once per source
    // object (recorded in VarskSysFonts under the source's identifiers and
    // the object's number). A font of another document than `source`:
    // "PDL::ERR_WRONG_PARAM".
    boost::shared_ptr<Font> CopyFontFrom(const Document& source, const Font& font);

    Core::Ptr DocCore;
    double DefPageWidth = 612;
    double DefPageHeight = 792;

private:
    void SetModDate();
    ADP::Memory::SwapablePtr<ADP::Dictionary_DocumentInformation> InfoHandle() const;
    std::u16string GetText(ADP::TextString ADP::Dictionary_DocumentInformation::*member) const;
    void SetText(ADP::TextString ADP::Dictionary_DocumentInformation::*member, const std::u16string& text);
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
