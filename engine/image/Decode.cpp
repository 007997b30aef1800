#include "engine/image/Decode.h"

#include <spng.h>

// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>
#include <csetjmp>
#include <cstdio>

#include <memory>
#include <vector>

namespace engine::image {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool IsPng(std::span<const std::uint8_t> b) {
    if (b.size() < sizeof kPngSignature) return false;
    for (size_t i = 0; i < sizeof kPngSignature; ++i)
        if (b[i] != kPngSignature[i]) return false;
    return true;
}

bool IsJpeg(std::span<const std::uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// The declared size against the limits, with `error` set when it is refused.
bool SizeAllowed(std::uint64_t w, std::uint64_t h, const DecodeLimits& limits, std::string& error) {
    if (w == 0 || h == 0) {
        error = "picture declares an empty size";
        return false;
    }
    if (limits.maxSide <= 0 || w > static_cast<std::uint64_t>(limits.maxSide) ||
        h > static_cast<std::uint64_t>(limits.maxSide) || w * h > limits.maxPixels) {
        error = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " exceeds the limit of " +
                std::to_string(limits.maxSide) + " pixels a side and " + std::to_string(limits.maxPixels) +
                " pixels";
        return false;
    }
    return true;
}

// PNG ------------------------------------------------------------------------------------------

// Ancillary chunks (text, profiles) a downloaded picture may carry, bounded so a file cannot make the
// decoder hold more than a few MiB of them; pixel data is bounded by the image limits.
constexpr size_t kPngChunkLimit = 8u << 20;
constexpr size_t kPngChunkCache = 8u << 20;

struct SpngFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

bool DecodePng(std::span<const std::uint8_t> bytes, Picture& into, std::string& error,
               const DecodeLimits& limits) {
    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(0));
    if (!ctx) {
        error = "PNG: out of memory";
        return false;
    }
    auto failed = [&error](const char* stage, int rc) {
        error = std::string("PNG ") + stage + ": " + spng_strerror(rc);
        return false;
    };
    // spng's own limit is per side; the product is checked below from the header.
    const auto side = static_cast<std::uint32_t>(limits.maxSide > 0 ? limits.maxSide : 1);
    int rc = spng_set_image_limits(ctx.get(), side, side);
    if (rc == 0) rc = spng_set_chunk_limits(ctx.get(), kPngChunkLimit, kPngChunkCache);
    if (rc == 0) rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    if (rc != 0) return failed("setup", rc);

    spng_ihdr ihdr{};
    if ((rc = spng_get_ihdr(ctx.get(), &ihdr)) != 0) return failed("header", rc);
    if (!SizeAllowed(ihdr.width, ihdr.height, limits, error)) return false;

    size_t length = 0;
    if ((rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &length)) != 0) return failed("size", rc);
    if (length != static_cast<size_t>(ihdr.width) * ihdr.height * 4) {
        error = "PNG: unexpected decoded size";
        return false;
    }
    std::vector<std::uint8_t> rgba(length);
    if ((rc = spng_decode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) != 0)
        return failed("data", rc);
    // The chunks after the pixels up to IEND: a file cut after its last IDAT is still a cut file.
    if ((rc = spng_decode_chunks(ctx.get())) != 0) return failed("end", rc);

    into.width = static_cast<int>(ihdr.width);
    into.height = static_cast<int>(ihdr.height);
    into.rgba = std::move(rgba);
    into.Touch();
    return true;
}

// JPEG -----------------------------------------------------------------------------------------

// Progressive files may hold any number of scans, each a full pass over the coefficients: a small
// file of thousands of empty scans would hold the decoder for seconds. Real pictures use about ten.
constexpr int kJpegMaxScans = 256;
constexpr long kJpegMaxMemory = 256L << 20;

// Everything libjpeg touches lives here, on the heap, so nothing the longjmp returns past is a
// local changed after setjmp.
struct JpegJob {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    jpeg_progress_mgr progress{};
    std::jmp_buf escape{};
    int warnings = 0;
    std::string message;
    std::vector<std::uint8_t> rgba;
    bool created = false;
};

JpegJob& JobOf(j_common_ptr cinfo) {
    return *static_cast<JpegJob*>(cinfo->client_data);
}

// The library's default exits the process; this returns to Decode instead.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    JpegJob& job = JobOf(cinfo);
    char text[JMSG_LENGTH_MAX] = {};
    (*cinfo->err->format_message)(cinfo, text);
    job.message = text;
    std::longjmp(job.escape, 1);
}

// Warnings (a truncated file filled with grey, a corrupt segment) are kept and fail the decode;
// trace messages (level > 0) are ignored. Nothing is printed.
void JpegEmitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    JpegJob& job = JobOf(cinfo);
    if (job.warnings++ == 0) {
        char text[JMSG_LENGTH_MAX] = {};
        (*cinfo->err->format_message)(cinfo, text);
        job.message = text;
    }
}

void JpegProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kJpegMaxScans) {
        JobOf(cinfo).message = "too many progressive scans";
        std::longjmp(JobOf(cinfo).escape, 1);
    }
}

bool DecodeJpeg(std::span<const std::uint8_t> bytes, Picture& into, std::string& error,
                const DecodeLimits& limits) {
    auto job = std::make_unique<JpegJob>();
    jpeg_decompress_struct& cinfo = job->cinfo;
    cinfo.err = jpeg_std_error(&job->err);
    job->err.error_exit = JpegErrorExit;
    job->err.emit_message = JpegEmitMessage;
    cinfo.client_data = job.get();

    if (setjmp(job->escape) != 0) {
        if (job->created) jpeg_destroy_decompress(&cinfo);
        error = "JPEG: " + job->message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    job->created = true;
    cinfo.mem->max_memory_to_use = kJpegMaxMemory;
    job->progress.progress_monitor = JpegProgress;
    cinfo.progress = &job->progress;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);

    std::string refused;
    if (!SizeAllowed(cinfo.image_width, cinfo.image_height, limits, refused)) {
        jpeg_destroy_decompress(&cinfo);
        error = "JPEG: " + refused;
        return false;
    }
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&cinfo);
        error = "JPEG: CMYK pictures are not supported";
        return false;
    }
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const size_t stride = static_cast<size_t>(cinfo.output_width) * 4;
    job->rgba.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = job->rgba.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    const int width = static_cast<int>(cinfo.output_width), height = static_cast<int>(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    job->created = false;

    if (job->warnings > 0) {
        error = "JPEG: damaged data (" + job->message + ")";
        return false;
    }
    into.width = width;
    into.height = height;
    into.rgba = std::move(job->rgba);
    into.Touch();
    return true;
}

}  // namespace

bool LooksLikePicture(std::span<const std::uint8_t> bytes) {
    return IsPng(bytes) || IsJpeg(bytes);
}

bool Decode(std::span<const std::uint8_t> bytes, Picture& into, std::string& error,
            const DecodeLimits& limits) {
    if (bytes.empty()) {
        error = "no picture data";
        return false;
    }
    if (IsPng(bytes)) return DecodePng(bytes, into, error, limits);
    if (IsJpeg(bytes)) return DecodeJpeg(bytes, into, error, limits);
    error = "unknown picture format (neither PNG nor JPEG)";
    return false;
}

}  // namespace engine::image
