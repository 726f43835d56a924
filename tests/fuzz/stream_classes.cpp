// The class library's streams (memory, string, file and resource streams) driven by a program
// of operations read from the input: writes, reads, seeks, size changes, copies and string
// reads with any 32-bit count, offset or size. Each stream is checked after every operation
// against a model of what it holds; an operation whose model would grow past 64 KB is
// left out, so every position and size near the 32-bit limits is tried only where the stream
// must refuse it.
#include "FuzzTarget.h"
#include "FuzzDrive.h"

#include "platform/classlib/Classes.h"
#include "platform/win/kernel/Resources.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>

namespace {

constexpr std::int64_t kRoom = 1 << 16;
constexpr int kCopyChunk = 0xF000;

enum class Kind { Memory, String, File, Resource };

enum class Outcome { Done, StreamError, ReadError, WriteError };

// What a stream of a kind holds, and where it stands.
struct Model {
    Kind kind;
    std::string bytes;
    std::int64_t position = 0;

    bool Negatives() const { return kind != Kind::File; }
};

struct Subject {
    Model model;
    std::unique_ptr<TStream> stream;
};

template <typename Op>
Outcome Run(Op op)
{
    try {
        op();
    } catch (const EReadError&) {
        return Outcome::ReadError;
    } catch (const EWriteError&) {
        return Outcome::WriteError;
    } catch (const EStreamError&) {
        return Outcome::StreamError;
    }
    return Outcome::Done;
}

// The bytes every write takes, from their start.
const std::string& Pattern()
{
    static const std::string pattern = [] {
        std::string s(static_cast<std::size_t>(kRoom), '\0');
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<char>('a' + i % 26);
        return s;
    }();
    return pattern;
}

// The bytes a write of count moves, by the model; nullopt when the stream must refuse it
// with its error, -1 when the model would pass kRoom.
std::optional<std::int64_t> WriteCount(const Model& m, int count)
{
    if (m.kind == Kind::Resource)
        return std::nullopt;
    if (m.position < 0 || count <= 0)
        return 0;
    std::int64_t moved = count;
    if (m.kind == Kind::File)
        moved = std::min<std::int64_t>(count, INT_MAX - m.position);
    else if (m.position + count > INT_MAX)
        return std::nullopt;
    return std::max<std::int64_t>(m.bytes.size(), m.position + moved) > kRoom ? -1 : moved;
}

void ModelWrite(Model& m, std::int64_t moved)
{
    if (moved <= 0)
        return;
    const auto end = static_cast<std::size_t>(m.position + moved);
    if (m.bytes.size() < end)
        m.bytes.resize(end, '\0');
    m.bytes.replace(static_cast<std::size_t>(m.position), static_cast<std::size_t>(moved), Pattern(), 0,
                    static_cast<std::size_t>(moved));
    m.position += moved;
}

std::int64_t ReadCount(const Model& m, int count)
{
    if (m.position < 0 || count <= 0 || m.position >= static_cast<std::int64_t>(m.bytes.size()))
        return 0;
    return std::min<std::int64_t>(count, static_cast<std::int64_t>(m.bytes.size()) - m.position);
}

// Where a seek lands by the model: nullopt when it must raise, -1 for a file that refuses
// a place before its start (the position stays).
std::optional<std::int64_t> SeekTarget(const Model& m, int offset, std::uint16_t origin)
{
    const std::int64_t base = origin == soFromCurrent ? m.position : origin == soFromEnd ? m.bytes.size() : 0;
    const std::int64_t target = base + offset;
    if (target < INT_MIN || target > INT_MAX)
        return std::nullopt;
    return target < 0 && !m.Negatives() ? -1 : target;
}

void ModelSetSize(Model& m, int size)
{
    const std::int64_t kept = std::max(size, 0);
    m.bytes.resize(static_cast<std::size_t>(kept), '\0');
    if (m.kind == Kind::String ? m.position > size : m.position > kept)
        m.position = kept;
}

void Check(Subject& s)
{
    Model& m = s.model;
    FUZZ_CHECK(s.stream->Position() == m.position);
    FUZZ_CHECK(s.stream->Size() == static_cast<std::int64_t>(m.bytes.size()));
    std::string held(m.bytes.size(), '\0');
    s.stream->SetPosition(0);
    FUZZ_CHECK(s.stream->Read(held.data(), static_cast<int>(held.size())) == static_cast<int>(held.size()));
    FUZZ_CHECK(held == m.bytes);
    s.stream->SetPosition(static_cast<int>(m.position));
}

void Write(Subject& s, int count)
{
    const auto moved = WriteCount(s.model, count);
    if (moved && *moved < 0)
        return;
    // A buffer of just the bytes the model says move: a write that took more would read past
    // it, which ASan catches.
    const std::string buffer = Pattern().substr(0, static_cast<std::size_t>(std::max<std::int64_t>(moved ? *moved : 0, 1)));
    int result = -1;
    const Outcome outcome = Run([&] { result = s.stream->Write(buffer.data(), count); });
    if (!moved) {
        FUZZ_CHECK(outcome == Outcome::StreamError);
        return;
    }
    FUZZ_CHECK(outcome == Outcome::Done && result == *moved);
    ModelWrite(s.model, *moved);
}

void Read(Subject& s, int count)
{
    // The host's read checks the whole buffer the count claims, so a file is asked for no
    // more than its buffer holds; a memory stream gets any count and a buffer of just the
    // bytes the model says move, so a read that took more would write past it.
    if (s.model.kind == Kind::File)
        count = static_cast<int>(std::min<std::int64_t>(count, kRoom));
    const std::int64_t n = ReadCount(s.model, count);
    const std::int64_t room = s.model.kind == Kind::File ? std::max(count, 1) : std::max<std::int64_t>(n, 1);
    std::string buffer(static_cast<std::size_t>(room), '\0');
    FUZZ_CHECK(s.stream->Read(buffer.data(), count) == n);
    if (n > 0)
        FUZZ_CHECK(buffer.compare(0, static_cast<std::size_t>(n), s.model.bytes,
                                  static_cast<std::size_t>(s.model.position), static_cast<std::size_t>(n)) == 0);
    s.model.position += n;
}

void Seek(Subject& s, int offset, std::uint16_t origin)
{
    const auto target = SeekTarget(s.model, offset, origin);
    int result = 0;
    const Outcome outcome = Run([&] { result = s.stream->Seek(offset, origin); });
    if (!target) {
        FUZZ_CHECK(outcome == Outcome::StreamError);
        return;
    }
    FUZZ_CHECK(outcome == Outcome::Done && result == *target);
    if (*target >= 0 || s.model.Negatives())
        s.model.position = *target;
}

void SetSize(Subject& s, int size)
{
    if (size > kRoom)
        return;
    const Outcome outcome = Run([&] { s.stream->SetSize(size); });
    if (s.model.kind == Kind::Resource) {
        FUZZ_CHECK(outcome == Outcome::Done);
    } else if (s.model.kind == Kind::File && size < 0) {
        FUZZ_CHECK(outcome == Outcome::WriteError);
    } else {
        FUZZ_CHECK(outcome == Outcome::Done);
        ModelSetSize(s.model, size);
    }
}

// CopyFrom a memory stream of `source` bytes at `from`: chunk by chunk, each read whole or
// the read error, each written whole.
void CopyFrom(Subject& s, const std::string& source, int from, int count)
{
    TMemoryStream in;
    if (!source.empty())
        in.WriteBuffer(source.data(), static_cast<int>(source.size()));
    from = std::clamp(from, 0, static_cast<int>(source.size()));
    in.SetPosition(from);
    std::int64_t take = count == 0 ? static_cast<std::int64_t>(source.size()) : count;
    std::int64_t at = count == 0 ? 0 : from;
    Model expected = s.model;
    bool readError = take < 0;
    for (std::int64_t left = take; left > 0 && !readError;) {
        const std::int64_t n = std::min<std::int64_t>(left, kCopyChunk);
        if (static_cast<std::int64_t>(source.size()) - at < n) {
            readError = true;
            break;
        }
        const auto moved = WriteCount(expected, static_cast<int>(n));
        if (!moved || *moved != n)
            return; // a copy the model cannot follow: past kRoom or past the limit
        expected.bytes.resize(std::max<std::size_t>(expected.bytes.size(), static_cast<std::size_t>(expected.position + n)), '\0');
        expected.bytes.replace(static_cast<std::size_t>(expected.position), static_cast<std::size_t>(n), source,
                               static_cast<std::size_t>(at), static_cast<std::size_t>(n));
        expected.position += n;
        at += n;
        left -= n;
    }
    int result = 0;
    const Outcome outcome = Run([&] { result = s.stream->CopyFrom(&in, count); });
    FUZZ_CHECK(outcome == (readError ? Outcome::ReadError : Outcome::Done));
    if (!readError)
        FUZZ_CHECK(result == take);
    s.model = expected;
}

void ReadString(Subject& s, int count)
{
    auto* strings = dynamic_cast<TStringStream*>(s.stream.get());
    if (!strings)
        return;
    const std::int64_t n = ReadCount(s.model, count);
    const AnsiString got = strings->ReadString(count);
    FUZZ_CHECK(got.Length() == n);
    if (n > 0)
        FUZZ_CHECK(std::string(got.data(), static_cast<std::size_t>(n)) ==
                   s.model.bytes.substr(static_cast<std::size_t>(s.model.position), static_cast<std::size_t>(n)));
    s.model.position += n;
}

std::unique_ptr<TStream> Open(Kind kind, const std::string& resource)
{
    switch (kind) {
    case Kind::Memory: return std::make_unique<TMemoryStream>();
    case Kind::String: return std::make_unique<TStringStream>();
    case Kind::File:
        FuzzDriveRoot("stream_classes");
        return std::make_unique<TFileStream>("C:\\stream.bin", fmCreate);
    case Kind::Resource:
        RegisterResource(nullptr, RT_RCDATA, "FUZZSTREAM", std::vector<BYTE>(resource.begin(), resource.end()));
        return std::make_unique<TResourceStream>(nullptr, "FUZZSTREAM", RT_RCDATA);
    }
    return nullptr;
}

} // namespace

// Operations of nine bytes: the operation, then two little-endian 32-bit arguments.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string resource = input.substr(0, std::min<std::size_t>(size, 64));
    for (const Kind kind : {Kind::Memory, Kind::String, Kind::File, Kind::Resource}) {
        Subject s{Model{kind, {}, 0}, Open(kind, resource)};
        if (kind == Kind::Resource)
            s.model.bytes = resource;
        for (std::size_t at = 0; at + 9 <= size; at += 9) {
            const int a = FuzzIntAt(data + at + 1), b = FuzzIntAt(data + at + 5);
            switch (data[at] % 7) {
            case 0: Write(s, a); break;
            case 1: Read(s, a); break;
            case 2: Seek(s, a, static_cast<std::uint16_t>(static_cast<unsigned>(b) % 3)); break;
            case 3: SetSize(s, a); break;
            case 4: CopyFrom(s, input, b, a); break;
            case 5: ReadString(s, a); break;
            default: Check(s); break;
            }
        }
        Check(s);
    }
    RemoveModuleResources(nullptr);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    auto op = [](std::uint8_t code, std::int32_t a, std::int32_t b) {
        std::string s(1, static_cast<char>(code));
        for (const std::int32_t v : {a, b})
            for (int i = 0; i < 4; ++i)
                s += static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
        return s;
    };
    return {
        op(0, 10, 0) + op(2, -3, 1) + op(1, 100, 0) + op(6, 0, 0),
        op(2, INT_MAX - 100, 0) + op(0, 4096, 0) + op(6, 0, 0),
        op(2, INT_MAX, 0) + op(2, 1, 1) + op(2, INT_MIN, 1) + op(2, INT_MAX, 2),
        op(0, 5, 0) + op(3, 2, 0) + op(3, -1, 0) + op(3, 3000, 0) + op(6, 0, 0),
        op(4, 0, 0) + op(4, -1, 0) + op(4, 20, 3) + op(4, 70000, 0) + op(5, INT_MAX, 0),
        op(2, -5, 0) + op(5, 10, 0) + op(0, 3, 0) + op(1, INT_MAX, 0) + op(5, INT_MAX, 0),
    };
}
