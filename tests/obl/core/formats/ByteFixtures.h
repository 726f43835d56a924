// Byte-level helpers of the stored-format tests: streams as byte vectors and back, and
// little-endian fields.
#pragma once

#include "obl/core/base/Oblprocs.h"
#include "platform/classlib/Classes.h"
#include "platform/win/WinTypes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using Bytes = std::vector<BYTE>;

// The whole content of a memory stream.
inline Bytes Content(TMemoryStream& stream)
{
    const auto* p = static_cast<const BYTE*>(stream.Memory());
    return Bytes(p, p + stream.Size());
}

// The stream holding exactly these bytes, positioned at its start.
inline void Fill(TMemoryStream& stream, const Bytes& bytes)
{
    stream.Clear();
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    stream.SetPosition(0);
}

inline Bytes Int32(std::int32_t v)
{
    return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 24)};
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A compressed stream of `blocks` blocks, each restoring a full chunk of 32781 bytes from a
// few dozen: the first holds `head` followed by zeros, the others zeros alone. With its
// block size it tells where a reader that stops after a given block leaves the source.
struct CompressedBomb {
    Bytes stream;
    std::size_t firstBlock = 0; // bytes of the first block, with its length
    std::size_t block = 0;      // bytes of each further block, with its length
};

inline CompressedBomb MakeCompressedBomb(const Bytes& head, int blocks)
{
    auto compress = [](Bytes chunk) {
        chunk.resize(OBLLZRWChunkSize, 0);
        TOBLLZRWBuffer in{}, out{};
        std::copy(chunk.begin(), chunk.end(), in.begin());
        const WORD length = OBLLZRWCompress(in, out, static_cast<WORD>(chunk.size()));
        return Int32(length) + Bytes(out.begin(), out.begin() + length);
    };
    CompressedBomb bomb;
    const Bytes first = compress(head), zeros = compress({});
    bomb.firstBlock = first.size();
    bomb.block = zeros.size();
    Bytes body = first;
    body.reserve(first.size() + zeros.size() * static_cast<std::size_t>(blocks));
    for (int i = 1; i < blocks; ++i) body.insert(body.end(), zeros.begin(), zeros.end());
    bomb.stream = Int32(static_cast<std::int32_t>(body.size())) + body;
    return bomb;
}
