#include "playback/WebpFirstFrame.h"

#include <QByteArrayView>
#include <QtEndian>
#include <optional>

namespace {

constexpr char kAnimationFlag = 0x02;
constexpr char kAlphaFlag = 0x10;
constexpr qsizetype kChunkHeader = 8;
constexpr qsizetype kFrameHeader = 16; // place, size, duration and flags of an ANMF frame

struct Chunk {
    QByteArrayView tag;
    QByteArrayView payload;
    QByteArrayView whole; // header, payload and the padding byte of an odd size
};

// The chunk that starts at `at`, or none when it runs past the end of `data`.
std::optional<Chunk> ChunkAt(QByteArrayView data, qsizetype at) {
    if (at + kChunkHeader > data.size())
        return std::nullopt;
    const quint32 size = qFromLittleEndian<quint32>(data.data() + at + 4);
    if (size > quint32(data.size() - at - kChunkHeader))
        return std::nullopt;
    const qsizetype padded =
        std::min<qsizetype>(kChunkHeader + size + (size & 1), data.size() - at);
    return Chunk{data.sliced(at, 4), data.sliced(at + kChunkHeader, size), data.sliced(at, padded)};
}

QByteArray Chunked(const char* tag, const QByteArray& payload) {
    QByteArray chunk(tag, 4);
    char size[4];
    qToLittleEndian<quint32>(quint32(payload.size()), size);
    chunk.append(size, 4).append(payload);
    if (payload.size() & 1)
        chunk.append('\0');
    return chunk;
}

} // namespace

QByteArray WebpFirstFrame(const QByteArray& file) {
    const QByteArrayView data(file);
    if (data.size() < 12 || data.first(4) != "RIFF" || data.sliced(8, 4) != "WEBP")
        return {};
    bool animated = false;
    qsizetype at = 12;
    while (const std::optional<Chunk> chunk = ChunkAt(data, at)) {
        at += chunk->whole.size();
        if (chunk->tag == "VP8X" && !chunk->payload.isEmpty())
            animated = chunk->payload[0] & kAnimationFlag;
        if (chunk->tag != "ANMF" || !animated || chunk->payload.size() < kFrameHeader)
            continue;
        // The frame's own chunks: an optional alpha plane, then the picture, lossy or lossless.
        const QByteArrayView frame = chunk->payload.sliced(kFrameHeader);
        QByteArray alpha;
        qsizetype in = 0;
        while (const std::optional<Chunk> part = ChunkAt(frame, in)) {
            in += part->whole.size();
            if (part->tag == "ALPH") {
                alpha = part->whole.toByteArray();
            } else if (part->tag == "VP8 " || part->tag == "VP8L") {
                QByteArray still = part->whole.toByteArray();
                if (!alpha.isEmpty()) {
                    // A lossy picture with an alpha plane needs the extended header, which
                    // gives the canvas the frame's size.
                    QByteArray header(10, '\0');
                    header[0] = kAlphaFlag;
                    header.replace(4, 6, chunk->payload.sliced(6, 6).toByteArray());
                    still = Chunked("VP8X", header) + alpha + still;
                }
                return Chunked("RIFF", "WEBP" + still);
            }
        }
        return {};
    }
    return {};
}
