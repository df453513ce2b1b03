#pragma once
// The base classes of typed dictionaries, arrays, streams and strings.
//
// Every typed class follows one pattern: a default constructor (a new object,
// members at their defaults), a parsing constructor from the typed document
// and a direct low-level object of the class's kind (it throws on bad
// input), a static Create(document, object, resolve) that gives the handle
// for a value found in a file (an empty handle for a value of another kind,
// never an error), and SaveSerialize, a new low-level object with the
// current state. Dictionary and stream classes get all four from
// TypedDictionary and TypedStream (Schema.h) by declaring their members and
// keys once.
//
// Dictionaries and streams keep the entries their class does not model in
// m_OtherEntries and write them back unchanged, so that editing an object
// through its typed class loses no key the class does not know (/PieceInfo,
// /AF, /Metadata, private keys).
#include <string>
#include <vector>

#include "pdl/adp/CommonProperties.h"
#include "pdl/adp/StreamData.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Dictionary.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

// Keys in ascending byte order.
typedef std::vector<std::string> SortedKeys;
// Whether the sorted keys hold `key`.
bool Listed(const SortedKeys& keys, const std::string& key);

// The entries that describe a stream's data (/DL, /DecodeParms, /Filter,
// /Length); the data writes them itself.
const SortedKeys& StreamDataKeys();

// Tag of the parsing constructors that check the object's kind only and keep
// no entry: the typed class's schema decides what is kept.
struct ReadBySchema {};

class DictionaryBase : public CommonProperties {
public:
    DictionaryBase();
    // A new object whose SaveSerialize writes /Type as types[0].
    // `typeOptional` has no effect here.
    DictionaryBase(const std::vector<COS::NameString>& types, bool typeOptional);
    // A dictionary (a stream is none), else "PDL::ERR_PDF_SYNTAX"; an empty
    // pointer: "PDL::ERR_WRONG_PARAM". Every entry is kept in
    // m_OtherEntries: a derived class that reads an entry removes it there
    // (ClaimEntry).
    DictionaryBase(Document& document, const COS::ConstObjectPtr& object);
    // The same, then /Type is checked strictly against the list (when it is
    // not empty): another name fails with "PDL::ERR_PDF_SYNTAX", a missing
    // one with "PDL::ERR_PDF_OBJECT_DAMAGED" unless `typeOptional`. /Type is
    // then modelled: written back as types[0].
    DictionaryBase(Document& document, const COS::ConstObjectPtr& object, const std::vector<COS::NameString>& types,
                   const bool typeOptional);
    ~DictionaryBase() override = default;

    // A new dictionary: /Type first (when the class has accepted names), then
    // the kept entries in their order. A derived class sets its own entries
    // on the result; a member set again under a kept key replaces it in place.
    COS::ObjectPtr SaveSerialize() const override;

    // Names accepted under /Type, the first one written.
    std::vector<COS::NameString> m_Types;
    // Entries read but not modelled by the class, and entries whose value the
    // class could not take; written back as they are. Erase a key here to
    // drop such an entry.
    COS::Dictionary m_OtherEntries;

protected:
    // As the checked form above, but keys listed in `modelled` are not kept.
    DictionaryBase(Document& document, const COS::ConstObjectPtr& object, const std::vector<COS::NameString>& types,
                   bool typeOptional, const SortedKeys& modelled);
    // A dictionary, else "PDL::ERR_PDF_SYNTAX"; nothing kept.
    DictionaryBase(Document& document, const COS::ConstObjectPtr& object, ReadBySchema);
    // Appends the kept entries whose keys `target` does not hold yet, in their
    // order: what a derived class writes comes first and wins.
    void WriteOtherEntries(COS::Dictionary& target) const;
    // The entry is modelled by the derived class: it is no longer kept.
    void ClaimEntry(const std::string& key) { m_OtherEntries.Erase(key); }
    // Keeps a copy of an entry whose value the class could not take.
    void KeepEntry(const std::string& key, const COS::ConstObjectPtr& value);
};

class ArrayBase : public CommonProperties {
public:
    ArrayBase();
    // An array, else "PDL::ERR_WRONG_PARAM" (arrays fail with the parameter
    // error, not the syntax error of the other bases).
    ArrayBase(Document& document, const COS::ConstObjectPtr& object);
    ~ArrayBase() override = default;
};

class StreamBase : public CommonProperties {
public:
    StreamBase();
    // A stream, else "PDL::ERR_PDF_SYNTAX". The data is taken as the document
    // hands it over and decoded on first read (StreamData); the dictionary's
    // entries are kept in m_OtherEntries, except those that describe the data
    // (/Length, /Filter, /DecodeParms, /DL), which the data writes itself.
    StreamBase(Document& document, const COS::ConstObjectPtr& object);
    ~StreamBase() override = default;

    // A new stream: the kept entries, then the data (decoded bytes, or the
    // still encoded bytes with their filter entries). No /Length is written:
    // the file writer sets it.
    COS::ObjectPtr SaveSerialize() const override;

    StreamData m_Data;
    COS::Dictionary m_OtherEntries;

protected:
    // As above, but keys listed in `modelled` are not kept either.
    StreamBase(Document& document, const COS::ConstObjectPtr& object, const SortedKeys& modelled);
    // A stream, else "PDL::ERR_PDF_SYNTAX"; the data taken, no entry kept.
    StreamBase(Document& document, const COS::ConstObjectPtr& object, ReadBySchema);
    void ClaimEntry(const std::string& key) { m_OtherEntries.Erase(key); }
    void KeepEntry(const std::string& key, const COS::ConstObjectPtr& value);
};

// The base of classes whose objects are a dictionary or a stream (functions,
// shadings, halftones); priority High, as streams.
class DictionaryOrStreamBase : public CommonProperties {
public:
    // A new dictionary; set m_IsStream to make it a stream.
    DictionaryOrStreamBase();
    // A dictionary or a stream, else "PDL::ERR_PDF_SYNTAX"; a stream's data
    // is taken as StreamBase takes it. No entry is kept.
    DictionaryOrStreamBase(Document& document, const COS::ConstObjectPtr& object, ReadBySchema);
    ~DictionaryOrStreamBase() override = default;

    // A new dictionary, or a stream with the data, and the kept entries.
    COS::ObjectPtr SaveSerialize() const override;

    bool m_IsStream;
    // Used when m_IsStream.
    StreamData m_Data;
    COS::Dictionary m_OtherEntries;
};

class StringBase : public CommonProperties {
public:
    StringBase();
    // A string, else "PDL::ERR_PDF_SYNTAX". Nothing is stored here.
    StringBase(Document& document, const COS::ConstObjectPtr& object);
    ~StringBase() override = default;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
