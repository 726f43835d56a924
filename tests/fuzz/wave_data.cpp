// Wave data as form descriptions and the library's streams store it. A wave read must
// write data that reads to the same image, plain and compressed.
#include "FuzzTarget.h"

#include "obl/core/formats/oblwave.h"

namespace {

// Copies the stream's whole memory, from its start up to its size, whatever its position.
std::string Bytes(TMemoryStream& s) {
    return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

// The data of the wave that reads what `wave` stores, plain or compressed.
std::string Reread(TOBLWave& wave, bool compressed) {
    TMemoryStream stored;
    if (compressed)
        wave.SaveCompressedToStream(&stored);
    else
        wave.WriteData(&stored);
    stored.SetPosition(0);
    TOBLWave again;
    if (compressed)
        again.LoadCompressedFromStream(&stored);
    else
        again.ReadData(&stored);
    TMemoryStream back;
    // The wave that read `stored` is written back as plain data, so the plain and compressed round
    // trips are compared in the same form.
    again.WriteData(&back);
    return Bytes(back);
}

// Builds a RIFF image of PCM mono 8-bit 8000 Hz sound: a 16-byte fmt chunk, then a data chunk of
// `samples` bytes.
std::string Riff(int samples) {
    auto u32 = [](std::string& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(v >> (8 * i));
    };
    auto u16 = [](std::string& out, std::uint16_t v) {
        out += static_cast<char>(v);
        out += static_cast<char>(v >> 8);
    };
    std::string fmt;
    u16(fmt, 1);
    u16(fmt, 1);
    u32(fmt, 8000);
    u32(fmt, 8000);
    u16(fmt, 1);
    u16(fmt, 8);
    std::string body = "WAVEfmt ";
    u32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt;
    body += "data";
    u32(body, static_cast<std::uint32_t>(samples));
    // Samples cycle through 112..143, around the 8-bit midpoint 128.
    for (int i = 0; i < samples; ++i)
        body += static_cast<char>(128 + (i % 32) - 16);
    std::string riff = "RIFF";
    // The RIFF length counts everything after its own field; for 5 samples that is 4 + 8 + 16 + 8
    // + 5 = 41.
    u32(riff, static_cast<std::uint32_t>(body.size()));
    return riff + body;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TMemoryStream in;
    in.Write(data, static_cast<int>(size));
    // Each input is tried as each of the three forms, with the stream rewound every time; forms it
    // does not parse are skipped.
    for (int form = 0; form < 3; ++form) {
        in.SetPosition(0);
        TOBLWave wave;
        try {
            if (form == 0)
                wave.ReadData(&in);
            else if (form == 1)
                wave.LoadFromStreamEx(&in);
            else
                wave.LoadCompressedFromStream(&in);
        } catch (const Exception&) {
            continue;
        }
        TOBLWaveInfo info;
        // The stream info is only exercised: a failed wave check is ignored and `info` is not
        // compared.
        if (wave.Stream()) {
            try {
                OBLGetWaveStreamInfo(wave.Stream(), info);
            } catch (const EErrorCheckingWave&) {
            }
        }
        TMemoryStream out;
        wave.WriteData(&out);
        FUZZ_CHECK(Reread(wave, false) == Bytes(out));
        // Stored compressed, the wave reads back as it was held, whatever its RIFF length says.
        FUZZ_CHECK(Reread(wave, true) == Bytes(out));
    }
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    std::vector<std::string> seeds;
    // Each of 0, 5 and 300 samples is stored in all three forms read above, giving nine seeds.
    for (int samples : {0, 5, 300}) {
        const std::string riff = Riff(samples);
        TMemoryStream image;
        image.Write(riff.data(), static_cast<int>(riff.size()));
        image.SetPosition(0);
        TOBLWave wave;
        wave.LoadFromStream(&image);
        for (int form = 0; form < 3; ++form) {
            TMemoryStream out;
            if (form == 0)
                wave.WriteData(&out);
            else if (form == 1)
                wave.SaveToStreamEx(&out);
            else
                wave.SaveCompressedToStream(&out);
            seeds.push_back(Bytes(out));
        }
    }
    return seeds;
}
