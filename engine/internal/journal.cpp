/*
 * Encodes and decodes the binary journal of a pass: a mark, then records made of a kind byte, a
 * four-byte length, the payload and a CRC-32 over those three. The append functions add to the
 * caller's string, and the order is header, planned files, steps, end. Decoding needs a whole
 * header, then stops at the first record that is cut short, fails its checksum or does not fit,
 * and returns what it read before. A journal torn by a kill thus reads up to its last whole
 * record. Tree journals share the mark, frame and header but carry events instead of files and
 * steps.
 */
#include "engine/internal/journal.h"

#include <array>
#include <bit>
#include <cstring>

namespace velmora::engine::journal {
namespace {

// A longer path is stored cut to this many bytes; names are stored whole.
constexpr std::size_t kLongestPath = 4096;

// Eight tables, so that the CRC takes eight bytes a step: the plan of a
// pass over a million files is checked byte for byte as it is written.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

// Table 0 is the usual byte-wise table of the reflected CRC-32. Entry i of table t is what byte i
// contributes once t more bytes have followed it, so eight lookups xored together advance the CRC
// by eight bytes.
CrcTables makeCrcTables() {
    CrcTables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][i] = c;
    }
    // Table 0 has to be complete before this loop, which looks up entries of it in no fixed order.
    for (std::uint32_t i = 0; i < 256; ++i) {
        for (std::size_t t = 1; t < 8; ++t)
            tables[t][i] = (tables[t - 1][i] >> 8) ^ tables[0][tables[t - 1][i] & 0xFF];
    }
    return tables;
}

std::uint32_t crc32(std::string_view bytes) {
    static const CrcTables tables = makeCrcTables();
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    std::uint32_t c = 0xFFFFFFFFu;
    const auto byte = [&at](std::size_t i) { return std::uint32_t{at[i]}; };
    while (left >= 8) {
        // The running CRC mixes into the first four bytes only. The first byte has seven more
        // behind it in this step, hence table 7; the eighth has none, hence table 0. Shifts build
        // both words, so the result is the same on any byte order.
        const std::uint32_t low = c ^ (byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
        const std::uint32_t high = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
        c = tables[7][low & 0xFF] ^ tables[6][(low >> 8) & 0xFF] ^ tables[5][(low >> 16) & 0xFF] ^
            tables[4][low >> 24] ^ tables[3][high & 0xFF] ^ tables[2][(high >> 8) & 0xFF] ^
            tables[1][(high >> 16) & 0xFF] ^ tables[0][high >> 24];
        at += 8;
        left -= 8;
    }
    // At most seven bytes are left here. Empty input skips both loops and gives 0.
    for (std::size_t i = 0; i < left; ++i)
        c = tables[0][(c ^ at[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Writes the low `Size` bytes of value, least significant first.
template <int Size> void littleEndian(char* to, std::uint64_t value) {
    // On a little-endian machine the low bytes come first in memory, so a copy is enough. Either
    // way the bytes above Size are dropped: with Size 4, 0x100000002 is written as 02 00 00 00.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(to, &value, Size);
    } else {
        for (int i = 0; i < Size; ++i)
            to[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

template <int Size> void putLittle(std::string& out, std::uint64_t value) {
    char bytes[Size];
    littleEndian<Size>(bytes, value);
    out.append(bytes, Size);
}

void put8(std::string& out, std::uint8_t value) {
    out.push_back(static_cast<char>(value));
}

void put32(std::string& out, std::uint32_t value) {
    putLittle<4>(out, value);
}

void put64(std::string& out, std::uint64_t value) {
    putLittle<8>(out, value);
}

// The length goes first, so a name may hold any byte, zero included, and needs no terminator.
void putName(std::string& out, std::string_view name) {
    put32(out, static_cast<std::uint32_t>(name.size()));
    out.append(name);
}

// Three eight-byte numbers and a four-byte link count: 3 * 8 + 4 = 28. Reader::identity reads them
// back in the same order.
constexpr std::size_t kIdentityBytes = 28;

void writeIdentity(char* to, const platform::FileIdentity& identity) {
    littleEndian<8>(to, identity.file);
    littleEndian<8>(to + 8, identity.size);
    littleEndian<8>(to + 16, static_cast<std::uint64_t>(identity.modified));
    littleEndian<4>(to + 24, identity.links);
}

void putIdentity(std::string& out, const platform::FileIdentity& identity) {
    char bytes[kIdentityBytes];
    writeIdentity(bytes, identity);
    out.append(bytes, sizeof bytes);
}

// Frames the payload that the caller appended after `start`.
class Framed {
public:
    // The destructor finishes the frame, so the record is whole only once this object goes out of
    // scope. Until then the caller may append nothing but this record's payload.
    Framed(std::string& out, char kind) : out_(out), start_(out.size()) {
        out_.push_back(kind);
        put32(out_, 0); // the length, filled in at the end
    }
    ~Framed() {
        // The 5 is the kind byte and the length field. For an end record the string has grown by
        // 10 bytes here, which leaves a length of 5.
        const std::size_t length = out_.size() - start_ - 5;
        for (int i = 0; i < 4; ++i)
            out_[start_ + 1 + static_cast<std::size_t>(i)] =
                static_cast<char>((length >> (8 * i)) & 0xFF);
        // Comes last because the checksum also covers the length just filled in.
        put32(out_, crc32(std::string_view(out_).substr(start_)));
    }
    Framed(const Framed&) = delete;
    Framed& operator=(const Framed&) = delete;

private:
    std::string& out_;
    // An offset rather than a pointer, since appending may move the string's buffer.
    std::size_t start_;
};

// Reads numbers and names from a payload; any read past its end fails.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return bytes_.empty(); }

    // Least significant byte first: 2C 01 reads as 300. After one failed read every later one
    // gives 0 or an empty name, so a caller can read all the fields of a record and ask ok() once.
    std::uint64_t number(int size) {
        if (!ok_ || bytes_.size() < static_cast<std::size_t>(size)) {
            ok_ = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= std::uint64_t{static_cast<unsigned char>(bytes_[static_cast<std::size_t>(i)])}
                     << (8 * i);
        bytes_.remove_prefix(static_cast<std::size_t>(size));
        return value;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(number(1)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(number(4)); }
    std::uint64_t u64() { return number(8); }

    std::string name() {
        const std::uint32_t size = u32();
        // Checked before the string is made, so a damaged length cannot ask for a huge allocation.
        if (!ok_ || bytes_.size() < size) {
            ok_ = false;
            return {};
        }
        std::string name(bytes_.substr(0, size));
        bytes_.remove_prefix(size);
        return name;
    }

    platform::FileIdentity identity() {
        platform::FileIdentity identity;
        identity.file = u64();
        identity.size = u64();
        identity.modified = static_cast<std::int64_t>(u64());
        identity.links = u32();
        return identity;
    }

private:
    std::string_view bytes_;
    bool ok_ = true;
};

struct Record {
    char kind;
    // A view into the bytes being decoded, valid only as long as they are.
    std::string_view payload;
};

// The next whole, checked record at `at`, or null.
std::optional<Record> nextRecord(std::string_view bytes, std::size_t& at) {
    // Kind, length and checksum take nine bytes even around an empty payload. `at` never passes
    // the end, so the subtraction cannot wrap.
    if (bytes.size() - at < 9)
        return std::nullopt;
    Reader length(bytes.substr(at + 1, 4));
    const std::uint32_t size = length.u32();
    // Compared by subtraction, so that a huge size cannot overflow a sum.
    if (bytes.size() - at - 9 < size)
        return std::nullopt;
    const std::string_view framed = bytes.substr(at, 5 + std::size_t{size});
    Reader check(bytes.substr(at + 5 + size, 4));
    if (check.u32() != crc32(framed))
        return std::nullopt;
    // Moves only past a record that passed its check; after a failure `at` still points at the
    // record's start.
    at += 9 + std::size_t{size};
    return Record{framed[0], framed.substr(5)};
}

// Reads the header of both journal kinds, told apart by the version byte, and leaves `at` on the
// first record after it.
std::optional<Header> readHeader(std::string_view bytes, std::size_t& at) {
    if (!bytes.starts_with(kMark))
        return std::nullopt;
    at = kMark.size();
    const auto record = nextRecord(bytes, at);
    if (!record || record->kind != 'H')
        return std::nullopt;
    Reader in(record->payload);
    Header header;
    const std::uint8_t version = in.u8();
    if (version != kVersion && version != kTreeVersion)
        return std::nullopt;
    header.tree = version == kTreeVersion;
    const std::uint8_t operation = in.u8();
    const std::uint8_t mode = in.u8();
    header.stableNumbers = in.u8() == 1;
    header.time = static_cast<std::int64_t>(in.u64());
    header.folder.volume = in.u64();
    header.folder.file = in.u64();
    header.path = in.name();
    header.undoes = in.name();
    // Checked before the cast below, so no other byte becomes an Operation.
    if (!in.ok() || (operation != 'p' && operation != 'u') || (mode != 'l' && mode != 'u'))
        return std::nullopt;
    header.operation = static_cast<Operation>(operation);
    header.lowerMode = mode == 'l';
    return header;
}

} // namespace

// The fields must keep the order readHeader reads them in. The mark stands outside the frame, so
// the checksum does not cover it; readHeader compares it byte for byte.
void appendHeader(std::string& out, const Header& header) {
    out.append(kMark);
    Framed framed(out, 'H');
    put8(out, header.tree ? kTreeVersion : kVersion);
    put8(out, static_cast<std::uint8_t>(header.operation));
    put8(out, header.lowerMode ? 'l' : 'u');
    put8(out, header.stableNumbers ? 1 : 0);
    put64(out, static_cast<std::uint64_t>(header.time));
    put64(out, header.folder.volume);
    put64(out, header.folder.file);
    putName(out, std::string_view(header.path).substr(0, kLongestPath));
    putName(out, header.undoes);
}

void appendPlanned(std::string& out, std::string_view oldName, std::string_view newName,
                   const platform::FileIdentity& identity) {
    // One per file: the frame is written whole in place, not piece by piece.
    constexpr std::size_t kFixed = 1 + 4 + 4 + 4 + kIdentityBytes + 4;
    const std::size_t start = out.size();
    // Must match what Framed would have counted. Two names of 5 bytes give 4 + 5 + 4 + 5 + 28 =
    // 46, and the whole record takes 45 + 10 = 55 bytes, which is 46 plus the nine of the frame.
    const std::size_t length = 4 + oldName.size() + 4 + newName.size() + kIdentityBytes;
    out.resize(start + kFixed + oldName.size() + newName.size());
    // Taken after the resize, which may move the buffer; nothing below grows the string again.
    char* at = out.data() + start;
    *at++ = 'F';
    littleEndian<4>(at, length);
    at += 4;
    for (const std::string_view name : {oldName, newName}) {
        littleEndian<4>(at, name.size());
        std::memcpy(at + 4, name.data(), name.size());
        at += 4 + name.size();
    }
    writeIdentity(at, identity);
    at += kIdentityBytes;
    littleEndian<4>(at, crc32(std::string_view(out.data() + start, 5 + length)));
}

// step.file is the index of a planned file, counted from 0 in the order the plan was appended.
void appendStep(std::string& out, const Step& step) {
    Framed framed(out, 'S');
    put32(out, step.file);
    put8(out, static_cast<std::uint8_t>(step.kind));
    putName(out, step.name);
    putIdentity(out, step.identity);
}

// The payload is always 4 + 1 bytes and the record 14, so decodeEnd can pick it off a journal's
// tail.
void appendEnd(std::string& out, const End& end) {
    Framed framed(out, 'E');
    put32(out, end.renamed);
    put8(out, end.complete ? 1 : 0);
}

namespace {

// An end record's payload, where it is whole.
std::optional<End> readEnd(std::string_view payload) {
    Reader in(payload);
    End end;
    end.renamed = in.u32();
    end.complete = in.u8() == 1;
    if (!in.ok() || !in.atEnd())
        return std::nullopt;
    return end;
}

} // namespace

void appendTreeEvent(std::string& out, const TreeEvent& event) {
    Framed framed(out, static_cast<char>(event.kind));
    putName(out, event.path);
    // A part stores one name, the other kinds two. The record's kind byte is the event's own kind,
    // and decodeTree chooses the same branch by it.
    if (event.kind == TreeEvent::Kind::Part) {
        putName(out, event.record);
    } else {
        putName(out, event.oldName);
        putName(out, event.newName);
    }
    put64(out, event.folder.volume);
    put64(out, event.folder.file);
}

std::optional<TreeJournal> decodeTree(std::string_view bytes) {
    std::size_t at = 0;
    auto header = readHeader(bytes, at);
    if (!header || !header->tree)
        return std::nullopt;
    TreeJournal journal;
    journal.header = std::move(*header);
    while (const auto record = nextRecord(bytes, at)) {
        Reader in(record->payload);
        // An end closes the journal; a record behind it is not taken in.
        if (journal.end)
            break;
        if (record->kind == 'P' || record->kind == 'G' || record->kind == 'O') {
            TreeEvent event;
            event.kind = static_cast<TreeEvent::Kind>(record->kind);
            event.path = in.name();
            if (event.kind == TreeEvent::Kind::Part) {
                event.record = in.name();
            } else {
                event.oldName = in.name();
                event.newName = in.name();
            }
            event.folder.volume = in.u64();
            event.folder.file = in.u64();
            // Leaves the loop, not the function: the events before a malformed one are kept.
            if (!in.ok() || !in.atEnd())
                break;
            journal.events.push_back(std::move(event));
        } else if (record->kind == 'E') {
            const auto end = readEnd(record->payload);
            if (!end)
                break;
            journal.end = end;
        } else {
            break;
        }
    }
    return journal;
}

// Tells how a journal ended without reading the rest of it. The tail must be exactly its last
// kEndBytes bytes; where they are not one whole end record, the answer is null.
std::optional<End> decodeEnd(std::string_view tail) {
    std::size_t at = 0;
    const auto record = tail.size() == kEndBytes ? nextRecord(tail, at) : std::nullopt;
    if (!record || record->kind != 'E')
        return std::nullopt;
    return readEnd(record->payload);
}

// The bytes may stop anywhere after the header record, so the start of a journal is enough.
std::optional<Header> decodeHeader(std::string_view bytes) {
    std::size_t at = 0;
    return readHeader(bytes, at);
}

// Null means a bad header or a tree journal. Damage further on only shortens the result, and a
// missing end shows in journal.end.
std::optional<Journal> decode(std::string_view bytes) {
    std::size_t at = 0;
    auto header = readHeader(bytes, at);
    if (!header || header->tree)
        return std::nullopt;
    Journal journal;
    journal.header = std::move(*header);
    while (const auto record = nextRecord(bytes, at)) {
        Reader in(record->payload);
        if (record->kind == 'F') {
            PlannedFile file;
            file.oldName = in.name();
            file.newName = in.name();
            file.identity = in.identity();
            // Steps refer to files by index, so the plan has to be complete before the first step;
            // a file after a step or an end stops the reading.
            if (!in.ok() || !in.atEnd() || !journal.steps.empty() || journal.end)
                break;
            journal.files.push_back(std::move(file));
        } else if (record->kind == 'S') {
            Step step;
            step.file = in.u32();
            const std::uint8_t kind = in.u8();
            step.name = in.name();
            step.identity = in.identity();
            // With three planned files, the indexes 0 to 2 pass and 3 stops the reading, so each
            // step kept points at a file in the list.
            if (!in.ok() || !in.atEnd() || step.file >= journal.files.size() ||
                (kind != 't' && kind != 'p' && kind != 'd') || journal.end)
                break;
            step.kind = static_cast<StepKind>(kind);
            journal.steps.push_back(std::move(step));
        } else if (record->kind == 'E') {
            const auto end = readEnd(record->payload);
            if (!end)
                break;
            journal.end = end;
        } else {
            break; // a kind this version does not know ends what it reads
        }
    }
    return journal;
}

std::uint32_t checksum(std::string_view bytes) {
    return crc32(bytes);
}

// With stable numbers the file number alone decides, so a file edited since still matches.
// Otherwise size and modification time must both agree, and an edit that changes either breaks the
// match. The link count plays no part.
bool sameFile(const platform::FileIdentity& then, const platform::FileIdentity& now,
              bool stableNumbers) {
    if (stableNumbers)
        return then.file == now.file;
    return then.size == now.size && then.modified == now.modified;
}

} // namespace velmora::engine::journal
