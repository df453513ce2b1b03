// Names and texts that go into a file, and what the getters read back, are
// the same whatever locale the process runs in: the "C" locale of a program
// that never calls setlocale, a UTF-8 locale and a Latin-1 locale give the
// same bytes and the same results.
#include <locale.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "QvtTestSupport.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "qvt/include/qvt.h"
#include "support/Locales.h"

namespace QvtTest {

namespace QVT_UNITY_ID {
namespace {

// What one run of the calls gave: a line per call, and the saved files in
// qpdf's QDF form with the parts that differ between any two saves (file
// identifiers, dates) blanked.
struct Transcript {
    // Compared as a whole between runs, so the order and number of entries count as much as their
    // text.
    std::vector<std::string> lines;
    // The document that Run builds itself, after saving.
    std::string made;
    // The hand-written file, saved again after one more named destination was added to it.
    std::string read;
};

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // Room for the backslash, the u, up to eight hexadecimal digits of a 32-bit value and
            // the terminator, 11 bytes in all. %04X is a minimum width, so values above FFFF take
            // more than four digits.
            char escape[16];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            out += escape;
        }
    }
    return out;
}

// Run performs one fixed sequence of calls under whatever locale is set, and the Note and Read
// helpers add each outcome to its Transcript. The helpers judge nothing themselves: a failed call
// becomes a line, and the test compares the transcripts afterwards.
class QvtLocale : public DocTest {
protected:
    // The process runs in each locale in turn, as a program that sets it.
    void TearDown() override
    {
        // The locale belongs to the process, so without this the tests that follow would run in
        // the last one set. gtest calls TearDown after a failed ASSERT too, so an early exit from
        // the test also restores it.
        setlocale(LC_ALL, "C");
        DocTest::TearDown();
    }

    // "ok" or the code and data of a call.
    void Note(Transcript& t, const std::string& what, QVTError error)
    {
        // The label is part of what the test searches: it picks out "uri: " and "note icon: " by
        // name and looks for ": 1" as the start of an error code. A changed label has to be
        // changed there as well.
        t.lines.push_back(what + ": " + Result(error, 4));
    }
    // `text` is read after the call has written it.
    void NoteText(Transcript& t, const std::string& what, QVTError error, QVTString* text)
    {
        // C++ leaves the order in which arguments are evaluated open, so a string passed by value
        // could be copied before the call in the neighbouring argument has set it. Through the
        // pointer it is read here, when all arguments are done.
        const std::string result = Result(error, 4);
        // Three outcomes stay distinct: the text, "(null)" for a call that succeeded without
        // giving a string, and the error result. The variable is cleared afterwards because
        // callers use the same one for several getters in a row, and a leftover handle would be
        // taken for the next call's answer.
        t.lines.push_back(what + ": " + (result == "ok" ? (*text ? Narrow(TakeText(*text)) : "(null)") : result));
        *text = nullptr;
    }

    // Gives the saved bytes in a form that can be compared as text. The name serves only for the
    // scratch file, so it may differ between locales without showing in the result.
    std::string Qdf(const std::string& bytes, const std::string& name)
    {
        const std::string path = WriteScratch(name, bytes);
        std::string text = Shell("qpdf --qdf --static-id --object-streams=disable " + Quote(path) + " -");
        // For example (D:1234Z) becomes (D:). The time of saving would otherwise make two equal
        // documents differ.
        text = std::regex_replace(text, std::regex(R"(\(D:[0-9Z'+-]*\))"), "(D:)");
        // Blanked although --static-id is given, since qpdf keeps the first identifier of a file
        // that already has one.
        return std::regex_replace(text, std::regex(R"(/ID \[<[0-9a-f]*><[0-9a-f]*>\])"), "/ID");
    }

    // The getters of every action kind a link of the page holds.
    void ReadLinks(Transcript& t, QVTPage page)
    {
        // Starts at zero, so if the count cannot be read the loop is skipped and the failure stays
        // in the transcript as the "annots" line.
        int count = 0;
        Note(t, "annots", QVTPageGetNumOfAnnots(page, &count));
        for (int i = 0; i < count; ++i) {
            QVTAnnot annot = nullptr;
            Note(t, "annot", QVTPageGetAnnots(page, i, 1, &annot));
            Owned owned(annot);
            int type = -1;
            QVTAnnotGetType(annot, &type);
            QVTString text = nullptr;
            // The type only selects which name or text getters apply. An annotation of another
            // type still leaves its "annot" line, so the transcript shows that it was there.
            if (type == QVT_ANNOT_LINK) {
                QVTAction action = nullptr;
                Note(t, "link action", QVTLinkAnnotGetAction(annot, &action));
                Owned ownedAction(action);
                ReadAction(t, action);
            } else if (type == QVT_ANNOT_STAMP) {
                NoteText(t, "stamp icon", QVTStampAnnotGetIcon(annot, &text), &text);
                NoteText(t, "intent", QVTMarkupAnnotGetIntent(annot, &text), &text);
            } else if (type == QVT_ANNOT_LINE) {
                NoteText(t, "line measure", QVTLineAnnotGetMeasure(annot, &text), &text);
            } else if (type == QVT_ANNOT_FILE_ATTACHMENT) {
                NoteText(t, "attached file", QVTFileAttachmentAnnotGetFileName(annot, &text), &text);
            } else if (type == QVT_ANNOT_TEXT) {
                NoteText(t, "note icon", QVTStickyNoteAnnotGetIcon(annot, &text), &text);
            }
        }
    }

    // Records the action's type and then the names and paths that this type can hold. One text
    // variable serves all getters because NoteText clears it after each.
    void ReadAction(Transcript& t, QVTAction action)
    {
        int type = -1;
        Note(t, "action type", QVTActionGetType(action, &type));
        QVTString text = nullptr;
        switch (type) {
        case 0: {
            QVTDestination destination = nullptr;
            Note(t, "go-to", QVTGoToActionGetDestination(action, &destination));
            Owned owned(destination);
            NoteText(t, "go-to name", QVTDestGetName(destination, &text), &text);
            break;
        }
        case 1: {
            NoteText(t, "remote path", QVTRemoteGoToActionGetFilePath(action, &text), &text);
            QVTDestination destination = nullptr;
            Note(t, "remote", QVTRemoteGoToActionGetDest(action, &destination));
            Owned owned(destination);
            NoteText(t, "remote name", QVTDestGetName(destination, &text), &text);
            break;
        }
        case 2: {
            NoteText(t, "embedded path", QVTEmbeddedGoToActionGetFilePath(action, &text), &text);
            int steps = 0;
            Note(t, "steps", QVTEmbeddedGoToActionGetNumOfTargets(action, &steps));
            for (int i = 0; i < steps; ++i) {
                NoteText(t, "file", QVTEmbeddedGoToActionGetEmbeddedFileName(action, i, &text), &text);
                NoteText(t, "dest", QVTEmbeddedGoToActionGetDestName(action, i, &text), &text);
                NoteText(t, "annot", QVTEmbeddedGoToActionGetAnnotName(action, i, &text), &text);
            }
            break;
        }
        case 3:
            NoteText(t, "launch path", QVTLaunchActionGetFilePath(action, &text), &text);
            NoteText(t, "launch dir", QVTLaunchActionGetWinDefDir(action, &text), &text);
            NoteText(t, "launch parameters", QVTLaunchActionGetWinAppParams(action, &text), &text);
            break;
        case 9:
            NoteText(t, "named", QVTNamedActionGetName(action, &text), &text);
            break;
        default:
            break;
        }
    }

    void ReadDestinations(Transcript& t, QVTDocument document)
    {
        QVTMemory names = nullptr;
        Note(t, "all names", QVTDocGetAllDestsNames(document, &names));
        for (const std::wstring& name : TakeNames(names))
            t.lines.push_back("name " + Narrow(name));
        QVTDestination destination = nullptr;
        QVTAction action = nullptr;
        Note(t, "get dest", QVTDocGetDest(document, L"Kapitel-\u00FC", &destination, &action));
        Owned ownedDestination(destination), ownedAction(action);
        t.lines.push_back(destination ? "found" : "not found");
    }

    // Makes a document through every function that turns wide text into a
    // name or a byte string, saves it and reads it back; then reads a file
    // made elsewhere that holds such names and strings.
    Transcript Run(const std::string& tag)
    {
        Transcript t;
        QVTDocument raw = nullptr;
        Note(t, "create", QVTDocCreate(L"t", 0, 0, &raw));
        Owned doc(raw);
        QVTPage page = nullptr;
        Note(t, "page", QVTDocGetPages(raw, 1, 1, &page));
        Owned ownedPage(page);

        QVTDestination named = nullptr, remote = nullptr, fit = nullptr;
        QVTString text = nullptr;
        Note(t, "named dest", QVTDocCreateNamedDest(raw, L"chapter-\u00EB", &named));
        Owned ownedNamed(named);
        NoteText(t, "named dest name", QVTDestGetName(named, &text), &text);
        Note(t, "remote dest", QVTDocCreateNamedRemoteDest(raw, L"fern-\u0401", &remote));
        Owned ownedRemote(remote);
        Note(t, "explicit", QVTPageCreateExplicitDest(page, 1, 0, 0, 0, 0, std::nan(""), &fit));
        Owned ownedFit(fit);
        Note(t, "set dest", QVTDocSetDest(raw, L"Kapitel-\u00FC", fit, nullptr));
        ReadDestinations(t, raw);

        // Holds the action handles until Run returns, as the links are made from them in a later
        // loop.
        std::vector<Owned> actions;
        // Notes the result of each call but stores only a handle that was really made, so a
        // refused action gets no link and the loop below needs no null check.
        const auto keep = [&](const std::string& what, const std::function<QVTError(QVTAction*)>& make) {
            QVTAction made = nullptr;
            Note(t, what, make(&made));
            if (made)
                actions.emplace_back(made);
        };
        keep("go-to", [&](QVTAction* out) { return QVTDocCreateGoToAction(raw, named, out); });
        keep("named action", [&](QVTAction* out) { return QVTDocCreateNamedAction(raw, L"N\u00E4chste", out); });
        keep("remote go-to",
             [&](QVTAction* out) { return QVTDocCreateRemoteGoToAction(raw, L"Zo\u00EB.pdf", remote, 2, out); });
        keep("launch", [&](QVTAction* out) {
            return QVTDocCreateLaunchAction(raw, L"Zo\u00EB.exe", 2, L"C:\\Ordner-\u00F6", 0, L"-x \u0451", out);
        });
        // These arrays run in parallel, one entry for each of the two steps. Step 0 names an
        // embedded file and gives an annotation by number; step 1 names a destination and gives an
        // annotation by name, with -1 in place of the number. A step added to one array must be
        // added to all.
        const int relationships[] = {1, 1};
        const wchar_t* files[] = {L"Anhang-\u00E4.pdf", nullptr};
        const int pages[] = {0, 0};
        const wchar_t* dests[] = {nullptr, L"Ziel-\u00DF"};
        const int annotNumbers[] = {0, -1};
        const wchar_t* annotNames[] = {nullptr, L"Notiz-\u00F8"};
        keep("embedded go-to", [&](QVTAction* out) {
            return QVTDocCreateEmbeddedGoToAction(raw, L"Zo\u00EB.pdf", remote, 2, 2, relationships, files, pages,
                                                  dests, annotNumbers, annotNames, out);
        });
        // Beyond 7 bits in every locale.
        keep("uri", [&](QVTAction* out) { return QVTDocCreateURIAction(raw, L"http://example.org/\u00EB", 0, out); });
        for (std::size_t i = 0; i < actions.size(); ++i) {
            ReadAction(t, actions[i].get());
            const double y = 10 + 30 * static_cast<double>(i);
            // Each link is 20 high with a gap of 10 to the next, so they do not overlap: index 2
            // spans y from 70 to 90.
            const QVTQuadrilateral quad = {{{10, y}, {60, y}, {60, y + 20}, {10, y + 20}}};
            QVTLinkAnnot link = nullptr;
            Note(t, "link", QVTPageCreateRootLinkAnnot(page, &quad, 1, nullptr, actions[i].get(),
                                                       (L"link-" + std::to_wstring(i)).c_str(), &link));
            // Only the handle is given up here; ReadLinks fetches the annotations anew from the
            // page.
            QVTCloseHandle(link);
        }

        QVTStampAnnot stamp = nullptr;
        Note(t, "stamp", QVTPageCreateRootStampAnnot(page, 100, 100, 200, 150, L"Approved", L"stamp-1", &stamp));
        Owned ownedStamp(stamp);
        Note(t, "stamp icon", QVTStampAnnotSetIcon(stamp, L"Genehmigt-\u00F6"));
        Note(t, "intent", QVTMarkupAnnotSetIntent(stamp, L"Absicht-\u00E9"));
        QVTLineAnnot line = nullptr;
        Note(t, "line", QVTPageCreateRootLineAnnot(page, 100, 200, 200, 250, L"line-1", &line));
        Owned ownedLine(line);
        Note(t, "measure", QVTLineAnnotSetMeasure(line, L"Ma\u00DF"));
        // One name in every run: its length is in the file.
        Shell("mkdir " + Quote(Scratch(tag)));
        // This path is a byte string, not wide text: the letter is already the UTF-8 bytes C3 AB,
        // whatever the locale. The folder made above must exist before the file is written.
        const std::string attached = WriteScratch(tag + "/Zo\xC3\xAB.txt", "attached");
        QVTFileAttachmentAnnot attachment = nullptr;
        Note(t, "attachment", QVTPageCreateRootFileAttachmentAnnot(page, 250, 250, 270, 270, attached.c_str(),
                                                                   L"d", L"file-1", &attachment));
        Owned ownedAttachment(attachment);
        // Read once before saving and again from the reopened bytes, so the transcript covers both
        // the names in memory and those that went through the file.
        ReadLinks(t, page);

        QVTMemory memory = nullptr;
        Note(t, "save", QVTDocSaveToMemory(raw, &memory, nullptr, nullptr));
        const std::string saved = TakeBytes(memory);
        t.made = Qdf(saved, tag + "-made.pdf");
        {
            // The block ends the reopened document before the next file is opened. Locals go in
            // reverse order, so the page handle is released ahead of its document.
            Owned again = OpenBytes(saved);
            ReadDestinations(t, again.get());
            QVTPage first = nullptr;
            Note(t, "page again", QVTDocGetPages(again.get(), 1, 1, &first));
            Owned ownedFirst(first);
            ReadLinks(t, first);
        }

        // A file made elsewhere: names as UTF-8, a file specification and
        // launch parameters as byte strings only, and a name in Latin-1
        // bytes, which is not UTF-8 text.
        Talvorennick::PDL::COS::Testing::PdfText pdf("1.7");
        // Objects 5 and 6 are the pair to watch: #C3#A9 is one letter in UTF-8, while #E9 is the
        // same letter in Latin-1 and no valid UTF-8. The test expects the first to be read and the
        // second to be refused in every locale.
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 4 0 R >> >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [5 0 R 6 0 R 7 0 R 8 0 R 9 0 R"
                    " 10 0 R 11 0 R] >>")
            .Obj(4, "<< /Names [(Kapitel-\xC3\xBC) [3 0 R /Fit]] >>")
            .Obj(5, "<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /Name /Notiz#C3#A9 >>")
            .Obj(6, "<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /Name /Notiz#E9 >>")
            .Obj(7, "<< /Type /Annot /Subtype /Link /Rect [0 0 20 20] /A << /S /Named /N /N#C3#A4chste >> >>")
            .Obj(8, "<< /Type /Annot /Subtype /Link /Rect [0 0 20 20] /A << /S /GoToR /F (Zo\xC3\xAB.pdf)"
                    " /D (fern-\xD0\x81) >> >>")
            .Obj(9, "<< /Type /Annot /Subtype /Link /Rect [0 0 20 20] /A << /S /Launch /Win << /F (Zo\xC3\xAB.exe)"
                    " /D (Ordner-\xC3\xB6) /P (-x \xD1\x91) >> >> >>")
            .Obj(10, "<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 20 20] /FS << /Type /Filespec"
                     " /F (Zo\xC3\xAB.txt) >> >>")
            .Obj(11, "<< /Type /Annot /Subtype /Line /Rect [0 0 20 20] /L [0 0 20 20] /Measure << /Type /Measure"
                     " /Subtype /Ma#C3#9F >> >>")
            .XRef("/Size 12 /Root 1 0 R");
        Owned other = OpenBytes(pdf.Text());
        ReadDestinations(t, other.get());
        QVTPage otherPage = nullptr;
        Note(t, "other page", QVTDocGetPages(other.get(), 1, 1, &otherPage));
        Owned ownedOtherPage(otherPage);
        ReadLinks(t, otherPage);
        // A new name written back with the others.
        QVTDestination otherFit = nullptr;
        Note(t, "other explicit", QVTPageCreateExplicitDest(otherPage, 1, 0, 0, 0, 0, std::nan(""), &otherFit));
        Owned ownedOtherFit(otherFit);
        Note(t, "set dest again", QVTDocSetDest(other.get(), L"\u00C4nderung", otherFit, nullptr));
        QVTMemory otherMemory = nullptr;
        Note(t, "save other", QVTDocSaveToMemory(other.get(), &otherMemory, nullptr, nullptr));
        t.read = Qdf(TakeBytes(otherMemory), tag + "-read.pdf");
        return t;
    }

};

TEST_F(QvtLocale, EveryLocaleWritesAndReadsTheSame)
{
    // Source, character map and name of each locale.
    const std::string locales[][3] = {
        {"", "", "C"}, {"C", "UTF-8", "C.UTF-8"}, {"de_DE", "ISO-8859-1", "de_DE.ISO-8859-1"}};
    std::vector<Transcript> runs;
    for (const auto& locale : locales) {
        SCOPED_TRACE(locale[2]);
        // Fatal on failure, since Run would otherwise repeat the previous locale and the
        // comparison would prove nothing.
        ASSERT_TRUE(TestLocales::SetProcessLocale(locale[0], locale[1], locale[2])) << locale[2] << " cannot be made";
        runs.push_back(Run(locale[2]));
    }
    // The Latin-1 locale writes one byte for a letter that UTF-8 writes in two.
    char latin1[MB_LEN_MAX] = {};
    // Relies on the Latin-1 locale being the last in the list and still set. It gives the single
    // byte EB there, where UTF-8 would give C3 AB, which shows that the locale really took effect.
    // The byte is used again in the /F check near the end.
    ASSERT_EQ(1, static_cast<int>(wcrtomb(latin1, L'\u00EB', nullptr)));
    const Transcript& first = runs.front();
    // Comparing each later run with the first is enough to show that all of them agree.
    for (std::size_t i = 1; i < runs.size(); ++i) {
        SCOPED_TRACE(locales[i][2]);
        EXPECT_EQ(first.lines, runs[i].lines);
        EXPECT_EQ(first.made, runs[i].made);
        EXPECT_EQ(first.read, runs[i].read);
    }

    // Every call worked but the two that every locale refuses.
    std::string all;
    for (const std::string& line : first.lines) {
        all += line + "\n";
        // Both numbers are bytes seen as signed 8-bit values: C3, the first UTF-8 byte of the
        // letter in the address, is 195 - 256 = -61, and E9 is 233 - 256 = -23. The first 13
        // characters of the uri line are just the label, the code and that number.
        if (line.compare(0, 5, "uri: ") == 0)
            EXPECT_EQ("uri: 3008 -61", line.substr(0, 13));
        else if (line.find("note icon: 1006") == 0)
            EXPECT_EQ("note icon: 1006 -23", line);
        else
            EXPECT_EQ(std::string::npos, line.find(": 1")) << line;
    }
    // Equality alone would also hold if every locale lost the same letters, so the texts
    // themselves are pinned here, in the escaped form that Narrow writes.
    for (const char* expected :
         {"named dest name: chapter-\\u00EB", "name Kapitel-\\u00FC", "named: N\\u00E4chste",
          "remote path: Zo\\u00EB.pdf", "remote name: fern-\\u0401", "launch dir: C:\\Ordner-\\u00F6",
          "launch parameters: -x \\u0451", "file: Anhang-\\u00E4.pdf", "dest: Ziel-\\u00DF", "annot: Notiz-\\u00F8",
          "stamp icon: Genehmigt-\\u00F6", "intent: Absicht-\\u00E9", "line measure: Ma\\u00DF",
          "go-to name: chapter-\\u00EB", "note icon: Notiz\\u00E9"})
        EXPECT_NE(std::string::npos, all.find(expected)) << expected << "\n" << all;
    EXPECT_NE(std::string::npos, all.find("attached file: ")) << all;

    // The file holds the names as UTF-8 bytes, never the Latin-1 byte; qpdf
    // writes a string literal or in hexadecimal.
    const auto holds = [](const std::string& file, const std::string& bytes) {
        std::string hex;
        // Unsigned, because a negative char would be widened and print as ffffffc3, which does not
        // fit the two digits and terminator kept for it.
        for (unsigned char c : bytes) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02x", c);
            hex += digits;
        }
        return file.find("(" + bytes + ")") != std::string::npos || file.find("<" + hex + ">") != std::string::npos;
    };
    // The path of the launch folder has two backslashes in the file because a PDF literal string
    // escapes each one.
    for (const char* expected :
         {"chapter-\xC3\xAB", "Kapitel-\xC3\xBC", "Zo\xC3\xAB.pdf", "fern-\xD0\x81", "Zo\xC3\xAB.exe",
          "C:\\\\Ordner-\xC3\xB6", "-x \xD1\x91", "Anhang-\xC3\xA4.pdf", "Ziel-\xC3\x9F", "Zo\xC3\xAB.txt"})
        EXPECT_TRUE(holds(first.made, expected)) << expected;
    // These four are PDF names, not strings, so bytes beyond ASCII appear as # and two digits,
    // which qpdf writes in lower case.
    for (const char* expected : {"/N#c3#a4chste", "/Genehmigt-#c3#b6", "/Absicht-#c3#a9", "/Ma#c3#9f"})
        EXPECT_NE(std::string::npos, first.made.find(expected)) << expected;
    // /UF holds the name as a text string, in PDFDocEncoding.
    EXPECT_EQ(std::string::npos, first.made.find(std::string("/F (Zo") + latin1[0]));
    // 5a6feb is "Zo" and the Latin-1 byte in hexadecimal, the counterpart of the literal form
    // tested just before.
    EXPECT_EQ(std::string::npos, first.made.find("/F <5a6feb"));
    // The name added to the hand-written file: U+00C4 has to arrive as the bytes C3 84.
    EXPECT_TRUE(holds(first.read, "\xC3\x84nderung"));
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace QvtTest
