// Submit-form and reset-form actions through the C interface: made over
// field handles, put on links, saved, read back through the getters and
// checked with qpdf. Links are made and read through the document layer here
// (the link functions of the interface are not in this library yet);
// everything else goes through qvt.h.
#include <array>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "FormDocTestSupport.h"
#include "QvtTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/annotations/Link.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"
#include "qvt/include/qvt.h"

namespace QvtTest {
namespace {

namespace DAL = Talvorennick::PDL::DAL;
namespace QVT = Talvorennick::QVT;

// The seven option flags of a submit-form action, in argument order.
typedef std::array<QVTBool, 7> Options;

// What the getters of a submit-form action report.
struct SubmitValues {
    // The number fields start at -1, which none of the expected results uses, so a getter that
    // reports success without writing its output shows up as a wrong value instead of passing for
    // a 0 or a 1.
    std::wstring url;
    std::vector<unsigned long> widgets;
    int include = -1;
    int noValueFields = -1;
    int format = -1;
    int method = -1;
    Options options{{-1, -1, -1, -1, -1, -1, -1}};
};

// Submit and Reset make an action, AddLink puts it on a page, Links and ActionHandle fetch it back
// from a reopened file, and ReadSubmit and ReadReset turn it into plain values to compare.
// StoredAction and ActionJson go round the library and ask qpdf what the saved file holds. The
// helpers check with EXPECT rather than ASSERT, because a fatal assertion can only be used in a
// function returning void; after a failed check they carry on and still return a value.
class QvtFormActions : public FormDocTest {
protected:
    // Options o goes out as seven separate arguments in index order, so the position in the array
    // decides which flag is meant: o[0] is submit coordinates and o[6] is embed form, the same
    // order in which ReadSubmit lists its getters.
    Owned Submit(const std::vector<QVTField>& fields, QVTBool include, QVTBool noValueFields, int format,
                 int method, const Options& o, const wchar_t* url = L"https://example.com/form")
    {
        // An empty list is passed as a null pointer with count 0. The interface refuses count 0
        // together with an array, and data() of an empty vector is not guaranteed to be null, so
        // the pointer is chosen explicitly.
        QVTSubmitFormAction action = nullptr;
        EXPECT_EQ(Failure(QVTDocCreateSubmitFormAction(m_Doc.get(), url, static_cast<int>(fields.size()),
                                                       fields.empty() ? nullptr : fields.data(), include,
                                                       noValueFields, format, method, o[0], o[1], o[2], o[3], o[4],
                                                       o[5], o[6], &action)),
                  "");
        return Owned(action);
    }
    Owned Reset(const std::vector<QVTField>& fields, QVTBool include)
    {
        // The same rule for an empty list holds here: count 0 goes with a null array. With include
        // 0 that makes an action for every field; with include 1 the interface answers 3008, so
        // Reset({}, 1) would fail its check.
        QVTResetFormAction action = nullptr;
        EXPECT_EQ(Failure(QVTDocCreateResetFormAction(m_Doc.get(), static_cast<int>(fields.size()),
                                                      fields.empty() ? nullptr : fields.data(), include, &action)),
                  "");
        return Owned(action);
    }

    // The widgets of the fields a list getter hands out; none for an empty
    // list, which the getter must refuse.
    static std::vector<unsigned long> Widgets(QVTHandle action, QVTError (*count)(QVTHandle, int*),
                                              QVTError (*get)(QVTHandle, QVTField*))
    {
        // The submit and reset getters share these two signatures, so one helper serves both. It
        // asks for the count first, because the list getter is told no capacity and the caller
        // must bring an array that is large enough.
        int n = -1;
        EXPECT_EQ(Failure(count(action, &n)), "");
        std::vector<unsigned long> widgets;
        if (n <= 0) {
            // The refusal must also leave the output alone, hence the null handle that is checked
            // again after the call.
            QVTField untouched = nullptr;
            EXPECT_EQ("2 0", Result(get(action, &untouched)));
            EXPECT_EQ(nullptr, untouched);
            return widgets;
        }
        std::vector<QVTField> fields(static_cast<std::size_t>(n));
        EXPECT_EQ(Failure(get(action, fields.data())), "");
        // The getter hands out one handle per list entry and the caller owns them. The widget
        // number has to be read before the handle is closed; the number stays comparable
        // afterwards, also between a document and its reopened copy.
        for (QVTField field : fields) {
            widgets.push_back(WidgetNumber(field));
            QVTCloseHandle(field);
        }
        return widgets;
    }

    static SubmitValues ReadSubmit(QVTSubmitFormAction action)
    {
        SubmitValues v;
        QVTString url = nullptr;
        EXPECT_EQ(Failure(QVTSubmitFormActionGetURL(action, &url)), "");
        v.url = TakeText(url);
        v.widgets = Widgets(action, QVTSubmitFormActionGetNumOfFields, QVTSubmitFormActionGetFields);
        EXPECT_EQ(Failure(QVTSubmitFormActionInclude(action, &v.include)), "");
        EXPECT_EQ(Failure(QVTSubmitFormActionIncludeNoValueFields(action, &v.noValueFields)), "");
        EXPECT_EQ(Failure(QVTSubmitFormActionGetFormat(action, &v.format)), "");
        EXPECT_EQ(Failure(QVTSubmitFormActionGetHTMLSubmitMethod(action, &v.method)), "");
        // The order of this table is the order of Options, and so of the option arguments in
        // Submit. Moving an entry would make every test that compares options look at the wrong
        // flag.
        QVTError (*const options[])(QVTHandle, QVTBool*) = {
            QVTSubmitFormActionHTMLSubmitCoordinates,   QVTSubmitFormActionFDFIncludeAppendSaves,
            QVTSubmitFormActionFDFIncludeAnnotations,   QVTSubmitFormActionUseCanonicalDateFormat,
            QVTSubmitFormActionFDFExcludeNonUserAnnots, QVTSubmitFormActionFDFExcludeFKey,
            QVTSubmitFormActionFDFEmbedForm};
        for (std::size_t i = 0; i < v.options.size(); ++i)
            EXPECT_EQ(Failure(options[i](action, &v.options[i])), "");
        return v;
    }

    // The widgets and the include switch of a reset-form action.
    static std::pair<std::vector<unsigned long>, int> ReadReset(QVTResetFormAction action)
    {
        // The same -1 start as in SubmitValues, so that an output left unwritten matches neither 0
        // nor 1.
        QVTBool include = -1;
        EXPECT_EQ(Failure(QVTResetFormActionInclude(action, &include)), "");
        return {Widgets(action, QVTResetFormActionGetNumOfFields, QVTResetFormActionGetFields), include};
    }

    // A link at height y of the page carrying the action, as an annotation
    // handle.
    static Owned AddLink(QVTPage page, QVTAction action, double y)
    {
        // The casts reach through the C handles to the document layer objects they wrap. The link
        // gets a null destination, since what it does is given by the action.
        const boost::shared_ptr<DAL::Page>& dalPage = QVT::Cast<QVT::Page>(page).m_Page;
        // The rectangle is 100 wide and 20 high: y = 200 gives (200, 200) to (300, 220). Callers
        // step y by 40, which keeps the links of one page apart.
        const DAL::Annotation::Ptr link =
            dalPage->AddRootLink(Talvorennick::PDL::RectAltUS(200, y, 300, y + 20), false,
                                 QVT::Cast<QVT::Action>(action).m_Action, boost::shared_ptr<DAL::Destination>(), L"");
        // The link belongs to the page by now, so a caller may drop the returned handle. Only a
        // caller that needs the link as an annotation, such as the target of a hide action, has to
        // keep it.
        return Owned(QVT::ToHandle(new QVT::Annot(link)));
    }

    // The links of the first page of a document, in /Annots order.
    static std::vector<boost::shared_ptr<DAL::Link>> Links(QVTDocument document)
    {
        // Pages are counted from 1 in this call, while the annotations below are counted from 0.
        QVTPage raw = nullptr;
        EXPECT_EQ(Failure(QVTDocGetPages(document, 1, 1, &raw)), "");
        Owned page(raw);
        int count = 0;
        EXPECT_EQ(Failure(QVTPageGetNumOfAnnots(raw, &count)), "");
        std::vector<QVTAnnot> annots(static_cast<std::size_t>(count));
        if (count > 0) {
            EXPECT_EQ(Failure(QVTPageGetAnnots(raw, 0, count, annots.data())), "");
        }
        std::vector<boost::shared_ptr<DAL::Link>> links;
        // The annotations of a form page include the widgets of its fields, so the cast picks out
        // the links and passes over the rest. Each handle is given to an Owned first, whether it
        // is a link or not; the shared pointers in the result keep the links after the handles are
        // gone. Indices into the result therefore count links only, in the order in which AddLink
        // was called.
        for (QVTAnnot annot : annots) {
            Owned owned(annot);
            if (auto link = boost::dynamic_pointer_cast<DAL::Link>(QVT::Cast<QVT::Annot>(annot).m_Annotation))
                links.push_back(link);
        }
        return links;
    }
    static Owned ActionHandle(const boost::shared_ptr<DAL::Link>& link)
    {
        // A link without an action gives an empty Owned rather than a handle around a null
        // pointer.
        const boost::shared_ptr<DAL::Action> action = link->GetAction();
        return Owned(action ? QVT::ToHandle(new QVT::Action(action)) : nullptr);
    }

    // The dictionary of a link's action as qpdf shows it.
    static std::string StoredAction(const std::string& path, const boost::shared_ptr<DAL::Link>& link)
    {
        // The action may be an object of its own or be written inside the annotation. If /A is a
        // reference, the object it names is returned; otherwise the text of the whole annotation
        // is, so a search in the result can then also meet entries of the annotation itself.
        const std::string annot = QpdfObject(path, std::to_string(link->GetAnnotADP().GetObjID().objNo));
        const std::string reference = Referenced(annot, "A");
        return reference.empty() ? annot : QpdfObject(path, reference);
    }

    // The /A entry of a link as qpdf --json shows it.
    static std::string ActionJson(const std::string& path, const boost::shared_ptr<DAL::Link>& link)
    {
        const std::string json = Shell("qpdf --json=2 --json-key=qpdf --json-object=" +
                                       std::to_string(link->GetAnnotADP().GetObjID().objNo) + " " + Quote(path));
        // The closing quote and the colon are part of the key, so that the longer name /AP is not
        // taken for /A.
        const std::string key = "\"/A\": ";
        const std::size_t begin = json.find(key);
        if (begin == std::string::npos)
            return "";
        // The value runs to the bracket that closes its first one; strings
        // are skipped, escapes and all.
        int depth = 0;
        // Brackets inside strings must not count, as a URL or a field name may contain them. With
        // "/A": {"/F": "a}b"} the brace after a is skipped and the last one brings depth from 1 to
        // 0, which ends the value. A backslash skips the character behind it, so an escaped quote
        // does not end the string.
        bool inString = false;
        for (std::size_t i = begin + key.size(); i < json.size(); ++i) {
            const char c = json[i];
            if (inString) {
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                // In the next branch depth is lowered only when the character is a closing
                // bracket, because && does not evaluate its right side otherwise.
                ++depth;
            } else if ((c == '}' || c == ']') && --depth == 0) {
                // The result starts at the key and includes the closing bracket, hence the 1 added
                // to the length.
                return json.substr(begin, i + 1 - begin);
            }
        }
        return "";
    }
};

TEST_F(QvtFormActions, CreationChecksItsArgumentsInOrder)
{
    // Declared before the foreign field, so it is destroyed after it.
    Owned other;
    Owned foreign = ForeignField(other);
    QVTDocument doc = m_Doc.get();
    // One array serves two purposes: count 1 sees only the valid field, and count 2 reaches the
    // null at index 1, which is the 1 in the expected "2 1".
    const QVTField fields[] = {m_Name.get(), nullptr};
    const QVTField foreignFields[] = {foreign.get()};
    const QVTField pageAsField[] = {m_Page.get()};
    const wchar_t* url = L"https://example.com/";
    QVTHandle action = nullptr;
    // The eight arguments that no case varies, noValueFields and the seven options, are fixed at 0
    // here.
    auto submit = [&](QVTDocument d, const wchar_t* u, int n, const QVTField* f, QVTBool include, int format,
                      int method, QVTSubmitFormAction* out) {
        return QVTDocCreateSubmitFormAction(d, u, n, f, include, 0, format, method, 0, 0, 0, 0, 0, 0, 0, out);
    };
    // Each case is a name, a call and the expected result as text: the error code, followed by the
    // numbers reported with it. A bad list element reports its index, so the foreign field at
    // index 0 gives "2 0", while a bad format or method reports the value itself. Several calls
    // carry two mistakes at once, and the expected text tells which is found first: format 4 with
    // method 2 gives "2 4". Together the cases fix the ranges 0 to 3 for format and 0 to 1 for
    // method.
    RunCreationCases({
        {"submit: null document", [&] { return submit(nullptr, url, 1, fields, 1, 0, 0, &action); }, "2"},
        {"submit: null URL", [&] { return submit(doc, nullptr, 1, fields, 1, 0, 0, &action); }, "2"},
        // A negative count carries no data here, unlike a hide action's.
        {"submit: negative count", [&] { return submit(doc, url, -1, fields, 1, 0, 0, &action); }, "2"},
        {"submit: count 0 with an array", [&] { return submit(doc, url, 0, fields, 0, 0, 0, &action); }, "2 1 0"},
        {"submit: count without an array", [&] { return submit(doc, url, 2, nullptr, 1, 0, 0, &action); }, "2 0 1"},
        {"submit: null output before the cast", [&] { return submit(m_Page.get(), url, 1, fields, 1, 0, 0, nullptr); },
         "2"},
        {"submit: page as document", [&] { return submit(m_Page.get(), url, 1, fields, 1, 0, 0, &action); }, "4001"},
        // The elements are taken before format and method are looked at.
        {"submit: null element", [&] { return submit(doc, url, 2, fields, 1, 9, 9, &action); }, "2 1"},
        {"submit: page as field", [&] { return submit(doc, url, 1, pageAsField, 1, 0, 0, &action); }, "4001"},
        {"submit: field of another document", [&] { return submit(doc, url, 1, foreignFields, 1, 0, 0, &action); },
         "2 0"},
        {"submit: format before method", [&] { return submit(doc, url, 1, fields, 1, 4, 2, &action); }, "2 4"},
        {"submit: negative format", [&] { return submit(doc, url, 1, fields, 1, -1, 0, &action); }, "2 -1"},
        {"submit: method", [&] { return submit(doc, url, 1, fields, 1, 3, 2, &action); }, "2 2"},
        {"submit: negative method", [&] { return submit(doc, url, 1, fields, 1, 3, -1, &action); }, "2 -1"},
        {"submit: empty URL", [&] { return submit(doc, L"", 1, fields, 1, 0, 0, &action); }, "3008"},
        {"submit: nothing to include", [&] { return submit(doc, url, 0, nullptr, 1, 0, 0, &action); }, "3008"},
        {"submit: nothing to exclude", [&] { return submit(doc, url, 0, nullptr, 0, 0, 0, &action); }, "ok"},
        {"submit: one field", [&] { return submit(doc, url, 1, fields, 1, 3, 1, &action); }, "ok"},
        {"reset: null document", [&] { return QVTDocCreateResetFormAction(nullptr, 1, fields, 1, &action); }, "2"},
        {"reset: negative count", [&] { return QVTDocCreateResetFormAction(doc, -3, fields, 1, &action); }, "2"},
        {"reset: count 0 with an array", [&] { return QVTDocCreateResetFormAction(doc, 0, fields, 0, &action); },
         "2 1 0"},
        {"reset: count without an array", [&] { return QVTDocCreateResetFormAction(doc, 1, nullptr, 1, &action); },
         "2 0 1"},
        {"reset: null output before the cast",
         [&] { return QVTDocCreateResetFormAction(m_Page.get(), 1, fields, 1, nullptr); }, "2"},
        {"reset: page as document", [&] { return QVTDocCreateResetFormAction(m_Page.get(), 1, fields, 1, &action); },
         "4001"},
        {"reset: null element", [&] { return QVTDocCreateResetFormAction(doc, 2, fields, 1, &action); }, "2 1"},
        {"reset: page as field", [&] { return QVTDocCreateResetFormAction(doc, 1, pageAsField, 1, &action); },
         "4001"},
        {"reset: field of another document",
         [&] { return QVTDocCreateResetFormAction(doc, 1, foreignFields, 0, &action); }, "2 0"},
        {"reset: nothing to include", [&] { return QVTDocCreateResetFormAction(doc, 0, nullptr, 1, &action); },
         "3008"},
        {"reset: every field", [&] { return QVTDocCreateResetFormAction(doc, 0, nullptr, 0, &action); }, "ok"},
        {"reset: one field", [&] { return QVTDocCreateResetFormAction(doc, 1, fields, 1, &action); }, "ok"},
                     },
                     action);
}

TEST_F(QvtFormActions, GettersCheckTheHandleThenTheOutputThenTheKind)
{
    // Both actions list exactly one field, so the list getters called below write a single handle,
    // which fits into slots.
    Owned submit = Submit({m_Name.get()}, 1, 0, 0, 0, {});
    Owned reset = Reset({m_Name.get()}, 1);
    // The hide action is a third kind of action. It shows that the getters look at the kind of the
    // action and not merely at whether the handle holds one.
    QVTHideAction hideRaw = nullptr;
    const QVTField hidden[] = {m_Name.get()};
    ASSERT_EQ(Failure(QVTDocCreateHideAction(m_Doc.get(), 0, nullptr, 1, hidden, 0, nullptr, 1, &hideRaw)), "");
    Owned hide(hideRaw);

    QVTHandle slots[2] = {nullptr, nullptr};
    int value = -1;
    typedef std::function<QVTError(QVTHandle, bool)> Getter;
    // The getters for counts, format and method take an int pointer and still fit this parameter,
    // because QVTBool is the same type as int. The function pointer get is captured by copy, since
    // it is a parameter that ends when flag returns, while value lives as long as the table and is
    // captured by reference.
    auto flag = [&](QVTError (*get)(QVTHandle, QVTBool*)) -> Getter {
        return [&value, get](QVTHandle h, bool out) { return get(h, out ? &value : nullptr); };
    };
    const struct {
        const char* name;
        Getter call;
        bool submitKind;
    } getters[] = {
        {"GetURL", [&](QVTHandle h, bool out) { return QVTSubmitFormActionGetURL(h, out ? slots : nullptr); }, true},
        {"GetNumOfFields", flag(QVTSubmitFormActionGetNumOfFields), true},
        {"GetFields", [&](QVTHandle h, bool out) { return QVTSubmitFormActionGetFields(h, out ? slots : nullptr); },
         true},
        {"Include", flag(QVTSubmitFormActionInclude), true},
        {"IncludeNoValueFields", flag(QVTSubmitFormActionIncludeNoValueFields), true},
        {"GetFormat", flag(QVTSubmitFormActionGetFormat), true},
        {"GetHTMLSubmitMethod", flag(QVTSubmitFormActionGetHTMLSubmitMethod), true},
        {"HTMLSubmitCoordinates", flag(QVTSubmitFormActionHTMLSubmitCoordinates), true},
        {"FDFIncludeAppendSaves", flag(QVTSubmitFormActionFDFIncludeAppendSaves), true},
        {"FDFIncludeAnnotations", flag(QVTSubmitFormActionFDFIncludeAnnotations), true},
        {"UseCanonicalDateFormat", flag(QVTSubmitFormActionUseCanonicalDateFormat), true},
        {"FDFExcludeNonUserAnnots", flag(QVTSubmitFormActionFDFExcludeNonUserAnnots), true},
        {"FDFExcludeFKey", flag(QVTSubmitFormActionFDFExcludeFKey), true},
        {"FDFEmbedForm", flag(QVTSubmitFormActionFDFEmbedForm), true},
        {"Reset GetNumOfFields", flag(QVTResetFormActionGetNumOfFields), false},
        {"Reset GetFields",
         [&](QVTHandle h, bool out) { return QVTResetFormActionGetFields(h, out ? slots : nullptr); }, false},
        {"Reset Include", flag(QVTResetFormActionInclude), false},
    };
    for (const auto& g : getters) {
        SCOPED_TRACE(g.name);
        // For a submit getter the reset action is the wrong kind, and the other way round.
        QVTHandle own = g.submitKind ? submit.get() : reset.get();
        QVTHandle otherKind = g.submitKind ? reset.get() : submit.get();
        // A null handle and a null output both give a bare "2", without a number behind it. The
        // three calls after them pass a valid output, so 4001 can only come from the handle.
        EXPECT_EQ("2", Result(g.call(nullptr, false)));
        EXPECT_EQ("2", Result(g.call(own, false)));
        EXPECT_EQ("4001", Result(g.call(otherKind, true)));
        EXPECT_EQ("4001", Result(g.call(hide.get(), true)));
        EXPECT_EQ("4001", Result(g.call(m_Page.get(), true)));
        // The refused calls must not have written anything. This has to be checked before the
        // successful call below, which does write.
        EXPECT_EQ(-1, value);
        EXPECT_EQ(nullptr, slots[0]);
        EXPECT_EQ("ok", Result(g.call(own, true)));
        // Handles from GetURL and GetFields are closed and the outputs put back to their starting
        // values, so that the check for untouched outputs means something for the next getter too.
        for (QVTHandle& slot : slots) {
            QVTCloseHandle(slot);
            slot = nullptr;
        }
        value = -1;
    }

    // Two URL strings are two handles with the same text.
    QVTString first = nullptr;
    QVTString second = nullptr;
    ASSERT_EQ(Failure(QVTSubmitFormActionGetURL(submit.get(), &first)), "");
    ASSERT_EQ(Failure(QVTSubmitFormActionGetURL(submit.get(), &second)), "");
    EXPECT_NE(first, second);
    // The first handle is closed before the second is read, which would fail if the two shared one
    // string object.
    QVTCloseHandle(first);
    EXPECT_EQ(L"https://example.com/form", TakeText(second));
}

TEST_F(QvtFormActions, EachArgumentReachesItsOwnGetter)
{
    // Each option alone, then format and method, through a made action: a
    // swapped argument shows as another getter's 1.
    for (std::size_t i = 0; i < Options().size(); ++i) {
        SCOPED_TRACE(i);
        Options alone{};
        // Any nonzero value counts as true and is read back as 1. Passing 7 shows that the value
        // is normalised and not just stored and returned.
        alone[i] = 7;
        Owned action = Submit({m_Name.get()}, 1, 0, 0, 0, alone);
        const SubmitValues v = ReadSubmit(action.get());
        Options expected{};
        expected[i] = 1;
        EXPECT_EQ(expected, v.options);
        EXPECT_EQ(0, v.noValueFields);
    }
    // The list names one field twice, and both entries must come back in their places: the action
    // keeps order and duplicates. No two neighbouring arguments have the same effect here: include
    // is 0, noValueFields 5 reads as 1, format is 3 and method is 1. The URL comes back with its
    // space as given.
    Owned all = Submit({m_City.get(), m_Name.get(), m_City.get()}, 0, 5, 3, 1, {}, L"http://h/a b");
    const SubmitValues v = ReadSubmit(all.get());
    EXPECT_EQ(L"http://h/a b", v.url);
    const std::vector<unsigned long> listed{WidgetNumber(m_City.get()), WidgetNumber(m_Name.get()),
                                            WidgetNumber(m_City.get())};
    EXPECT_EQ(listed, v.widgets);
    EXPECT_EQ(0, v.include);
    EXPECT_EQ(1, v.noValueFields);
    EXPECT_EQ(3, v.format);
    EXPECT_EQ(1, v.method);

    Owned everyField = Reset({}, 0);
    EXPECT_EQ(std::make_pair(std::vector<unsigned long>{}, 0), ReadReset(everyField.get()));
    // An include of 2 is read back as 1, like the option value 7 above.
    Owned listedReset = Reset({m_Agree.get()}, 2);
    EXPECT_EQ(std::make_pair(std::vector<unsigned long>{WidgetNumber(m_Agree.get())}, 1),
              ReadReset(listedReset.get()));
}


TEST_F(QvtFormActions, AFormWithLinksIsWrittenReadAndRoundTripped)
{
    // HTML with six of the seven options: /Flags 11860 (0x2E54).
    Owned submit = Submit({m_Name.get(), m_City.get()}, 1, 0, 1, 0, {1, 1, 0, 1, 1, 1, 1});
    // XFDF by GET, leaving nothing out: /Flags 0x29 and no /Fields.
    Owned xfdf = Submit({}, 0, 0, 2, 1, {}, L"https://example.com/a%20b");
    // Include 0 is stored as bit 1 set, which is the /Flags 1 looked for below.
    Owned reset = Reset({m_Agree.get()}, 0);
    AddLink(m_Page.get(), submit.get(), 200);
    AddLink(m_Page.get(), xfdf.get(), 240);
    // This handle is kept because the hide action made below needs the link as one of its targets.
    // The link must therefore exist before that action does.
    Owned resetLink = AddLink(m_Page.get(), reset.get(), 280);
    // Hiding the reset link, a field and a field by name.
    const QVTAnnot hiddenAnnots[] = {resetLink.get()};
    const QVTField hiddenFields[] = {m_Go.get()};
    const wchar_t* hiddenNames[] = {L"city"};
    QVTHideAction hideRaw = nullptr;
    ASSERT_EQ(Failure(QVTDocCreateHideAction(m_Doc.get(), 1, hiddenAnnots, 1, hiddenFields, 1, hiddenNames, 1,
                                             &hideRaw)),
              "");
    Owned hide(hideRaw);
    AddLink(m_Page.get(), hide.get(), 320);
    // Taken from the document in memory and looked for in the saved file, so the check relies on
    // saving to keep object numbers. The comparisons of widget numbers after reopening rely on the
    // same.
    const unsigned long resetLinkNumber =
        QVT::Cast<QVT::Annot>(resetLink.get()).m_Annotation->GetAnnotADP().GetObjID().objNo;
    const std::string path = SaveCopy(m_Doc.get(), "form.pdf");
    ASSERT_TRUE(QpdfAccepts(path));

    Owned reopened = Open(path, nullptr, 0);
    std::vector<boost::shared_ptr<DAL::Link>> links = Links(reopened.get());
    // Fatal, because the indices 0 to 3 below would otherwise reach past the end.
    ASSERT_EQ(4u, links.size());
    const std::string stored[] = {StoredAction(path, links[0]), StoredAction(path, links[1]),
                                  StoredAction(path, links[2]), StoredAction(path, links[3])};
    // The word boundary makes the whole number match. Without it the pattern for /Flags 1 would
    // also accept 11860.
    EXPECT_TRUE(std::regex_search(stored[0], std::regex("/Flags 11860\\b"))) << stored[0];
    EXPECT_TRUE(std::regex_search(stored[1], std::regex("/Flags 41\\b"))) << stored[1];
    EXPECT_EQ(std::string::npos, stored[1].find("/Fields")) << stored[1];
    // A URL is stored as given, its escape not escaped again.
    EXPECT_NE(std::string::npos, stored[1].find("/F (https://example.com/a%20b)")) << stored[1];
    EXPECT_TRUE(std::regex_search(stored[2], std::regex("/Flags 1\\b"))) << stored[2];
    // The targets stand in the order of the arguments: annotations, then fields, then names. A
    // field is written as a reference to its widget and a name as a string. The optional spaces
    // allow for either way of printing the brackets.
    const std::regex targets("/T \\[ ?" + std::to_string(resetLinkNumber) + " 0 R " +
                             std::to_string(WidgetNumber(m_Go.get())) + " 0 R \\(city\\) ?\\]");
    EXPECT_TRUE(std::regex_search(stored[3], targets)) << stored[3];
    // In the PDF standard /H is true by default, so an action that hides needs no entry.
    EXPECT_EQ(std::string::npos, stored[3].find("/H ")) << stored[3];

    Owned readSubmit = ActionHandle(links[0]);
    const SubmitValues s = ReadSubmit(readSubmit.get());
    EXPECT_EQ(L"https://example.com/form", s.url);
    // The extra parentheses keep the preprocessor from splitting the macro arguments at the commas
    // inside the braces.
    EXPECT_EQ((std::vector<unsigned long>{WidgetNumber(m_Name.get()), WidgetNumber(m_City.get())}), s.widgets);
    EXPECT_EQ(1, s.include);
    EXPECT_EQ(0, s.noValueFields);
    EXPECT_EQ(1, s.format);
    EXPECT_EQ(0, s.method);
    EXPECT_EQ((Options{1, 1, 0, 1, 1, 1, 1}), s.options);

    Owned readXfdf = ActionHandle(links[1]);
    const SubmitValues x = ReadSubmit(readXfdf.get());
    EXPECT_EQ(L"https://example.com/a%20b", x.url);
    EXPECT_TRUE(x.widgets.empty());
    EXPECT_EQ(0, x.include);
    EXPECT_EQ(2, x.format);
    EXPECT_EQ(1, x.method);
    EXPECT_EQ(Options{}, x.options);

    Owned readReset = ActionHandle(links[2]);
    EXPECT_EQ(std::make_pair(std::vector<unsigned long>{WidgetNumber(m_Agree.get())}, 0),
              ReadReset(readReset.get()));

    Owned readHide = ActionHandle(links[3]);
    // One target of each sort was given, so a target filed under the wrong sort would show as a 0
    // next to a 2.
    int counts[3] = {-1, -1, -1};
    EXPECT_EQ(Failure(QVTHideActionGetNumOfAnnots(readHide.get(), &counts[0])), "");
    EXPECT_EQ(Failure(QVTHideActionGetNumOfFields(readHide.get(), &counts[1])), "");
    EXPECT_EQ(Failure(QVTHideActionGetNumOfFieldNames(readHide.get(), &counts[2])), "");
    EXPECT_EQ(1, counts[0]);
    EXPECT_EQ(1, counts[1]);
    EXPECT_EQ(1, counts[2]);

    // Each action read and written again is the same dictionary.
    for (const boost::shared_ptr<DAL::Link>& link : links)
        link->SetAction(link->GetAction());
    const std::string again = SaveCopy(reopened.get(), "again.pdf");
    ASSERT_TRUE(QpdfAccepts(again));
    Owned reread = Open(again);
    const std::vector<boost::shared_ptr<DAL::Link>> relinked = Links(reread.get());
    ASSERT_EQ(links.size(), relinked.size());
    for (std::size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(i);
        // The text contains object references, so it is equal only if the fields and annotations
        // kept their numbers in the second file as well.
        const std::string before = ActionJson(path, links[i]);
        // ActionJson returns an empty text when it finds no action, and two empty texts would
        // compare as equal.
        EXPECT_NE("", before);
        EXPECT_EQ(before, ActionJson(again, relinked[i]));
    }
}

TEST_F(QvtFormActions, FlagsOfAFileReadAsTheirBitsSay)
{
    // A listed field with /Flags 8192 (embed form) and no list with /Flags
    // 8193 (embed form, excluding), which the variants replace.
    Owned listed = Submit({m_Name.get()}, 1, 0, 0, 0, {0, 0, 0, 0, 0, 0, 1});
    Owned unlisted = Submit({}, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 1});
    AddLink(m_Page.get(), listed.get(), 200);
    AddLink(m_Page.get(), unlisted.get(), 240);
    const std::string base = SaveCopy(m_Doc.get(), "base.pdf");
    const struct {
        const char* name;
        // Index into Links: 0 is the action with a field list and 1 the one without, in the order
        // they were added.
        std::size_t link;
        // The text to find in the base file and what to put in its place. Each variant starts from
        // the base again, so the edits do not add up.
        std::pair<std::string, std::string> edit;
        // The expected values follow from the bits. 268 is 256 + 8 + 4, so PDF and HTML are both
        // set and PDF wins, with GET from the 8. 987174 is 0xF0000 + 4096 + 32 + 4 + 2: HTML wins
        // over XFDF, the 2 asks for fields without a value, and the rest is ignored. 11857 is the
        // option sum 11856 plus 1 for excluding. In the last case bit 1 is clear but include still
        // reads as 0, because there is no list.
        int fields, include, noValueFields, format, method;
        Options options;
    } cases[] = {
        // PDF before HTML, GET whatever the format.
        {"0x10C", 0, {"/Flags 8192", "/Flags 268"}, 1, 1, 0, 3, 1, {}},
        // HTML before XFDF; bit 13 and the bits above 14 are not read.
        {"0xF1026", 0, {"/Flags 8192", "/Flags 987174"}, 1, 1, 1, 1, 0, {}},
        {"0x2E50 excluding", 0, {"/Flags 8192", "/Flags 11857"}, 1, 0, 0, 0, 0, {1, 1, 0, 1, 1, 1, 1}},
        {"0x28", 0, {"/Flags 8192", "/Flags 40"}, 1, 1, 0, 2, 1, {}},
        {"0x80", 0, {"/Flags 8192", "/Flags 128"}, 1, 1, 0, 0, 0, {0, 0, 1, 0, 0, 0, 0}},
        // Without /Fields every field takes part, whatever /Flags says.
        {"no /Fields, bit 1 clear", 1, {"/Flags 8193", "/Flags 8192"}, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 1}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The running number gives each variant a file of its own.
        const std::string path = QdfVariant(base, "variant-" + std::to_string(n++) + ".pdf", {c.edit});
        EXPECT_TRUE(QpdfAccepts(path));
        Owned document = Open(path);
        const std::vector<boost::shared_ptr<DAL::Link>> links = Links(document.get());
        // Fatal, as c.link is used as an index right after it.
        ASSERT_EQ(2u, links.size());
        Owned action = ActionHandle(links[c.link]);
        const SubmitValues v = ReadSubmit(action.get());
        EXPECT_EQ(static_cast<std::size_t>(c.fields), v.widgets.size());
        EXPECT_EQ(c.include, v.include);
        EXPECT_EQ(c.noValueFields, v.noValueFields);
        EXPECT_EQ(c.format, v.format);
        EXPECT_EQ(c.method, v.method);
        EXPECT_EQ(c.options, v.options);
    }
}

} // namespace
} // namespace QvtTest
