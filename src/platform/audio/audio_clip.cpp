/*
 * Measures sound files without decoding their audio. LoadAudioClip picks the .ogg or .wav file and
 * hands it to AudioClip::Read, which loads the whole file, chooses ReadOgg or ReadWav by the first
 * four bytes and builds a clip from the channels, rate and length left in a Header. A failing step
 * passes its reason up as text: Read puts the name of the sound in front, and LoadAudioClip logs
 * the message and returns null.
 */
#include "platform/audio/audio_clip.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/base/file_read.h"
#include "platform/base/log.h"
#include "platform/content/content.h"

namespace plumage {
namespace {

// Larger files are not sounds of this game; refusing them keeps a wrong path from filling memory.
constexpr std::uintmax_t kMaxFileBytes = 32u << 20;

// Put together byte by byte, lowest first, as both file formats store their numbers, so neither
// the alignment of `p` nor the byte order of the machine matters. The caller must have checked
// that the bytes exist.
uint32_t U16(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t U32(const unsigned char* p) { return U16(p) | U16(p + 2) << 16; }
// Eight 0xFF bytes come out as -1; ReadOgg needs the sign to recognise a page where no packet
// ends.
int64_t I64(const unsigned char* p) { return int64_t(uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32); }

struct Header {
    int channels = 0;
    int frequency = 0;
    double length = 0;
};

// RIFF/WAVE: "fmt " gives the layout, "data" the sample bytes (a short file counts what it holds).
bool ReadWav(const std::vector<unsigned char>& b, Header& h, std::string& why) {
    const size_t n = b.size();
    if (n < 12 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        why = "the RIFF file is not WAVE audio";
        return false;
    }
    uint32_t blockAlign = 0;
    // A chunk is a four-byte name, a four-byte size and a body. The walk starts behind the 12-byte
    // RIFF header and steps over names it does not know.
    for (size_t at = 12; at + 8 <= n;) {
        const unsigned char* chunk = b.data() + at;
        const uint64_t size = U32(chunk + 4);
        const size_t body = at + 8;
        // The size field may claim more than the file holds; reads and the length calculation use
        // this capped count.
        const size_t available = size_t(std::min<uint64_t>(size, n - body));
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (available < 16) break;
            uint32_t format = U16(chunk + 8);
            // Extensible files keep the actual format code 24 bytes into the body, hence the test
            // for 26 bytes.
            if (format == 0xFFFE && available >= 26) format = U16(chunk + 8 + 24);  // extensible
            h.channels = int(U16(chunk + 10));
            h.frequency = int(U32(chunk + 12));
            blockAlign = U16(chunk + 20);
            const uint32_t bits = U16(chunk + 22);
            if (format != 1 && format != 3) {
                why = "WAV sample format " + std::to_string(format) + " is not PCM or float";
                return false;
            }
            if (h.channels < 1 || h.channels > 8 || h.frequency < 1000 || h.frequency > 384000 ||
                blockAlign == 0 || (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
                why = "WAV format block is not sensible (" + std::to_string(h.channels) + " channels, " +
                      std::to_string(h.frequency) + " Hz, " + std::to_string(bits) + " bits)";
                return false;
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Without a format block in front, the data cannot be measured; blockAlign is still 0
            // here, which selects the matching message below.
            if (blockAlign == 0) break;
            // blockAlign is the size of one sample across all channels: 176400 bytes at 4 bytes
            // each are 44100 samples, 1 second at 44100 Hz. The integer division drops an
            // incomplete last sample.
            h.length = double(available / blockAlign) / h.frequency;
            if (h.length <= 0) {
                why = "the WAV file holds no samples";
                return false;
            }
            return true;
        }
        // A body of odd size is followed by a padding byte, so a size of 5 moves on by 6. The sum
        // is 64-bit and capped at the end of the file, so a huge size ends the loop instead of
        // wrapping around.
        at = body + size_t(std::min<uint64_t>(size + (size & 1), n - body));
    }
    why = blockAlign == 0 ? "the WAV file has no format block" : "the WAV file has no sample data";
    return false;
}

// The fixed part of a page: version at byte 4, granule position at 6, stream serial at 14, segment
// count at 26. The segment table follows it.
constexpr size_t kPageHeader = 27;

// Bytes of the Ogg page at `at`, or 0 when no whole page starts there.
size_t PageSize(const std::vector<unsigned char>& b, size_t at) {
    if (at + kPageHeader > b.size() || std::memcmp(b.data() + at, "OggS", 4) != 0 || b[at + 4] != 0) return 0;
    const size_t segments = b[at + 26];
    if (at + kPageHeader + segments > b.size()) return 0;
    size_t size = kPageHeader + segments;
    // Each table byte is the length of one segment: a table of 255, 255, 10 makes a page of 27 + 3
    // + 520 = 550 bytes.
    for (size_t i = 0; i < segments; ++i) size += b[at + kPageHeader + i];
    return at + size <= b.size() ? size : 0;
}

// Ogg Vorbis: the first packet names channels and rate; the last whole page's granule position is
// the number of samples.
bool ReadOgg(const std::vector<unsigned char>& b, Header& h, std::string& why) {
    const size_t first = PageSize(b, 0);
    if (first == 0) {
        why = "the first Ogg page is cut short";
        return false;
    }
    const unsigned char* packet = b.data() + kPageHeader + b[26];
    // 16 bytes cover all that is read below: the signature, the version at 7, the channels at 11
    // and the rate at 12 to 15.
    if (first - kPageHeader - b[26] < 16 || std::memcmp(packet, "\x01vorbis", 7) != 0) {
        why = "the Ogg file does not hold Vorbis audio";
        return false;
    }
    h.channels = packet[11];
    h.frequency = int(U32(packet + 12));
    if (U32(packet + 7) != 0 || h.channels < 1 || h.frequency < 1000 || h.frequency > 384000) {
        why = "the Vorbis header is not sensible";
        return false;
    }
    const uint32_t serial = U32(b.data() + 14);
    // Searches backwards from the last place where a page header still fits, so the first hit is
    // the last whole page of this stream. Pages of other streams and chance matches of the letter
    // are passed over, and the header page before `first` is never reached.
    for (size_t at = b.size() - kPageHeader + 1; at-- > first;) {
        if (b[at] != 'O' || PageSize(b, at) == 0 || U32(b.data() + at + 14) != serial) continue;
        const int64_t samples = I64(b.data() + at + 6);
        if (samples < 0) continue;  // a page where no packet ends
        if (samples == 0) break;
        // A granule position of 96000 at 48000 Hz gives 2 seconds.
        h.length = double(samples) / h.frequency;
        return true;
    }
    why = "the Ogg file holds no audio pages (cut short?)";
    return false;
}

}  // namespace

// `error` is written only on failure, together with a null result.
std::shared_ptr<AudioClip> AudioClip::Read(const std::filesystem::path& file, std::string_view display,
                                           std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "Cannot load sound " + std::string(display) + ": " + why;
        return nullptr;
    };
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return fail("no such file");
    std::string text;
    std::string why;
    if (!ReadRegularFile(file, kMaxFileBytes, text, why)) return fail(why);
    const std::vector<unsigned char> bytes(text.begin(), text.end());

    Header h;
    auto starts = [&bytes](const char* magic) {
        return bytes.size() >= 4 && std::memcmp(bytes.data(), magic, 4) == 0;
    };
    if (!starts("OggS") && !starts("RIFF")) return fail("neither an Ogg nor a WAV file");
    if (!(starts("OggS") ? ReadOgg(bytes, h, why) : ReadWav(bytes, h, why))) return fail(why);
    auto clip = std::make_shared<AudioClip>();
    clip->name = file.stem().string();
    clip->file = file;
    clip->length = h.length;
    clip->channels = h.channels;
    clip->frequency = h.frequency;
    return clip;
}

std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path) {
    const std::string base = "sounds/" + std::string(path);
    std::string display = base + ".ogg";
    std::filesystem::path file = Content::PathOf(display);
    // The .ogg file wins when both exist; when neither does, its name is the one in the error
    // message.
    if (!std::filesystem::exists(file) && std::filesystem::exists(Content::PathOf(base + ".wav"))) {
        display = base + ".wav";
        file = Content::PathOf(display);
    }
    std::string error;
    auto clip = AudioClip::Read(file, display, error);
    if (!clip) Log::Error(error + "; the sound stays silent");
    return clip;
}

}  // namespace plumage
