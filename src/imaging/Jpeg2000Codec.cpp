/*
 * Decodes JP2 files and bare J2K codestreams into an 8-bit RGB Bitmap, and encodes a Bitmap back,
 * with OpenJPEG working on MemoryStream callbacks instead of files. Each call builds its codec
 * through MakeCodec, which captures the library's first error in a string that the thrown
 * ImageError quotes, and its stream through MakeStream. The unique_ptr deleters release the codec,
 * stream and image on every exit path. Decoding checks the signature, then the header's size
 * against the pixel limit and the component count, and only then decodes the samples and maps them
 * to bytes with ToByte.
 */
#include "Codecs.h"

#include <openjpeg.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>

namespace kelmo::imaging {
namespace {

// OpenJPEG streams over a byte vector; writing may seek back to fill in box lengths.
struct MemoryStream {
    // Source bytes when reading. While reading, output is null, and the skip and seek callbacks
    // use that null to tell reading from writing.
    ByteView input;
    Bytes *output = nullptr;
    std::uint64_t position = 0;

    // While writing, the size is the output written so far, which grows whenever a write goes past
    // its end.
    std::uint64_t size() const { return output ? output->size() : input.size(); }
};

OPJ_SIZE_T StreamRead(void *buffer, OPJ_SIZE_T count, void *user)
{
    auto *stream = static_cast<MemoryStream *>(user);
    // OpenJPEG's read callback reports end of stream with (OPJ_SIZE_T)-1 rather than 0.
    if (stream->position >= stream->input.size())
        return static_cast<OPJ_SIZE_T>(-1);
    const std::uint64_t n = std::min<std::uint64_t>(count, stream->input.size() - stream->position);
    std::memcpy(buffer, stream->input.data() + stream->position, n);
    stream->position += n;
    return n;
}

OPJ_SIZE_T StreamWrite(void *buffer, OPJ_SIZE_T count, void *user)
{
    auto *stream = static_cast<MemoryStream *>(user);
    Bytes &out = *stream->output;
    // A write after a seek back overwrites bytes in place. A write past the end grows the vector
    // first, so box lengths filled in later land in bytes that already exist.
    if (out.size() < stream->position + count)
        out.resize(stream->position + count);
    std::memcpy(out.data() + stream->position, buffer, count);
    stream->position += count;
    return count;
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void *user)
{
    auto *stream = static_cast<MemoryStream *>(user);
    const std::int64_t target = static_cast<std::int64_t>(stream->position) + count;
    // When reading, the position may not go below 0 or past the input's end. When writing, it may
    // go past the end, and the gap is zero-filled when a later write resizes the output.
    if (target < 0 || (!stream->output && static_cast<std::uint64_t>(target) > stream->size()))
        return -1;
    stream->position = static_cast<std::uint64_t>(target);
    return count;
}

OPJ_BOOL StreamSeek(OPJ_OFF_T position, void *user)
{
    auto *stream = static_cast<MemoryStream *>(user);
    if (position < 0 || (!stream->output && static_cast<std::uint64_t>(position) > stream->size()))
        return OPJ_FALSE;
    stream->position = static_cast<std::uint64_t>(position);
    return OPJ_TRUE;
}

struct StreamDeleter {
    void operator()(opj_stream_t *s) const { opj_stream_destroy(s); }
};
struct CodecDeleter {
    void operator()(opj_codec_t *c) const { opj_destroy_codec(c); }
};
struct ImageDeleter {
    void operator()(opj_image_t *i) const { opj_image_destroy(i); }
};
using StreamPtr = std::unique_ptr<opj_stream_t, StreamDeleter>;
using CodecPtr = std::unique_ptr<opj_codec_t, CodecDeleter>;
using ImagePtr = std::unique_ptr<opj_image_t, ImageDeleter>;

StreamPtr MakeStream(MemoryStream &memory, bool input)
{
    StreamPtr stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, input ? OPJ_TRUE : OPJ_FALSE));
    if (!stream)
        throw ImageError("out of memory for the JPEG 2000 stream");
    opj_stream_set_user_data(stream.get(), &memory, nullptr);
    if (input) {
        opj_stream_set_user_data_length(stream.get(), memory.input.size());
        opj_stream_set_read_function(stream.get(), StreamRead);
    } else {
        opj_stream_set_write_function(stream.get(), StreamWrite);
    }
    opj_stream_set_skip_function(stream.get(), StreamSkip);
    opj_stream_set_seek_function(stream.get(), StreamSeek);
    return stream;
}

// Keeps the first error OpenJPEG reports, for the failure reason; warnings stay quiet.
void KeepFirstMessage(const char *message, void *user)
{
    auto *text = static_cast<std::string *>(user);
    if (text->empty()) {
        *text = message;
        // Trailing newlines and spaces are trimmed so the message sits cleanly inside the
        // parentheses of the ImageError text.
        while (!text->empty() && (text->back() == '\n' || text->back() == ' '))
            text->pop_back();
    }
}
void Ignore(const char *, void *)
{
}

CodecPtr MakeCodec(opj_codec_t *codec, std::string &error)
{
    if (!codec)
        throw ImageError("cannot start the JPEG 2000 library");
    opj_set_error_handler(codec, KeepFirstMessage, &error);
    opj_set_warning_handler(codec, Ignore, nullptr);
    opj_set_info_handler(codec, Ignore, nullptr);
    return CodecPtr(codec);
}

bool StartsWith(ByteView data, std::initializer_list<std::uint8_t> prefix)
{
    return data.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), data.begin());
}

std::uint8_t ToByte(const opj_image_comp_t &comp, std::int64_t value)
{
    // Signed samples are first shifted up by half their range, so at precision 8 the value -128
    // becomes 0 and 127 becomes 255.
    if (comp.sgnd && comp.prec > 0)
        value += std::int64_t{1} << (comp.prec - 1);
    // Deeper samples keep their top 8 bits: at precision 12, 4095 >> 4 gives 255. Shallower
    // samples are stretched to the full range: at precision 4, the value 8 gives 8 * 255 / 15 =
    // 136.
    if (comp.prec > 8)
        value >>= (comp.prec - 8);
    else if (comp.prec < 8 && comp.prec > 0)
        value = value * 255 / ((std::int64_t{1} << comp.prec) - 1);
    // The clamp catches samples that lie outside their stated precision.
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255));
}

// The rate text's fraction of the raw size; 0 means lossless.
float CompressionRatio(const std::string &options)
{
    if (options.empty())
        return 0;
    constexpr std::string_view kRate = "rate=";
    double rate = 0;
    const char *first = options.data() + kRate.size();
    const char *last = options.data() + options.size();
    const bool named = options.starts_with(kRate);
    const auto parsed = named ? std::from_chars(first, last, rate) : std::from_chars_result{first, std::errc::invalid_argument};
    // The whole rest of the text must be a positive number, so "rate=abc", "rate=4x" and "rate=0"
    // are refused. The !(rate > 0) test also refuses NaN.
    if (!named || parsed.ec != std::errc() || parsed.ptr != last || !(rate > 0))
        throw ImageError("unusable JPEG 2000 option text \"" + options + "\"");
    // A rate of 1 or more means no loss and returns 0. For example, rate=0.25 gives a compression
    // ratio of 4, which is handed to the encoder as tcp_rates.
    return rate >= 1 ? 0 : static_cast<float>(1 / rate);
}

} // namespace

Bitmap DecodeJpeg2000(ByteView data, std::uint64_t pixelLimit)
{
    OPJ_CODEC_FORMAT format;
    // The 12-byte JP2 signature box marks the boxed format. The SOC marker followed by SIZ marks a
    // bare codestream.
    if (StartsWith(data, {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A}))
        format = OPJ_CODEC_JP2;
    else if (StartsWith(data, {0xFF, 0x4F, 0xFF, 0x51}))
        format = OPJ_CODEC_J2K;
    else
        throw ImageError("not a JPEG 2000 file");

    std::string error;
    CodecPtr codec = MakeCodec(opj_create_decompress(format), error);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters))
        throw ImageError("cannot start the JPEG 2000 decoder (" + error + ")");
    MemoryStream memory{data, nullptr, 0};
    StreamPtr stream = MakeStream(memory, true);
    opj_image_t *raw = nullptr;
    // The image is owned by ImagePtr before the result is checked, so an image allocated by a
    // header read that then fails is still freed.
    const bool headerRead = opj_read_header(stream.get(), codec.get(), &raw);
    ImagePtr image(raw);
    if (!headerRead || !image)
        throw ImageError("damaged JPEG 2000 file (" + error + ")");
    // The size is checked from the header alone, before opj_decode allocates any sample buffers.
    CheckPictureSize(image->x1 - image->x0, image->y1 - image->y0, pixelLimit);
    // At most 4 components are accepted. Three or more are read as colour from the first three;
    // one or two are read as grey from the first; any further component is not used.
    if (image->numcomps == 0 || image->numcomps > 4)
        throw ImageError("unsupported JPEG 2000 file (" + std::to_string(image->numcomps) + " components)");
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()))
        throw ImageError("damaged JPEG 2000 file (" + error + ")");

    const int width = static_cast<int>(image->x1 - image->x0), height = static_cast<int>(image->y1 - image->y0);
    const bool colour = image->numcomps >= 3;
    for (unsigned c = 0; c < (colour ? 3u : 1u); ++c) {
        const opj_image_comp_t &comp = image->comps[c];
        // Each component to be read needs samples, a nonzero size and nonzero subsampling, because
        // the loop below divides by dx and dy and indexes up to w - 1.
        if (!comp.data || comp.w == 0 || comp.h == 0 || comp.dx == 0 || comp.dy == 0)
            throw ImageError("damaged JPEG 2000 file (component without pixels)");
    }
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t *out = bitmap.row(y);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                // Subsampled components are stretched back to the picture grid.
                const opj_image_comp_t &comp = image->comps[colour ? c : 0];
                // With dx 2, pixel x 5 reads component column 2. The clamp to w - 1 keeps a pixel
                // on an odd-width edge inside the component.
                const std::uint32_t cx = std::min<std::uint32_t>(x / comp.dx, comp.w - 1);
                const std::uint32_t cy = std::min<std::uint32_t>(y / comp.dy, comp.h - 1);
                *out++ = ToByte(comp, comp.data[static_cast<std::size_t>(cy) * comp.w + cx]);
            }
        }
    }
    return bitmap;
}

Bytes EncodeJpeg2000(const Bitmap &bitmap, Jpeg2000Container container, const std::string &options)
{
    if (bitmap.empty())
        throw ImageError("cannot write a picture without pixels");
    const float ratio = CompressionRatio(options);

    opj_image_cmptparm_t components[3];
    std::memset(components, 0, sizeof components);
    for (auto &component : components) {
        // All three planes are full size at 8 bits, matching the interleaved RGB bytes copied in
        // below.
        component.dx = component.dy = 1;
        component.w = static_cast<OPJ_UINT32>(bitmap.width);
        component.h = static_cast<OPJ_UINT32>(bitmap.height);
        component.prec = 8;
    }
    ImagePtr image(opj_image_create(3, components, OPJ_CLRSPC_SRGB));
    if (!image)
        throw ImageError("out of memory for the JPEG 2000 picture");
    image->x1 = static_cast<OPJ_UINT32>(bitmap.width);
    image->y1 = static_cast<OPJ_UINT32>(bitmap.height);
    const std::size_t count = static_cast<std::size_t>(bitmap.width) * bitmap.height;
    // The loop de-interleaves RGB: byte i * 3 + c becomes sample i of plane c.
    for (int c = 0; c < 3; ++c)
        for (std::size_t i = 0; i < count; ++i)
            image->comps[c].data[i] = bitmap.pixels[i * 3 + c];

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    // One quality layer is sized by the ratio, and a ratio of 0 keeps it lossless. The
    // irreversible 9/7 wavelet is chosen only when the ratio is lossy.
    parameters.cp_disto_alloc = 1;
    parameters.tcp_rates[0] = ratio;
    parameters.irreversible = ratio > 0 ? 1 : 0;
    // Each extra resolution level halves the picture; small thumbnails cannot take the default six.
    int levels = 1;
    // For a 20×12 picture, 12 >> 1, 12 >> 2 and 12 >> 3 are nonzero but 12 >> 4 is 0, so levels
    // stops at 4. A side of 1 pixel gives a single level.
    while (levels < 6 && (std::min(bitmap.width, bitmap.height) >> levels) > 0)
        ++levels;
    parameters.numresolution = levels;

    std::string error;
    CodecPtr codec = MakeCodec(opj_create_compress(container == Jpeg2000Container::Jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K), error);
    if (!opj_setup_encoder(codec.get(), &parameters, image.get()))
        throw ImageError("cannot start the JPEG 2000 encoder (" + error + ")");
    Bytes out;
    MemoryStream memory{{}, &out, 0};
    StreamPtr stream = MakeStream(memory, false);
    if (!opj_start_compress(codec.get(), image.get(), stream.get()) || !opj_encode(codec.get(), stream.get()) ||
        !opj_end_compress(codec.get(), stream.get()))
        throw ImageError("cannot encode the JPEG 2000 picture (" + error + ")");
    stream.reset();
    return out;
}

} // namespace kelmo::imaging
