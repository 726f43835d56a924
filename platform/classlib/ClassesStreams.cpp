/*
 * Implements the stream classes. TStream builds whole-buffer reads and writes, size and copying on
 * the virtual Read, Write and Seek. THandleStream runs them on a POSIX descriptor, which
 * TFileStream opens and closes. TCustomMemoryStream and TMemoryStream work over a byte block, and
 * TStringStream over an AnsiString. Positions and sizes are 32-bit ints: a seek or write that
 * would leave that range raises EStreamError before the position or contents change, and failed
 * allocation is raised the same way. Read and Write report short transfers by their count, which
 * ReadBuffer and WriteBuffer turn into EReadError and EWriteError.
 */
#include "platform/classlib/Classes.h"

#include "platform/rtl/FileSystem.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where a seek from `base` lands; a place a 32-bit position cannot hold raises before
// anything moves.
int SeekTarget(std::int64_t base, int offset)
{
    // The sum is taken in 64 bits so it cannot wrap: base INT_MAX with offset 1 gives 2^31, which
    // is rejected rather than becoming negative.
    const std::int64_t target = base + offset;
    if (target < INT_MIN || target > INT_MAX)
        throw EStreamError(SStreamPositionError);
    return static_cast<int>(target);
}

int SeekBase(std::uint16_t origin, int position, int size)
{
    // soFromBeginning, and any origin not matched here, measures from 0.
    return origin == soFromCurrent ? position : origin == soFromEnd ? size : 0;
}

// The end of a write of count bytes at position, which a 32-bit size must hold.
int WriteEnd(int position, int count)
{
    const std::int64_t end = std::int64_t{position} + count;
    if (end > INT_MAX)
        throw EStreamError(SMemoryStreamError);
    return static_cast<int>(end);
}

// Grows or shrinks a memory block; memory that cannot be had is the stream's error.
template <typename Grow>
void Reserve(Grow grow)
{
    try {
        grow();
    } catch (const std::bad_alloc&) {
        throw EStreamError(SMemoryStreamError);
    } catch (const std::length_error&) {
        throw EStreamError(SMemoryStreamError);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// TStream

void TStream::ReadBuffer(void* buffer, int count)
{
    // A zero count makes no call; any shorter transfer raises, so a caller gets all bytes or an
    // exception.
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* buffer, int count)
{
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError(SWriteError);
}

int TStream::Size()
{
    // Size is found by seeking to the end and then restoring the old position, so it relies on
    // Seek answering the new position.
    int position = Seek(0, soFromCurrent);
    int size = Seek(0, soFromEnd);
    Seek(position, soFromBeginning);
    return size;
}

int TStream::CopyFrom(TStream* source, int count)
{
    // A count of 0 means the whole source: it is rewound and its full size copied.
    if (count == 0) {
        source->SetPosition(0);
        count = source->Size();
    }
    if (count < 0)
        throw EReadError(SReadError);
    // Copies through one buffer in chunks of at most 0xF000 bytes. For example, 100000 bytes go as
    // 61440 then 38560.
    constexpr int kChunk = 0xF000;
    std::vector<char> buffer(static_cast<std::size_t>(std::min(count, kChunk)));
    for (int left = count; left > 0;) {
        int n = std::min(left, kChunk);
        source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= n;
    }
    return count;
}

// ---------------------------------------------------------------------------------------
// THandleStream / TFileStream

int THandleStream::MovableCount(int count) const
{
    if (count <= 0)
        return 0;
    // Caps count so that position plus count stays within INT_MAX. For example, position
    // INT_MAX-10 with count 100 gives 10, and a position at INT_MAX gives 0.
    const off_t position = ::lseek(handle_, 0, SEEK_CUR);
    // A descriptor that cannot seek (a pipe) has no position to keep in range.
    if (position < 0)
        return count;
    return position >= INT_MAX ? 0 : static_cast<int>(std::min<off_t>(count, INT_MAX - position));
}

int THandleStream::Read(void* buffer, int count)
{
    count = MovableCount(count);
    if (count == 0)
        return 0;
    ssize_t n = ::read(handle_, buffer, static_cast<std::size_t>(count));
    // A failed call counts as 0 bytes, so ReadBuffer raises EReadError; WriteBuffer does the same
    // for Write.
    return n < 0 ? 0 : static_cast<int>(n);
}

int THandleStream::Write(const void* buffer, int count)
{
    count = MovableCount(count);
    if (count == 0)
        return 0;
    ssize_t n = ::write(handle_, buffer, static_cast<std::size_t>(count));
    return n < 0 ? 0 : static_cast<int>(n);
}

int THandleStream::Seek(int offset, std::uint16_t origin)
{
    off_t base = 0;
    if (origin == soFromCurrent) {
        // If lseek or fstat fails, base is -1 and Seek answers -1 without moving.
        base = ::lseek(handle_, 0, SEEK_CUR);
    } else if (origin == soFromEnd) {
        struct stat info {};
        base = ::fstat(handle_, &info) == 0 ? info.st_size : -1;
    }
    if (base < 0)
        return -1;
    // A file larger than INT_MAX cannot be measured from in 32 bits.
    if (base > INT_MAX)
        throw EStreamError(SStreamPositionError);
    const int target = SeekTarget(base, offset);
    // A target before the start answers -1 and leaves the descriptor where it was.
    return target < 0 || ::lseek(handle_, target, SEEK_SET) < 0 ? -1 : target;
}

void THandleStream::SetSize(int newSize)
{
    // The position is taken before truncating so that, if it lay past the new end, it can be moved
    // to that end.
    int position = Position();
    if (::ftruncate(handle_, newSize) != 0)
        throw EWriteError(SWriteError);
    if (position > newSize)
        Seek(0, soFromEnd);
}

namespace {

int OpenFlags(std::uint16_t mode)
{
    // Only the low two bits choose the access mode; the other bits of the mode are ignored here,
    // and any unlisted value opens read-only.
    switch (mode & 0x0003) {
    case fmOpenWrite:
        return O_WRONLY;
    case fmOpenReadWrite:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

int OpenFile(const AnsiString& fileName, std::uint16_t mode)
{
    std::string path = FileSystem::ToPosixPath(fileName);
    // fmCreate creates the file or empties an existing one, and opens it read-write.
    if (mode == fmCreate) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            throw EFCreateError(SFCreateError, {fileName});
        return fd;
    }
    int fd = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC);
    struct stat info {};
    // A folder is no file, as on Windows.
    if (fd >= 0 && (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0)
        throw EFOpenError(SFOpenError, {fileName});
    return fd;
}

} // namespace

TFileStream::TFileStream(const AnsiString& fileName, std::uint16_t mode)
    : THandleStream(OpenFile(fileName, mode)), fileName_(fileName)
{
}

// THandleStream closes nothing; only the descriptor TFileStream opened is closed here.
TFileStream::~TFileStream() { ::close(handle_); }

// ---------------------------------------------------------------------------------------
// Memory streams

void TCustomMemoryStream::SetPointer(const char* memory, int size)
{
    // Only the pointer and size are stored; Read and SaveToStream read through them.
    memory_ = memory;
    size_ = size;
}

int TCustomMemoryStream::Read(void* buffer, int count)
{
    // A negative position, or one at or past the end, reads nothing.
    if (position_ < 0 || count <= 0 || position_ >= size_)
        return 0;
    int n = std::min(count, size_ - position_);
    std::memcpy(buffer, memory_ + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

int TCustomMemoryStream::Seek(int offset, std::uint16_t origin)
{
    // The position may land past the size: Read then answers 0, while TMemoryStream::Write grows
    // the block to cover the gap.
    position_ = SeekTarget(SeekBase(origin, position_, size_), offset);
    return position_;
}

void TCustomMemoryStream::SaveToStream(TStream* stream)
{
    if (size_ != 0)
        stream->WriteBuffer(memory_, size_);
}

void TCustomMemoryStream::SaveToFile(const AnsiString& fileName)
{
    TFileStream stream(fileName, fmCreate);
    SaveToStream(&stream);
}

void TMemoryStream::Resize(int size)
{
    // Growth is zero-filled, and the pointer is rebound because resizing may move the data.
    Reserve([&] { data_.resize(static_cast<std::size_t>(size), '\0'); });
    SetPointer(data_.data(), size);
}

int TMemoryStream::Write(const void* buffer, int count)
{
    if (position_ < 0 || count <= 0)
        return 0;
    // For example, position 10 and count 5 give end 15. A smaller block grows to 15, with bytes
    // before position 10 that were never written left at zero.
    const int end = WriteEnd(position_, count);
    if (end > Size())
        Resize(end);
    std::memcpy(data_.data() + position_, buffer, static_cast<std::size_t>(count));
    position_ = end;
    return count;
}

void TMemoryStream::SetSize(int newSize)
{
    // A negative size is treated as 0, and the position is pulled back to the new end.
    Resize(std::max(newSize, 0));
    if (position_ > Size())
        position_ = Size();
}

void TMemoryStream::Clear()
{
    data_.clear();
    // Frees the block's storage rather than only emptying it.
    data_.shrink_to_fit();
    SetPointer(nullptr, 0);
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* stream)
{
    // Replaces the contents with the whole source, read from its start.
    stream->SetPosition(0);
    int count = stream->Size();
    SetSize(count);
    if (count != 0)
        stream->ReadBuffer(data_.data(), count);
}

void TMemoryStream::LoadFromFile(const AnsiString& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

// ---------------------------------------------------------------------------------------
// TStringStream

int TStringStream::Read(void* buffer, int count)
{
    if (position_ < 0 || count <= 0 || position_ >= data_.Length())
        return 0;
    int n = std::min(count, data_.Length() - position_);
    std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

int TStringStream::Write(const void* buffer, int count)
{
    if (position_ < 0 || count <= 0)
        return 0;
    const int end = WriteEnd(position_, count);
    if (end > data_.Length())
        Reserve([&] { data_.SetLength(end); });
    std::memcpy(data_.data() + position_, buffer, static_cast<std::size_t>(count));
    position_ = end;
    return count;
}

int TStringStream::Seek(int offset, std::uint16_t origin)
{
    position_ = SeekTarget(SeekBase(origin, position_, data_.Length()), offset);
    return position_;
}

void TStringStream::SetSize(int newSize)
{
    Reserve([&] { data_.SetLength(newSize); });
    // Only a position past the new length is moved, to that length.
    if (position_ > newSize)
        position_ = data_.Length();
}

AnsiString TStringStream::ReadString(int count)
{
    // The result is sized to what can be read. For example, length 10, position 7 and count 5 give
    // 3 bytes, and a negative count gives an empty string.
    const int available = position_ < 0 || position_ >= data_.Length() ? 0 : data_.Length() - position_;
    AnsiString s;
    s.SetLength(std::clamp(count, 0, available));
    s.SetLength(Read(s.data(), count));
    return s;
}

// Writes at the current position, overwriting and extending the string as needed.
void TStringStream::WriteString(const AnsiString& s) { Write(s.data(), s.Length()); }
