/*
 * Encodes packed RGB pixels to JPEG through libjpeg, into a named file or into memory, and builds
 * the capture's file name and caption from a time stamp. Both writers check the size first and
 * then share compress, which turns libjpeg's fatal errors into a false return plus the library's
 * message by setjmp and longjmp. writeJpegFile deletes a file it could not finish, and encodeJpeg
 * fills bytes only on full success. formatCaptureTime passes pattern chunks to formatDateTime and
 * splices in month names and the user's separators; planScreenCapture builds the name and caption
 * from it.
 */
#include "datalogger/jpeg_capture.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <jpeglib.h>

#include "devices/framework/date_time.h"

namespace vantrel {

namespace {

// libjpeg's own error handler ends the process; this one jumps back with the library's text.
struct ErrorManager {
  // Must stay the first member: info->err points at it, and jumpOnError casts that pointer back to
  // the whole struct.
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void jumpOnError(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  // Returns to the setjmp in compress instead of letting libjpeg end the process; error_exit must
  // not return.
  std::longjmp(manager->jump, 1);
}

// Kept free of objects with destructors: a longjmp out of libjpeg must not skip any.
bool compress(std::FILE* file, const std::uint8_t* pixels, int width, int height, int quality,
              char* message) {
  jpeg_compress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = jumpOnError;
  errors.message[0] = '\0';
  // Zero on the first pass. It is nonzero when jumpOnError lands here, and then the object is
  // destroyed and the text copied out for the caller.
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    std::memcpy(message, errors.message, JMSG_LENGTH_MAX);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  while (info.next_scanline < info.image_height) {
    // Rows are packed, so row n starts at byte n * width * 3; width 640 puts row 2 at byte 3840.
    // libjpeg's row type is non-const, but compression only reads the rows.
    JSAMPROW row = const_cast<JSAMPROW>(pixels + info.next_scanline * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

// A month outside 1 to 12 selects no name.
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// The first character of a format that is not one of its token letters, or `fallback`.
char separatorOf(const std::string& format, std::string_view tokenLetters, char fallback) {
  // "dd.mm.yyyy" gives '.'; a format made only of token letters gives the fallback.
  for (char c : format)
    if (tokenLetters.find(c) == std::string_view::npos) return c;
  return fallback;
}

}  // namespace

std::string writeJpegFile(const std::string& fileName, const std::uint8_t* pixels, int width,
                          int height, int quality) {
  const std::string prefix = "Cannot save the screen capture " + fileName + ": ";
  if (!pixels || width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
    return prefix + "the image is empty or too large.";
  std::FILE* file = std::fopen(fileName.c_str(), "wb");
  if (!file) return prefix + std::generic_category().message(errno);
  char message[JMSG_LENGTH_MAX] = {};
  bool ok = compress(file, pixels, width, height, quality, message);
  std::string error = ok ? std::string{} : prefix + message;
  // Write errors can surface only at flush or close; each is reported only if nothing failed
  // earlier.
  if (ok && std::fflush(file) != 0) {
    ok = false;
    error = prefix + std::generic_category().message(errno);
  }
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error = prefix + std::generic_category().message(errno);
  }
  // Removes a partly written image after any failure.
  if (!ok) std::remove(fileName.c_str());
  return error;
}

std::string encodeJpeg(const std::uint8_t* pixels, int width, int height, int quality, std::string& bytes) {
  bytes.clear();
  if (!pixels || width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
    return "the image is empty or too large.";
  char* buffer = nullptr;
  std::size_t size = 0;
  // buffer and size are dependable only after fclose, so bytes are copied after closing; the
  // buffer is freed on every path.
  std::FILE* memory = open_memstream(&buffer, &size);
  if (!memory) return std::generic_category().message(errno);
  char message[JMSG_LENGTH_MAX] = {};
  const bool ok = compress(memory, pixels, width, height, quality, message);
  const bool closed = std::fclose(memory) == 0;
  if (ok && closed) bytes.assign(buffer, size);
  std::free(buffer);
  if (!ok) return message;
  return closed ? std::string() : std::string("out of memory");
}

std::string formatCaptureTime(const std::string& pattern, double dateTime) {
  const char dateSeparator = separatorOf(userFormats().shortDateFormat, "dmy", '/');
  const char timeSeparator = separatorOf(userFormats().longTimeFormat, "hnsz", ':');
  std::string out;
  std::string chunk;
  auto flush = [&] {
    out += formatDateTime(chunk, dateTime);
    chunk.clear();
  };
  for (std::size_t i = 0; i < pattern.size();) {
    // This is caught before formatDateTime can see it. The pending chunk is flushed first so the
    // output keeps its order.
    if (pattern.compare(i, 4, "mmmm") == 0) {
      flush();
      const int month = decodeDateTime(dateTime).month;
      if (month >= 1 && month <= 12) out += kMonthNames[month - 1];
      i += 4;
      continue;
    }
    const char c = pattern[i++];
    // "/" and ":" are replaced by the user's separators before the chunk is formatted.
    chunk += c == '/' ? dateSeparator : c == ':' ? timeSeparator : c;
  }
  flush();
  return out;
}

CapturePlan planScreenCapture(const std::string& storeFileBase, const std::string& programFolder,
                              double timeStamp, const std::string& referenceText) {
  const bool noBase = storeFileBase.empty();
  // programFolder is joined as is; no separator is added before TEST.
  const std::string base = noBase ? programFolder + "TEST" : storeFileBase;
  CapturePlan plan;
  plan.fileName = base + " Screen Capture " + formatCaptureTime("yyyy mmmm dd hh nn ss", timeStamp) + ".jpg";
  plan.caption = "   " + formatCaptureTime("dd/mmmm/yyyy hh:nn:ss", timeStamp) + "  Reference: " +
                 (noBase ? std::string("None") : referenceText);
  return plan;
}

}  // namespace vantrel
