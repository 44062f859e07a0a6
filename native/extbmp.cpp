/*
 * Loads a JPEG or PNG file into a heap bitmap of 32-bit words: alpha in the top byte, then red,
 * green and blue. ExtBmp_Load tells the format from the first bytes and hands the open file to
 * decomp_jpg or decomp_png. Each decoder keeps its library state, buffers and result in one zeroed
 * job, which a single function frees on every exit, including the longjmp from a library error.
 * JPEGs are decoded scaled down to fit EXTBMP_FIT_WIDTH by EXTBMP_FIT_HEIGHT; PNGs over
 * EXTBMP_PNG_MAX on a side are refused and reported through the event queue. On success the caller
 * owns the pixels and frees them with ExtBmp_Free.
 */
#include "native/extbmp.h"

#include <glib.h>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

#include "native/common.h"
#include "native/debug.h"
#include "native/ew_driver.h"

// Both libraries report fatal errors through a handler that must not return.
// Ours logs the message and longjmps back into the decoder, which then releases
// what it holds. The decoder frames keep their state behind one heap pointer
// set before setjmp and hold no C++ objects, so nothing is skipped by the jump.

namespace {

// For example, (1, 2, 3) gives 0xFF010203.
inline uint32_t Opaque(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | r << 16 | g << 8 | b; }

// ---- JPEG

struct JpegErr {
  // The handlers cast the pointer libjpeg holds back to JpegErr, which works because pub is the
  // first member.
  jpeg_error_mgr pub;  // first: libjpeg sees only this part
  jmp_buf jump;
  int truncated;
};

void JpegErrorExit(j_common_ptr cinfo) {
  char msg[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, msg);
  Debug_WriteLog(1, "decomp_jpg : jpeg decode fail (%s)", msg);
  longjmp(reinterpret_cast<JpegErr*>(cinfo->err)->jump, 1);
}

// Warnings are not printed; a premature end of the data marks the file as
// truncated (libjpeg would otherwise fill the rest with grey).
void JpegEmitMessage(j_common_ptr cinfo, int level) {
  // Negative levels are warnings; levels 0 and above are trace messages and are ignored.
  if (level >= 0) return;
  cinfo->err->num_warnings++;
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<JpegErr*>(cinfo->err)->truncated = 1;
}

struct JpegJob {
  jpeg_decompress_struct cinfo;
  JpegErr err;
  // Set once jpeg_create_decompress has run, so JpegJobFree destroys the decompressor only if it
  // exists, even after an early jump.
  int created;
  uint8_t* rows;  // one or two decoded RGB scanlines
  uint32_t* pixels;
};

void JpegJobFree(JpegJob* job) {
  if (job->created) jpeg_destroy_decompress(&job->cinfo);
  g_free(job->rows);
  g_free(job->pixels);
  g_free(job);
}

// ---- PNG

void PngError(png_structp png, png_const_charp msg) {
  Debug_WriteLog(1, "decomp_png : png decode fail (%s)", msg ? msg : "");
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

struct PngJob {
  png_structp png;
  png_infop info;
  png_bytep* rowPtrs;
  uint32_t* pixels;
};

void PngJobFree(PngJob* job) {
  // The info structure is passed only when it was created.
  if (job->png) png_destroy_read_struct(&job->png, job->info ? &job->info : nullptr, nullptr);
  g_free(job->rowPtrs);
  g_free(job->pixels);
  g_free(job);
}

}  // namespace

int decomp_jpg(ExtBmp_t* out, FILE* fp) {
  *out = ExtBmp_t{};
  // Every field starts at zero, so JpegJobFree works at any stage.
  JpegJob* const job = g_new0(JpegJob, 1);
  jpeg_decompress_struct* const ci = &job->cinfo;
  ci->err = jpeg_std_error(&job->err.pub);
  job->err.pub.error_exit = JpegErrorExit;
  job->err.pub.emit_message = JpegEmitMessage;
  // Any libjpeg error from here on comes back here, with setjmp returning 1.
  if (setjmp(job->err.jump)) {
    JpegJobFree(job);
    return -1;
  }
  jpeg_create_decompress(ci);
  job->created = 1;
  jpeg_stdio_src(ci, fp);
  jpeg_read_header(ci, TRUE);
  ci->out_color_space = JCS_RGB;  // grey pictures are widened to RGB

  // The decoder scales in eighths: take the largest scale whose output fits.
  ci->scale_denom = 8;
  int num = 8;
  // Tries 8/8 down to 1/8. For example, with a 1000 x 1000 fit, a 4000 x 3000 picture fails at 3/8
  // (1500 x 1125) and is taken at 2/8 (1000 x 750).
  for (; num >= 1; num--) {
    ci->scale_num = num;
    jpeg_calc_output_dimensions(ci);
    if (ci->output_width <= EXTBMP_FIT_WIDTH && ci->output_height <= EXTBMP_FIT_HEIGHT) break;
  }
  // Still too large at 1/8: halve that once more in 2 x 2 blocks (1/16).
  int halve = 0;
  // num reaches 0 only when even 1/8 is too large; the output size is then the 1/8 size from the
  // last calculation.
  if (num < 1) {
    // Rounding up keeps a last odd column or row: a 2001-wide 1/8 output halves to 1001.
    if ((ci->output_width + 1) / 2 > EXTBMP_FIT_WIDTH || (ci->output_height + 1) / 2 > EXTBMP_FIT_HEIGHT) {
      LOG_ERR("image too large to scale (%u x %u)", ci->image_width, ci->image_height);
      JpegJobFree(job);
      return -1;
    }
    halve = 1;
  }

  jpeg_start_decompress(ci);
  if (ci->output_components != 3 || ci->output_width == 0 || ci->output_height == 0) {
    LOG_ERR("unexpected jpeg output (%d components)", ci->output_components);
    JpegJobFree(job);
    return -1;
  }
  const uint32_t w = ci->output_width, h = ci->output_height;
  const uint32_t ow = halve ? (w + 1) / 2 : w, oh = halve ? (h + 1) / 2 : h;
  // Room for two RGB scanlines; the second is used only when halving.
  job->rows = static_cast<uint8_t*>(g_try_malloc((size_t)w * 3 * 2));
  // g_try_malloc returns null on failure instead of aborting, so a large picture fails with -1.
  job->pixels = static_cast<uint32_t*>(g_try_malloc((size_t)ow * oh * 4));
  if (!job->rows || !job->pixels) {
    LOG_ERR("out of memory for %u x %u", ow, oh);
    JpegJobFree(job);
    return -1;
  }

  for (uint32_t y = 0; y < oh; y++) {
    uint32_t* dst = job->pixels + (size_t)y * ow;
    JSAMPROW r0 = job->rows, r1 = job->rows + (size_t)w * 3;
    jpeg_read_scanlines(ci, &r0, 1);
    if (!halve) {
      for (uint32_t x = 0; x < w; x++) dst[x] = Opaque(r0[3 * x], r0[3 * x + 1], r0[3 * x + 2]);
      continue;
    }
    int nrows = 1;
    // With an odd height, the last output row averages a single scanline.
    if (ci->output_scanline < h) {
      jpeg_read_scanlines(ci, &r1, 1);
      nrows = 2;
    }
    for (uint32_t x = 0; x < ow; x++) {
      uint32_t sum[3] = {0, 0, 0}, n = 0;
      for (int ry = 0; ry < nrows; ry++) {
        const uint8_t* row = ry ? r1 : r0;
        // n counts the pixels actually summed: 4 inside, 2 along a last odd column or row, 1 in
        // the last corner of an odd-by-odd image.
        for (uint32_t sx = 2 * x; sx < 2 * x + 2 && sx < w; sx++, n++)
          for (int c = 0; c < 3; c++) sum[c] += row[3 * sx + c];
      }
      // Adding n / 2 rounds to the nearest value: a sum of 5 over 2 pixels gives 3.
      dst[x] = Opaque((sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n);
    }
  }
  jpeg_finish_decompress(ci);
  // A truncated file would decode with grey filler, so it counts as a failure.
  if (job->err.truncated) {
    LOG_ERR("jpeg data ends early (truncated file)");
    JpegJobFree(job);
    return -1;
  }
  out->width = (int32_t)ow;
  out->height = (int32_t)oh;
  out->pixels = job->pixels;
  // Nulling the job's pointer keeps JpegJobFree from freeing the pixels handed to the caller.
  job->pixels = nullptr;
  JpegJobFree(job);
  return 0;
}

int decomp_png(ExtBmp_t* out, FILE* fp) {
  *out = ExtBmp_t{};
  PngJob* const job = g_new0(PngJob, 1);
  job->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (job->png) job->info = png_create_info_struct(job->png);
  // Failures before setjmp are freed directly, since no jump target exists yet.
  if (!job->png || !job->info) {
    LOG_ERR("png state create fail");
    PngJobFree(job);
    return -1;
  }
  if (setjmp(png_jmpbuf(job->png))) {
    PngJobFree(job);
    return -1;
  }
  png_init_io(job->png, fp);
  // ExtBmp_Load has already read the 8 signature bytes.
  png_set_sig_bytes(job->png, 8);
  png_read_info(job->png, job->info);
  const png_uint_32 w = png_get_image_width(job->png, job->info);
  const png_uint_32 h = png_get_image_height(job->png, job->info);
  // Checked before any buffer is sized, so a refused image allocates nothing.
  if (w > EXTBMP_PNG_MAX || h > EXTBMP_PNG_MAX) {
    LOG_ERR("image too large (%u x %u)", (unsigned)w, (unsigned)h);
    EwDriver_PushMsgQ_NotifyImgTooLarge(w, h);
    PngJobFree(job);
    return -1;
  }
  // Every PNG becomes 8-bit RGBA: palettes, grey, low depths and transparency
  // expanded, 16-bit samples scaled, opaque pictures given alpha 255.
  png_set_expand(job->png);
  png_set_scale_16(job->png);
  png_set_gray_to_rgb(job->png);
  png_set_filler(job->png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(job->png);
  png_read_update_info(job->png, job->info);
  // Rows are read straight into the word buffer, so each must be exactly 4 bytes per pixel.
  if (png_get_bit_depth(job->png, job->info) != 8 || png_get_channels(job->png, job->info) != 4 ||
      png_get_rowbytes(job->png, job->info) != (size_t)w * 4) {
    LOG_ERR("unexpected png layout (depth %d, %d channels)", png_get_bit_depth(job->png, job->info),
            png_get_channels(job->png, job->info));
    PngJobFree(job);
    return -1;
  }
  job->pixels = static_cast<uint32_t*>(g_try_malloc((size_t)w * h * 4));
  job->rowPtrs = static_cast<png_bytep*>(g_try_malloc(sizeof(png_bytep) * h));
  if (!job->pixels || !job->rowPtrs) {
    LOG_ERR("out of memory for %u x %u", (unsigned)w, (unsigned)h);
    PngJobFree(job);
    return -1;
  }
  // The RGBA bytes land in the bitmap itself and are turned into words in place.
  for (png_uint_32 y = 0; y < h; y++) job->rowPtrs[y] = reinterpret_cast<png_bytep>(job->pixels + (size_t)y * w);
  png_read_image(job->png, job->rowPtrs);

  const size_t n = (size_t)w * h;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(job->pixels);
  for (size_t i = 0; i < n; i++) {
    const uint32_t r = bytes[4 * i], g = bytes[4 * i + 1], b = bytes[4 * i + 2], a = bytes[4 * i + 3];
    // Each pixel's four bytes are read before its word is overwritten. Colours are premultiplied
    // by alpha with rounding: r 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    job->pixels[i] = a << 24 | ((r * a + 127) / 255) << 16 | ((g * a + 127) / 255) << 8 | ((b * a + 127) / 255);
  }
  out->width = (int32_t)w;
  out->height = (int32_t)h;
  out->pixels = job->pixels;
  job->pixels = nullptr;
  PngJobFree(job);
  return 0;
}

int ExtBmp_Load(const char* path, ExtBmp_t* out) {
  if (!out) return -1;
  *out = ExtBmp_t{};
  if (!path) {
    LOG_ERR("image path is null");
    return -1;
  }
  const std::string file = Common_Path(path);
  FILE* fp = Common_FopenRegular(file, "rb");
  if (!fp) {
    if (errno != EINVAL) LOG_ERR("%s open fail", path);
    return -1;
  }
  uint8_t sig[8];
  int ret = -1;
  // FF D8 marks a JPEG; otherwise six more bytes complete the PNG signature check.
  size_t n = fread(sig, 1, 2, fp);
  if (n == 2 && sig[0] == 0xFF && sig[1] == 0xD8) {
    // libjpeg reads the stream from its start, so the file is rewound; the PNG path skips the
    // eight bytes already read instead.
    rewind(fp);
    ret = decomp_jpg(out, fp);
  } else if (n == 2 && fread(sig + 2, 1, 6, fp) == 6 && png_sig_cmp(sig, 0, 8) == 0) {
    ret = decomp_png(out, fp);
  } else {
    LOG_ERR("%s is neither a JPEG nor a PNG image", path);
  }
  // The decoders never close the file; it is closed here on every path.
  fclose(fp);
  if (ret != 0) LOG_ERR("%s : no bitmap", path);
  return ret;
}

void ExtBmp_Free(ExtBmp_t* bmp) {
  if (!bmp) return;
  g_free(bmp->pixels);
  *bmp = ExtBmp_t{};
}
