#pragma once
// The data of a typed stream, decoded on first read.
//
// The typed document hands a stream to its creator with the data as stored:
// decrypted but still encoded, with the /Filter and /DecodeParms entries that
// describe it. StreamData keeps those bytes and runs the filter chain only
// when someone reads the data, so that building a typed stream to look at its
// dictionary (/Type, /Subtype, /Width) decodes nothing. The decoded bytes live
// in the typed object and go with it when the document unloads it, so they
// stay within the document's swap limits.
//
// Written back before it was read, the data keeps its encoding: Serialize
// gives the encoded bytes with their filter entries.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/weak_ptr.hpp>

#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace CEL {
class Errors;
}

namespace PDL {
namespace COS {
class Object;
namespace Filter {
class ChainReader;
} // namespace Filter
} // namespace COS

namespace ADP {

class Document;

class StreamData {
public:
    // No data.
    StreamData() = default;
    // Decoded bytes.
    explicit StreamData(const std::string& data) : m_Data(data) {}
    // The data of a stream as the document handed it over, or of any stream
    // object: without /Filter it counts as decoded. Not a stream:
    // "PDL::ERR_PDF_SYNTAX".
    StreamData(const Document& document, const COS::Object& stream);

    bool IsDecoded() const { return !m_Encoded; }
    // The decoded bytes; the first read runs the filter chain. A failure of
    // decoding passes on and leaves the data encoded. The filter chain
    // resolves parameters given by reference through the typed document's
    // current objects (those made since the file was read among them); when
    // the typed document is gone such a reference fails.
    const std::string& Get() const;
    // The decoded bytes of data used as far as it can be read (content to
    // draw): when a text or lossless filter meets damage, the bytes decoded
    // before it, with the filter's errors in `damage` (empty when there was
    // none). Such data stays encoded, so that it is written back as read and
    // Get() still fails on it. Decoded data is kept for later reads unless
    // `keep` is false (a reader that holds its own copy).
    std::string GetReadable(CEL::Errors& damage, bool keep = true) const;
    // GetReadable without a copy: the kept bytes themselves, or, where they
    // are not kept (damage, or `keep` false), `unkept`, which then holds
    // them. Decoded content may be most of the memory a read takes.
    const std::string& ReadReadable(CEL::Errors& damage, std::string& unkept, bool keep = true) const;
    // GetReadable of data read once (made for this read): the encoded bytes
    // are decoded where they lie rather than copied first, and the data is
    // left empty (also when decoding fails).
    std::string TakeReadable(CEL::Errors& damage);
    // A reader of the decoded bytes piece by piece, leaving the data encoded
    // (COS::Filter::ChainReader); null when the data is decoded already or
    // its chain is not one read that way. The reader must not outlive the
    // typed object.
    std::unique_ptr<COS::Filter::ChainReader> OpenReader() const;
    // An entry that decoding set in the stream's dictionary to another value
    // than the dictionary held (JPEG 2000 data tells its colour space and
    // depth); null when there is none, or the data is not decoded yet.
    COS::ConstObjectPtr DecodedEntry(const std::string& key) const;
    // Whether the data, not decoded yet, names the filter of this full name
    // in its filter entry (a name, or an array of names).
    bool NamesFilter(const std::string& filter) const;
    // Decoded bytes to be changed in place.
    std::string& GetForChange();
    void Set(const std::string& data);

    // Puts the data into a stream object: the decoded bytes, or the encoded
    // bytes with the filter entries that describe them, replacing the
    // stream's data and any filter entries it had. Not a stream:
    // "PDL::ERR_WRONG_PARAM".
    void Serialize(COS::Object& stream) const;

private:
    void Decode() const;
    // Notes the entries of `decoded`, the stream after its filter chain,
    // that decoding set.
    void NoteDecodedEntries(const COS::Object& decoded) const;

    // The stream as handed over, still encoded, with its whole dictionary
    // (decoders read entries besides the filters); empty once decoded.
    mutable COS::ObjectPtr m_Encoded;
    mutable std::string m_Data;
    // The entries decoding set (DecodedEntry), by key.
    mutable std::vector<std::pair<std::string, COS::ConstObjectPtr>> m_DecodedEntries;
    boost::weak_ptr<const Document> m_Decoder;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
