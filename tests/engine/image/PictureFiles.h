#pragma once
// Test fixtures for the picture decoders: PNG files written with libpng (every colour type and
// depth), JPEG files written with libjpeg, and hand-built PNG chunk streams for headers no encoder
// would write (huge declared sizes, bombs).

#include <png.h>
#include <zlib.h>

#include <jpeglib.h>
#include <cstdio>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace imagetest {

using Bytes = std::vector<std::uint8_t>;

// A PNG of `width` x `height` with libpng's `colorType` and `bitDepth`; `rows` holds the raw
// samples row after row (big-endian for 16-bit). `palette` and `trns` go to PLTE and tRNS.
inline Bytes WritePng(int width, int height, int colorType, int bitDepth, const Bytes& rows,
                      const std::vector<png_color>& palette = {}, const Bytes& trns = {}) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::abort();  // a fixture that cannot be written is a broken test
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth,
                 colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
    png_write_info(png, info);
    const size_t stride = rows.size() / static_cast<size_t>(height);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rows.data() + stride * static_cast<size_t>(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A JPEG of `width` x `height` from `components` (1 grey, 3 RGB) samples per pixel, at quality 100.
inline Bytes WriteJpeg(int width, int height, int components, const Bytes& samples) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(components);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + stride * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

// Hand-built PNG streams.
inline void AppendChunk(Bytes& out, const char type[4], const Bytes& data) {
    auto be32 = [&out](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
    };
    be32(static_cast<std::uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    be32(static_cast<std::uint32_t>(crc32(0, out.data() + typeAt, static_cast<uInt>(data.size() + 4))));
}

inline Bytes PngSignature() {
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
}

// An IHDR chunk's data: 8-bit grey of `width` x `height`.
inline Bytes GreyIhdr(std::uint32_t width, std::uint32_t height) {
    Bytes d;
    for (std::uint32_t v : {width, height})
        for (int s = 24; s >= 0; s -= 8) d.push_back(static_cast<std::uint8_t>(v >> s));
    d.insert(d.end(), {8, 0, 0, 0, 0});  // depth 8, grey, deflate, adaptive filter, no interlace
    return d;
}

// A complete, valid 8-bit grey PNG of `side` x `side` black pixels whose IDAT holds all of it:
// tiny on disk (zeros deflate ~1000:1), side² bytes once decoded.
inline Bytes GreyBomb(std::uint32_t side) {
    Bytes idat;
    z_stream z{};
    deflateInit(&z, 9);
    const Bytes zeros(1u << 20, 0);
    std::uint64_t left = static_cast<std::uint64_t>(side) * (side + 1u);  // a filter byte per row
    std::uint8_t chunk[1 << 16];
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        const auto take = static_cast<uInt>(left < zeros.size() ? left : zeros.size());
        left -= take;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = take;
        do {
            z.next_out = chunk;
            z.avail_out = sizeof chunk;
            deflate(&z, flush);
            idat.insert(idat.end(), chunk, chunk + (sizeof chunk - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    Bytes out = PngSignature();
    AppendChunk(out, "IHDR", GreyIhdr(side, side));
    AppendChunk(out, "IDAT", idat);
    AppendChunk(out, "IEND", {});
    return out;
}

}  // namespace imagetest
