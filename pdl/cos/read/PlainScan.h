#pragma once
// Reads the bytes of one object token by token without building objects, to
// tell whether the reader would surely read them as they stand: without a
// warning, a repair or a value it drops. Only plain tokens are taken: names
// of printable bytes without escapes, plain numbers, references whose
// numbers the reader takes as they are, booleans and null, literal strings
// without raw carriage returns and with the usual escapes only, hexadecimal
// strings of whole bytes, and arrays and dictionaries nested a few levels at
// most, whose keys are names that do not repeat. Anything else (a comment, a
// stray token or closer, a keyword, the end of the bytes) gives "not sure",
// and the caller reads the object as usual. The work is linear in the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/ObjID.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class PlainScan {
public:
    // A place in the text that a reader takes otherwise than a byte copy: a
    // reference, or a dictionary entry whose value is null, which the reader
    // leaves out.
    struct Mark {
        // Where the reference, or the null, starts.
        std::size_t start;
        // Just after the reference or the null.
        std::size_t end;
        // Where the key of the entry starts when the value belongs to a
        // dictionary; npos in an array.
        std::size_t entry;
        // The reference's numbers as the reader takes them.
        ObjID id;
        bool reference;
    };

    // Scans `bytes` from `at`; `maxDepth` bounds the nesting of containers.
    // The marks of the values scanned go to `marks` when it is given.
    PlainScan(const std::string& bytes, std::size_t at, unsigned maxDepth, std::vector<Mark>* marks = nullptr);

    // Nested dictionaries may repeat a key from now on: the reader keeps its
    // last value without a word. For a scan that only tells what an object
    // is; a text copied as it stands must not hold a key twice.
    void AllowRepeatedKeys() { m_RepeatedKeys = true; }

    std::size_t Position() const { return m_At; }
    bool AtEnd() const { return m_At >= m_Size; }
    char Peek() const { return m_Data[m_At]; }
    void SkipWhiteSpace() { m_At = SpaceEnd(m_Data, m_Size, m_At); }
    // Takes the text when the bytes at the position hold it.
    template <std::size_t N> bool Take(const char (&text)[N]) { return Take(text, N - 1); }
    // Whether the name's bytes are the text.
    template <std::size_t N> bool Is(std::size_t start, std::size_t length, const char (&text)[N]) const
    {
        return Is(start, length, text, N - 1);
    }

    // A name: its bytes after the slash. Not empty and not at the end.
    bool Name(std::size_t& start, std::size_t& length);
    // One value of any plain kind at the position.
    bool Value(unsigned depth) { return EntryValue(depth, std::string::npos); }
    // A keyword ended by white space or a delimiter (not by the end).
    template <std::size_t N> bool Keyword(const char (&text)[N]) { return Keyword(text, N - 1); }
    // "N G obj" naming the id, as the reader reads an object's header.
    bool Header(const ObjID& id);
    // Neither a comment nor a stream keyword follows (white space skipped):
    // a dictionary just scanned is not read as a stream.
    bool NoStreamFollows();
    // Whether the bytes end, white space skipped, before a stream keyword and
    // its line end could be seen (the position stays): bytes cut from a
    // longer file may then hide one beyond their end.
    bool MayHideStream();
    // A dictionary or an array at the position (white space before it
    // skipped) that is no stream; `begin` gets where it starts, the position
    // is left just after it. With `dataStart`, a dictionary that white space,
    // the keyword "stream" and its line end (a line feed, or a carriage return
    // and a line feed) follow is taken too, as a stream's: `dataStart` gets
    // where its data starts, npos for a dictionary or an array.
    bool Container(std::size_t& begin, std::size_t* dataStart = nullptr);

    // The value of the entry `key` of the dictionary that the scan took at
    // `begin` of the bytes: where it starts and ends. False when the
    // dictionary has no such entry.
    static bool FindEntry(const std::string& bytes, std::size_t begin, const char* key, std::size_t& start,
                          std::size_t& end);
    // One entry of such a dictionary: where the bytes of its key (after the
    // slash) and of its value start, and their lengths or end.
    struct Entry {
        std::size_t key;
        std::size_t keyLength;
        std::size_t start;
        std::size_t end;
    };
    // The entries of the dictionary that the scan took at `begin`, in text
    // order.
    static void ListEntries(const std::string& bytes, std::size_t begin, std::vector<Entry>& entries);

private:
    // Where the white space from `at` on ends in the `size` bytes of `data`.
    static std::size_t SpaceEnd(const char* data, std::size_t size, std::size_t at)
    {
        while (at < size && IsWhiteSpace(data[at]))
            ++at;
        return at;
    }
    // The forms above, with the text's length given.
    bool Take(const char* text, std::size_t length);
    bool Is(std::size_t start, std::size_t length, const char* text, std::size_t textLength) const;
    bool Keyword(const char* text, std::size_t length);

    // Keys a dictionary may hold for the scan; a larger one is read.
    static constexpr std::size_t kMaxKeys = 128;
    // Keys the open dictionaries of a scan hold at most, mostly.
    static constexpr std::size_t kUsualKeys = 16;
    // Digits of a number of an object's header read at most: more cannot
    // name the object.
    static constexpr std::size_t kMaxHeaderDigits = 15;
    // Object numbers below 10^9 and generations below 10^4 fit as read.
    static constexpr std::size_t kMaxObjectNumberDigits = 9;
    static constexpr std::size_t kMaxGenerationDigits = 4;

    // A plain number (CharClasses.h) ended by white space or a delimiter.
    // `integer` when it has neither sign nor point.
    bool Number(bool& integer);
    // White space, then digits of the value ended by white space or a
    // delimiter.
    bool UnsignedValue(std::uint64_t expected);
    bool LiteralString();
    bool HexString();
    // The rest of a dictionary after "<<", up to and with ">>".
    bool DictionaryBody(unsigned depth);
    // After an unsigned integer starting at `start`: white space, another
    // unsigned integer, white space and "R" make it a reference, as the
    // reader folds them, a value of the entry whose key starts at `entry`
    // (npos in an array); anything else is left for the next value. False
    // for a reference whose numbers the reader might take otherwise.
    bool Reference(std::size_t start, std::size_t entry);
    // A value of a dictionary entry whose key starts at `entry`, or of an
    // array (npos).
    bool EntryValue(unsigned depth, std::size_t entry);

    const std::string& m_Bytes;
    // The bytes' data and size, held apart so that the loops do not read
    // them again through the string after each step.
    const char* const m_Data;
    const std::size_t m_Size;
    std::size_t m_At;
    unsigned m_MaxDepth;
    std::vector<Mark>* m_Marks;
    bool m_RepeatedKeys = false;
    // The keys of the dictionaries open, innermost last: start and length.
    std::vector<std::pair<std::size_t, std::size_t>> m_Keys;
};

// The text of one dictionary or array that the scan took: the bytes that
// hold it, where it begins and ends in them, and its marks in text order.
// For a stream, the text is its dictionary's, and `data` its data as the
// reader reads it; `lengthAt`, where its /Length value is a reference to the
// integer object that gives the length, the start of that reference's mark
// (npos otherwise).
struct PlainText {
    boost::shared_ptr<const std::string> bytes;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::vector<PlainScan::Mark> marks;
    bool stream = false;
    std::string data;
    std::size_t lengthAt = std::string::npos;

    // Whether the mark is the reference of the stream's /Length, which a
    // copy writes as the data's length and does not follow.
    bool IsLength(const PlainScan::Mark& mark) const { return stream && mark.start == lengthAt; }
};

// The text with each mark rewritten, ended by a blank (a stream's followed
// by its data between the keywords): a reference as `map`
// (a callable taking an ObjID& and returning bool) renumbers it, or null
// where it returns false; a dictionary entry whose value is or becomes null
// left out with its key, as the reader leaves it out; a stream's /Length
// reference becomes the data's length, unmapped. References are mapped in
// text order, which is the order a walk over the object read meets them.
template <class Map>
void RenumberPlainText(const PlainText& plain, Map map, std::string& text)
{
    const std::string& bytes = *plain.bytes;
    text.clear();
    text.reserve(plain.end - plain.begin + 16);
    std::size_t at = plain.begin;
    for (const PlainScan::Mark& mark : plain.marks) {
        if (plain.IsLength(mark)) {
            text.append(bytes, at, mark.start - at);
            text += std::to_string(plain.data.size());
            at = mark.end;
            continue;
        }
        ObjID id = mark.id;
        const bool kept = mark.reference && map(id);
        if (!kept && mark.entry != std::string::npos) {
            text.append(bytes, at, mark.entry - at);
            at = mark.end;
            continue;
        }
        text.append(bytes, at, mark.start - at);
        if (kept) {
            text += std::to_string(id.objNo);
            text += ' ';
            text += std::to_string(id.genNo);
            text += " R";
        } else {
            text += "null";
        }
        at = mark.end;
    }
    text.append(bytes, at, plain.end - at);
    text += ' ';
    if (plain.stream) {
        text.reserve(text.size() + plain.data.size() + 18);
        text += "stream\n";
        text += plain.data;
        text += "\nendstream\n";
    }
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
