/*
 * Walks an object tree and encrypts or decrypts its strings and stream data in place. Walk hands
 * strings to TransformString and streams to TransformStream; versions 1 and 2 use the file key
 * with RC4, while version 4 chooses a crypt filter by name and leaves the rest to
 * ApplyCryptFilter, which gets the key from the handler. A stream's own Crypt filter takes
 * precedence over the defaults; decryption removes it from the stream, encryption only looks at
 * it. The fields must be filled before Decrypt or Encrypt is called. DropUnusedCryptFilters stands
 * apart from the walk and needs no key.
 */
#include "pdl/cos/encryption/ObjectCrypt.h"

#include <vector>

#include "CEL/Error.h"
#include "pdl/cos/FilterEntries.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/ObjectChecks.h"
#include "pdl/cos/ObjectSource.h"
#include "pdl/cos/SecureWipe.h"
#include "pdl/cos/encryption/ObjectEncryption.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

const char* const kIdentity = "Identity";
const char* const kCrypt = "Crypt";

// A signature or document time-stamp dictionary: /Type /Sig or
// /DocTimeStamp, or (the type being optional) a /ByteRange array.
bool IsSignatureDictionary(const Object& dictionary)
{
    const ConstObjectPtr type = dictionary.dictionary.Get("Type");
    // A /Type that is present decides alone: with another type, a /ByteRange does not make the
    // dictionary a signature.
    if (type)
        return IsName(type, "Sig") || IsName(type, "DocTimeStamp");
    const ConstObjectPtr range = dictionary.dictionary.Get("ByteRange");
    return range && range->type == Object::Array;
}

// The decode parameters beside a /Filter of one name: the value itself, or
// the element of an array of one, which producers write for the one filter.
template <class Pointer>
Pointer OneFilterParameters(const Pointer& parameters)
{
    // An array of one dictionary yields that dictionary. An empty array or one of two elements is
    // returned as it is, and both callers then refuse it because it is no dictionary.
    return parameters && parameters->type == Object::Array && parameters->array.Size() == 1
               ? Pointer(parameters->array[0])
               : parameters;
}

// /Name of a Crypt filter's parameters: "Identity" when absent; another
// kind than a name fails.
std::string CryptFilterName(const Object& parameters, const ObjectSource* source)
{
    const ConstObjectPtr name = FollowedEntry(parameters, "Name", source);
    if (!name)
        return kIdentity;
    if (name->type != Object::Name)
        PDL_THROW(ERR_PDF_SYNTAX);
    return name->text;
}

// The stream names filters of its own (a /Filter that is not null); entries
// that cannot be read count as filters.
bool HasOwnFilters(const Object& stream, const ObjectSource* source)
{
    try {
        const ConstObjectPtr filter = ReadFilterList(stream, source);
        return filter && filter->type != Object::Null;
    } catch (const CEL::Errors&) {
        // Answering true makes TransformStream leave the empty data alone instead of putting
        // cipher bytes behind filters nobody could read.
        return true;
    }
}

// Wipes a key at the end of the scope, also when an exception leaves it. It holds only a
// reference, so it must be declared after the key in order to be destroyed before it.
class WipeKey {
public:
    explicit WipeKey(EncryptionData& key) : m_Key(key) {}
    ~WipeKey() { SecureWipe(m_Key); }
    WipeKey(const WipeKey&) = delete;
    WipeKey& operator=(const WipeKey&) = delete;

private:
    EncryptionData& m_Key;
};

} // namespace

// Removes every Crypt filter from a stream whose data is not encrypted, so that the decoding meets
// only the remaining filters. The data itself is not touched, and a stream whose entries do not
// fit together is left as it was.
void DropUnusedCryptFilters(Object& stream, const ObjectSource* source)
{
    if (stream.type != Object::Stream)
        return;
    // The parameters are read only for a list that holds a Crypt filter.
    FilterEntries entries;
    try {
        const ConstObjectPtr filter = ReadFilterList(stream, source);
        if (!filter || (!IsName(filter, kCrypt) && filter->type != Object::Array))
            return;
        if (filter->type == Object::Array) {
            std::size_t i = 0;
            while (i < filter->array.Size() && !IsName(filter->array[i], kCrypt))
                ++i;
            if (i == filter->array.Size())
                return;
        }
        // From here on the list is known to be the name Crypt or an array that holds it, which is
        // why the filter is used below without a null check.
        entries = ReadFilterEntries(stream, source);
    } catch (const CEL::Errors&) {
        // Entries that cannot be read are left for the decoding to refuse.
        return;
    }
    const ConstObjectPtr& filter = entries.filter;
    if (filter->type == Object::Name) {
        DropFilters(stream, entries, {true});
        return;
    }
    const Array& filters = filter->array;
    const ConstObjectPtr& parameters = entries.parameters;
    // The parameters dropped with each filter: an array of the same length;
    // none, an empty array, or a dictionary beside the one filter give none
    // to keep.
    if (parameters && parameters->type == Object::Array && !parameters->array.Empty()) {
        // With unequal lengths it is not clear which parameters belong to which filter, for
        // instance two filters beside an array of one, so nothing is dropped.
        if (parameters->array.Size() != filters.Size())
            return;
    }
    else if (parameters && parameters->type != Object::Array &&
             !(parameters->type == Object::Dictionary && filters.Size() == 1)) {
        return;
    }
    // One flag for each filter: [/Crypt /FlateDecode] gives {true, false} and keeps FlateDecode.
    // Repeated Crypt filters are all marked.
    std::vector<bool> drop(filters.Size());
    for (std::size_t i = 0; i < filters.Size(); ++i)
        drop[i] = IsName(filters[i], kCrypt);
    DropFilters(stream, entries, drop);
}

ObjectCrypt::~ObjectCrypt()
{
    // Configure gave this object its own copy of the file key, which has to be wiped separately
    // from the one in EncryptionState.
    SecureWipe(fileKey);
}

void ObjectCrypt::Decrypt(Object& object, const ObjID& id) const
{
    // The id is checked before the flag, so a caller that passes a bad id fails even when there is
    // nothing to decrypt.
    if (!id.IsValid())
        PDL_THROW(ERR_WRONG_PARAM);
    if (encrypted)
        Walk(object, id, true, 1);
}

void ObjectCrypt::Encrypt(Object& object, const ObjID& id) const
{
    if (!id.IsValid())
        PDL_THROW(ERR_WRONG_PARAM);
    if (encrypted)
        Walk(object, id, false, 1);
}

// Goes depth first through the direct values of one indirect object. The id stays the same at
// every level, because nested strings are encrypted under the number of the object that contains
// them.
void ObjectCrypt::Walk(Object& object, const ObjID& id, bool decrypt, unsigned int depth) const
{
    // The outermost object has depth 1. The limit bounds the recursion, so deep nesting ends in an
    // error and not in an exhausted stack.
    if (depth > MaxNestingDepth)
        PDL_THROW(ERR_INCONSISTENCY);
    switch (object.type) {
    case Object::Array:
        for (std::size_t i = 0; i < object.array.Size(); ++i)
            if (object.array[i])
                Walk(*object.array[i], id, decrypt, depth + 1);
        break;
    case Object::Dictionary: {
        const bool signature = IsSignatureDictionary(object);
        for (std::size_t i = 0; i < object.dictionary.Size(); ++i) {
            const Dictionary::DicItem& item = object.dictionary[i];
            // The signature value is stored unencrypted, so it is skipped in both directions.
            // Other strings of the same dictionary, such as /Reason, are still transformed.
            if (!item.value || (signature && item.key == "Contents" && item.value->type == Object::String))
                continue;
            Walk(*item.value, id, decrypt, depth + 1);
        }
        break;
    }
    case Object::Stream:
        for (std::size_t i = 0; i < object.dictionary.Size(); ++i) {
            const Dictionary::DicItem& item = object.dictionary[i];
            if (item.value)
                Walk(*item.value, id, decrypt, depth + 1);
        }
        // The data comes after the dictionary's strings: on decryption this call may drop filter
        // entries from the dictionary, which must not happen while the loop above is indexing it.
        TransformStream(object, id, decrypt);
        break;
    case Object::String:
        TransformString(object, id, decrypt);
        break;
    default:
        break;
    }
}

// Answers false for an unknown filter instead of failing. It is asked only about empty text or
// data, which then simply stays empty.
bool ObjectCrypt::IsAESFilter(const std::string& name) const
{
    if (name == kIdentity || !cryptFilters || cryptFilters->type != Object::Dictionary)
        return false;
    const ConstObjectPtr entry = cryptFilters->dictionary.Get(name);
    return entry && entry->type == Object::Dictionary && IsName(entry->dictionary.Get("CFM"), "AESV2");
}

void ObjectCrypt::TransformString(Object& object, const ObjID& id, bool decrypt) const
{
    // Empty text is left alone, but for AES on writing: its encrypted form
    // is the initialisation vector and a block of padding, and readers
    // refuse zero bytes there.
    if (object.text.empty() && (decrypt || version != 4 || !IsAESFilter(stringFilter)))
        return;
    // Under AESV2 an empty string that gets here grows to 32 bytes on writing, 16 for the vector
    // and 16 of padding.
    switch (version) {
    case 1:
    case 2:
        Encrypt_Algorithm_3_1(object.text, id, fileKey, RC4, decrypt);
        break;
    case 4:
        ApplyCryptFilter(stringFilter, object, object.text, id, decrypt);
        break;
    // Version 3 passes the set-up checks but has no cipher here, so it fails at the first string
    // that is not empty. Version 0 is the value before any set-up.
    case 0:
    case 3:
        PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE);
    default:
        PDL_THROW(ERR_INCONSISTENCY);
    }
}

void ObjectCrypt::TransformStream(Object& object, const ObjID& id, bool decrypt) const
{
    // Empty data as empty text above; a stream with filters of its own
    // (a Crypt filter among them) keeps it.
    if (object.text.empty()) {
        // The filter is chosen by the same rule as in the version 4 case below. The two must
        // agree, or empty data would be tested against one filter and encrypted with another.
        if (decrypt || version != 4 || HasOwnFilters(object, source) ||
            !IsAESFilter(ClearTextMetadata(object) ? std::string(kIdentity) : DefaultStreamFilter(object)))
            return;
    }
    switch (version) {
    case 1:
    case 2:
        Encrypt_Algorithm_3_1(object.text, id, fileKey, RC4, decrypt);
        break;
    case 4: {
        std::string name;
        // Reading removes the Crypt filter along with the encryption it describes. Inspecting
        // keeps it, so that the written stream still names the filter that its data needs.
        const bool own = decrypt ? ReadOwnCryptFilter(object, name) : InspectOwnCryptFilter(object, name);
        // The defaults apply only without a Crypt filter: a metadata stream that has its own
        // follows that one, whatever the metadata flag says.
        if (!own)
            name = ClearTextMetadata(object) ? std::string(kIdentity) : DefaultStreamFilter(object);
        ApplyCryptFilter(name, object, object.text, id, decrypt);
        break;
    }
    case 0:
    case 3:
        PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE);
    default:
        PDL_THROW(ERR_INCONSISTENCY);
    }
}

bool ObjectCrypt::ClearTextMetadata(const Object& stream) const
{
    // Metadata streams are stored in the clear when the dictionary says so.
    return IsName(stream.dictionary.Get("Type"), "Metadata") && metadataEncrypted && !metadataEncrypted();
}

std::string ObjectCrypt::DefaultStreamFilter(const Object& stream) const
{
    // When the names are equal the stream's type does not matter. SetUpOpened refuses names that
    // differ, but SetUpNew lets them through, and then the type decides.
    if (embeddedFileFilter == streamFilter)
        return streamFilter;
    if (IsName(stream.dictionary.Get("Type"), "EmbeddedFile"))
        return embeddedFileFilter;
    return streamFilter;
}

// On true, `name` holds the filter to use and the Crypt filter is gone from the stream. On false
// both are unchanged, and the caller picks a default.
bool ObjectCrypt::ReadOwnCryptFilter(Object& stream, std::string& name) const
{
    const FilterEntries entries = ReadFilterEntries(stream, source);
    const ConstObjectPtr& filter = entries.filter;
    if (!filter)
        return false;
    ConstObjectPtr parameters = entries.parameters;

    if (filter->type == Object::Name) {
        if (filter->text != kCrypt)
            return false;
        parameters = OneFilterParameters(parameters);
        // A Crypt filter without parameters stands for Identity, so the data is left as it is.
        if (!parameters || parameters->type == Object::Null) {
            name = kIdentity;
        }
        else {
            if (parameters->type != Object::Dictionary)
                PDL_THROW(ERR_PDF_SYNTAX);
            name = CryptFilterName(*parameters, source);
        }
        // The name is read first: should that throw, the stream still has its filter, and
        // afterwards the parameters are no longer needed.
        DropFilters(stream, entries, {true});
        return true;
    }
    if (filter->type != Object::Array)
        PDL_THROW(ERR_PDF_SYNTAX);

    const Array& filters = filter->array;
    if (filters.Empty())
        return false;
    if (parameters && (parameters->type != Object::Array || parameters->array.Size() != filters.Size()))
        PDL_THROW(ERR_PDF_SYNTAX);
    // Decryption works on the stored bytes, so Crypt can only be the first decoding step. Further
    // back, the filters before it would have to be undone first.
    for (std::size_t i = 1; i < filters.Size(); ++i)
        if (IsName(filters[i], kCrypt))
            PDL_THROW(ERR_NOT_IMPLEMENTED);
    if (!filters[0] || filters[0]->type != Object::Name)
        PDL_THROW(ERR_PDF_SYNTAX);
    // A missing or null first element counts as no parameters.
    const ConstObjectPtr first = parameters ? parameters->array[0] : ConstObjectPtr();
    if (first && first->type != Object::Dictionary && first->type != Object::Null)
        PDL_THROW(ERR_PDF_SYNTAX);
    if (filters[0]->text != kCrypt)
        return false;

    name = (first && first->type == Object::Dictionary) ? CryptFilterName(*first, source) : std::string(kIdentity);
    // The other flags start as false, so [/Crypt /FlateDecode] loses its first filter and keeps
    // the second.
    std::vector<bool> drop(filters.Size());
    drop[0] = true;
    DropFilters(stream, entries, drop);
    return true;
}

// The counterpart of ReadOwnCryptFilter for writing: it finds the same kind of name but takes the
// stream as const. On false the caller uses the default filter.
bool ObjectCrypt::InspectOwnCryptFilter(const Object& stream, std::string& name) const
{
    const FilterEntries entries = ReadFilterEntries(stream, source);
    const ConstObjectPtr& filter = entries.filter;
    if (!filter || filter->type == Object::Null)
        return false;
    ConstObjectPtr parameters = entries.parameters;

    ConstObjectPtr first;
    if (filter->type == Object::Array) {
        if (filter->array.Empty())
            return false;
        first = filter->array[0];
        // A null first filter is treated as no Crypt filter, not as an error.
        if (!first || first->type == Object::Null)
            return false;
        if (first->type != Object::Name)
            PDL_THROW(ERR_PDF_SYNTAX);
        if (parameters && parameters->type == Object::Array) {
            // Only the parameters of the first filter matter here, and an empty array counts as
            // having none.
            parameters = parameters->array.Empty() ? ConstObjectPtr() : parameters->array[0];
            if (parameters && parameters->type != Object::Dictionary && parameters->type != Object::Null)
                PDL_THROW(ERR_PDF_SYNTAX);
        }
        else if (parameters && parameters->type != Object::Null) {
            PDL_THROW(ERR_PDF_SYNTAX);
        }
    }
    else if (filter->type == Object::Name) {
        first = filter;
        parameters = OneFilterParameters(parameters);
        if (parameters && parameters->type != Object::Dictionary && parameters->type != Object::Null)
            PDL_THROW(ERR_PDF_SYNTAX);
    }
    else {
        PDL_THROW(ERR_PDF_SYNTAX);
    }
    if (first->text != kCrypt)
        return false;

    // Set before the parameters are looked at, so the early returns below report Identity.
    name = kIdentity;
    if (!parameters || parameters->type == Object::Null)
        return true;
    const ConstObjectPtr filterName = FollowedEntry(*parameters, "Name", source);
    if (!filterName || filterName->type == Object::Null)
        return true;
    if (filterName->type != Object::Name)
        PDL_THROW(ERR_PDF_SYNTAX);
    name = filterName->text;
    return true;
}

// Transforms `data` with the crypt filter called `name`. Both callers pass the text of `object`
// itself as `data`, so the two arguments refer to the same bytes.
void ObjectCrypt::ApplyCryptFilter(const std::string& name, Object& object, std::string& data, const ObjID& id,
                                   bool decrypt) const
{
    // Identity has to be handled before the lookup, since it needs no entry in /CF and would
    // otherwise be refused as undefined.
    if (name == kIdentity)
        return;
    const ConstObjectPtr entry =
        cryptFilters && cryptFilters->type == Object::Dictionary ? cryptFilters->dictionary.Get(name) : ConstObjectPtr();
    if (!entry || entry->type != Object::Dictionary)
        PDL_THROW(ERR_PDF_STRUCTURE);
    if (strict) {
        const ConstObjectPtr type = entry->dictionary.Get("Type");
        // The filter's /Type is optional even in strict mode; only a wrong one is refused.
        if (type && !IsName(type, "CryptFilter"))
            PDL_THROW(ERR_PDF_STRUCTURE);
    }
    if (!handler)
        PDL_THROW(ERR_PDF_NO_SEC_HANDLER);

    const ConstObjectPtr method = entry->dictionary.Get("CFM");
    if (!method || IsName(method, "None")) {
        handler->Decrypt(*entry, object, id);
        return;
    }
    CipherType cipher;
    // The method is settled before a key is requested, so an unsupported one fails without any key
    // having been in memory here.
    if (IsName(method, "V2"))
        cipher = RC4;
    else if (IsName(method, "AESV2"))
        cipher = AES128;
    else
        PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE);

    EncryptionData key;
    // Set up before the key is filled, so the key is wiped even if the handler or the cipher
    // throws.
    WipeKey wipe(key);
    handler->GetEncryptionKey(*entry, key);
    Encrypt_Algorithm_3_1(data, id, key, cipher, decrypt);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
