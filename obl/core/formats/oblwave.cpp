/*
 * Holds a sound as the complete RIFF WAVE image in an owned memory stream, and moves it between
 * files, plain and compressed library streams and form descriptions. Every load goes through
 * ReadStream, which copies the bytes into a fresh memory stream and hands it to NewWave only when
 * OBLGetWaveStreamInfo accepts the header; otherwise the wave keeps its old image. NewWave stops
 * any playing sound before the old image is freed, because asynchronous playback reads straight
 * from that memory. The info getters reread the held image's header on each call.
 */
#include "obl/core/formats/oblwave.h"

#include "obl/core/formats/Oblstreamutils.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/win/kernel/Sound.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Every mode plays from memory and never falls back to a default sound; sdSync takes the default
// branch, so the call blocks until the sound ends.
constexpr UINT PlayFlags(TOBLSndPlayMode mode)
{
    switch (mode) {
    case TOBLSndPlayMode::sdAsync: return SND_ASYNC | SND_NODEFAULT | SND_MEMORY;
    case TOBLSndPlayMode::sdLoop: return SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_LOOP;
    default: return SND_NODEFAULT | SND_MEMORY;
    }
}

std::uint32_t LittleEndian(const BYTE* bytes, int size)
{
    std::uint32_t value = 0;
    // The bytes are read from last to first, so the first byte lands lowest: 0x10 0x27 0x00 0x00
    // gives 0x2710 = 10000.
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

bool SameTag(const BYTE* bytes, const char* tag) { return std::memcmp(bytes, tag, 4) == 0; }

// Reads the header fields; false at the first signature that does not match.
bool ReadWaveHeader(TStream* stream, TOBLWaveInfo& info)
{
    BYTE field[12];
    stream->ReadBuffer(field, 4);
    // A wrong tag returns false without raising, while ReadBuffer raises on a short header, which
    // the caller turns into EErrorCheckingWave.
    if (!SameTag(field, "RIFF")) return false;
    stream->ReadBuffer(field, 4);
    info.RiffSize = LittleEndian(field, 4);
    stream->ReadBuffer(field, 4);
    if (!SameTag(field, "WAVE")) return false;
    stream->ReadBuffer(field, 4);
    if (!SameTag(field, "fmt ")) return false;
    stream->ReadBuffer(field, 4); // chunk length
    // These 12 bytes are the format tag, channel count, sample rate and average byte rate; the
    // byte rate is read but not kept.
    stream->ReadBuffer(field, 12);
    const auto formatTag = LittleEndian(field, 2);
    const auto channels = LittleEndian(field + 2, 2);
    info.Format = formatTag == 1 ? TOBLWaveFormat::wfPCM : TOBLWaveFormat::wfUnknown;
    info.ChannelMode = channels == 1   ? TOBLChannelMode::cmMono
                       : channels == 2 ? TOBLChannelMode::cmStereo
                                       : TOBLChannelMode::cmUnknown;
    info.SampleRate = LittleEndian(field + 4, 4);
    stream->ReadBuffer(field, 2); // nBlockAlign: part of the header that must be there
    // wBitsPerSample follows; a header that ends before it still passes, with 0.
    BYTE bits[2] = {0, 0};
    stream->Read(bits, 2);
    info.Bits = static_cast<WORD>(LittleEndian(bits, 2));
    return true;
}

// The most bytes a compressed wave field can use: the RIFF image its header claims (with
// the pad byte of an odd length) and OBLWaveBytesPastRiffImage more, as a wave is held and
// stored exactly as loaded, also from a file whose RIFF length leaves bytes out. Bytes that
// do not start a RIFF image are no wave at all.
std::int64_t WaveFieldUsable(TMemoryStream& restored)
{
    // Fewer than 8 bytes cannot show the RIFF length yet, so the cap stays open until a later
    // block brings them.
    if (restored.Size() < 8) return std::numeric_limits<std::int32_t>::max();
    const auto* p = static_cast<const BYTE*>(restored.Memory());
    // A cap of 0 stops the restoring with EReadError as soon as any bytes are held.
    if (!SameTag(p, "RIFF")) return 0;
    const std::int64_t riffSize = LittleEndian(p + 4, 4);
    // Example: a RIFF length of 37 is odd, so the limit is 8 + 37 + 1 + 16777216 = 16777262 bytes.
    return 8 + riffSize + (riffSize & 1) + OBLWaveBytesPastRiffImage;
}

} // namespace

bool OBLMMWavePossible() { return waveOutGetNumDevs() > 0; }

bool OBLGetWaveStreamInfo(TStream* Stream, TOBLWaveInfo& Info)
{
    if (!Stream || Stream->Size() == 0) return false;
    bool accepted = false;
    try {
        accepted = ReadWaveHeader(Stream, Info);
    } catch (const Exception&) {
        // The stream is rewound on both the failing and the succeeding path, so callers always
        // find it at 0.
        Stream->SetPosition(0);
        // The file-open text keeps its placeholder unfilled, as the library always wrote it.
        throw EErrorCheckingWave(AnsiString("GetWaveData: ") + SFOpenError);
    }
    Stream->SetPosition(0);
    return accepted;
}

bool OBLGetWaveFileInfo(const AnsiString& FileName, TOBLWaveInfo& Info)
{
    if (!FileExists(FileName)) return false;
    TFileStream file(FileName, fmOpenRead);
    return OBLGetWaveStreamInfo(&file, Info);
}

TOBLWave::TOBLWave() = default;

TOBLWave::TOBLWave(const AnsiString& FileName) { LoadFromFile(FileName); }

TOBLWave::~TOBLWave()
{
    // Stop halts whatever sound is playing, not only this wave's.
    if (stream_) Stop();
}

bool TOBLWave::GetEmpty() const { return !stream_ || stream_->Size() == 0; }

int TOBLWave::GetSize() const { return GetEmpty() ? 0 : static_cast<int>(stream_->Size()); }

TOBLWaveInfo TOBLWave::GetInfo() const
{
    TOBLWaveInfo info;
    if (!GetEmpty()) OBLGetWaveStreamInfo(stream_.get(), info);
    return info;
}

void TOBLWave::NewWave(TMemoryStream* Stream)
{
    // Taking ownership first means Stream is freed even if anything below raises.
    std::unique_ptr<TMemoryStream> incoming(Stream);
    // A sound started asynchronously may still be playing from the old image.
    if (stream_) Stop();
    stream_ = std::move(incoming);
    if (stream_) stream_->SetPosition(0);
    Change();
}

void TOBLWave::ReadStream(int Size, TStream* Stream)
{
    // An empty source clears the wave and ignores Size.
    if (Stream->Size() == 0) {
        NewWave(nullptr);
        return;
    }
    // Checking Size against the remaining bytes before SetSize keeps a damaged count from
    // allocating more than the source holds.
    if (Size < 0 || Size > Stream->Size() - Stream->Position()) throw EReadError(SReadError);
    auto image = std::make_unique<TMemoryStream>();
    image->SetSize(Size);
    if (Size > 0) Stream->ReadBuffer(image->Memory(), Size);
    image->SetPosition(0);
    TOBLWaveInfo info;
    // When the header is refused, image is freed at scope end and the old image stays; a header
    // cut short raises EErrorCheckingWave from here.
    if (OBLGetWaveStreamInfo(image.get(), info)) NewWave(image.release());
}

void TOBLWave::WriteStream(TStream* Stream, bool WithSize)
{
    // Writing an empty wave leaves it holding an empty stream, so the "Data" property is written
    // from then on, with a count of 0.
    if (!stream_) stream_ = std::make_unique<TMemoryStream>();
    const int size = static_cast<int>(stream_->Size());
    if (WithSize) stWriteInteger(Stream, size);
    if (size > 0) Stream->WriteBuffer(stream_->Memory(), size);
}

void TOBLWave::ReadData(TStream* Stream) { ReadStream(stReadFieldSize(Stream), Stream); }

void TOBLWave::WriteData(TStream* Stream) { WriteStream(Stream, true); }

void TOBLWave::LoadFromFile(const AnsiString& FileName)
{
    TFileStream file(FileName, fmOpenRead | fmShareDenyRead);
    ReadStream(static_cast<int>(file.Size()), &file);
}

void TOBLWave::LoadFromStream(TStream* Stream)
{
    ReadStream(static_cast<int>(Stream->Size() - Stream->Position()), Stream);
}

void TOBLWave::LoadFromStreamEx(TStream* Stream) { ReadStream(stReadFieldSize(Stream), Stream); }

void TOBLWave::LoadCompressedFromStream(TStream* Stream)
{
    TMemoryStream raw;
    // WaveFieldUsable limits the restored bytes to the RIFF length found in the first 8 bytes, so
    // a damaged field costs at most one block beyond that limit.
    LoadCompressedStream(Stream, &raw, WaveFieldUsable);
    raw.SetPosition(0);
    LoadFromStream(&raw);
}

void TOBLWave::SaveToFile(const AnsiString& FileName)
{
    TFileStream file(FileName, fmCreate);
    SaveToStream(&file);
}

void TOBLWave::SaveToStream(TStream* Stream) { WriteStream(Stream, false); }

void TOBLWave::SaveToStreamEx(TStream* Stream) { WriteStream(Stream, true); }

void TOBLWave::SaveCompressedToStream(TStream* Stream)
{
    TMemoryStream raw;
    SaveToStream(&raw);
    raw.SetPosition(0);
    SaveCompressedStream(&raw, Stream, static_cast<int>(raw.Size()));
}

void TOBLWave::Assign(TPersistent* Source)
{
    if (auto* other = dynamic_cast<TOBLWave*>(Source)) {
        // Without this early return, NewWave would free the very stream being copied.
        if (other == this) return;
        auto copy = std::make_unique<TMemoryStream>();
        if (other->stream_) {
            // CopyFrom copies from the source's position, so it must start at 0.
            other->stream_->SetPosition(0);
            copy->CopyFrom(other->stream_.get(), other->stream_->Size());
            other->stream_->SetPosition(0);
        }
        NewWave(copy.release());
    } else if (!Source) {
        // A null source empties the wave; any other class goes to the inherited Assign, which
        // raises EConvertError unless the source can assign itself to a wave.
        NewWave(nullptr);
    } else {
        inherited::Assign(Source);
    }
}

void TOBLWave::DefineProperties(TFiler* Filer)
{
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* stream) { ReadData(stream); }, [this](TStream* stream) { WriteData(stream); },
        stream_ != nullptr);
}

bool TOBLWave::StartSound(UINT flags)
{
    if (GetEmpty() || !OBLMMWavePossible()) return false;
    // The image memory stays owned by stream_ while it plays asynchronously, which is why NewWave
    // and the destructor stop the sound first.
    return sndPlaySoundA(static_cast<LPCSTR>(stream_->Memory()), flags) != FALSE;
}

bool TOBLWave::Play() { return StartSound(PlayFlags(TOBLSndPlayMode::sdAsync)); }

bool TOBLWave::PlaySoundExt(TOBLSndPlayMode Mode) { return StartSound(PlayFlags(Mode)); }

// A null sound with SND_MEMORY stops the sound that is currently playing.
void TOBLWave::Stop() { sndPlaySoundA(nullptr, SND_MEMORY); }
