/*
 * Tests writeJpegFile by decoding its output back through libjpeg and comparing the pixels, and
 * tests planScreenCapture and formatCaptureTime by the file names and captions they build.
 * Decoding installs its own error handler that jumps back instead of exiting, so a file that is
 * not a JPEG gives ok = false. The capture-planning tests save the global userFormats and restore
 * it around each test, because one of them changes the date and time separators.
 */
#include "datalogger/jpeg_capture.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <jpeglib.h>

#include "devices/framework/date_time.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

using testing_support::TempFolder;

struct Decoded {
  bool ok = false;
  int width = 0, height = 0, components = 0;
  std::vector<std::uint8_t> pixels;
};

// base must stay the first member: jumpBack casts the jpeg_error_mgr pointer that libjpeg passes
// back into the whole struct.
struct JumpingErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which would end the test process, with a jump back to the
// setjmp in decodeInto.
void jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->jump, 1); }

// Decodes with libjpeg into `out`; false when the file is not a JPEG.
bool decodeInto(std::FILE* file, Decoded& out) {
  jpeg_decompress_struct info;
  JumpingErrors errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = jumpBack;
  // setjmp returns 0 on the first pass and nonzero once jumpBack fires; that path releases the
  // decompressor and reports failure.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.components = info.output_components;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * out.components);
  while (info.output_scanline < info.output_height) {
    // This points at the current scanline inside out.pixels; for example, scanline 2 of a 37-wide
    // RGB image starts at 2 * 37 * 3 = 222.
    JSAMPROW row = out.pixels.data() + info.output_scanline * out.width * out.components;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

Decoded decode(const std::string& fileName) {
  Decoded out;
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (!file) return out;
  out.ok = decodeInto(file, out);
  std::fclose(file);
  return out;
}

TEST(JpegCapture, WrittenImageDecodesToTheSameSizeAndColours) {
  TempFolder folder("vantrel-jpeg");
  // Neither 37 nor 23 is a multiple of JPEG's 8-pixel block, so the right and bottom edges fall in
  // partial blocks.
  const int width = 37, height = 23;
  std::vector<std::uint8_t> pixels(width * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* px = &pixels[(y * width + x) * 3];
      // width / 2 is 18, so columns 0 to 17 are red and columns 18 to 36 are blue.
      px[0] = x < width / 2 ? 220 : 20;  // left half red, right half blue
      px[1] = 40;
      px[2] = x < width / 2 ? 30 : 200;
    }
  const std::string file = folder.file("capture.jpg");
  ASSERT_EQ(writeJpegFile(file, pixels.data(), width, height), "");
  const Decoded d = decode(file);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, width);
  EXPECT_EQ(d.height, height);
  ASSERT_EQ(d.components, 3);
  long error = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) error += std::abs(int(pixels[i]) - int(d.pixels[i]));
  // JPEG is lossy, so the test only requires the mean absolute difference per byte to stay under
  // 12.
  EXPECT_LT(error / static_cast<long>(pixels.size()), 12);
  // Away from the edge between the halves the colours survive.
  const std::uint8_t* leftMiddle = &d.pixels[(11 * width + 5) * 3];
  EXPECT_GT(leftMiddle[0], 180);
  EXPECT_LT(leftMiddle[2], 80);
}

TEST(JpegCapture, FailuresGiveAMessageNamingTheFile) {
  TempFolder folder("vantrel-jpeg");
  const std::uint8_t pixel[3] = {1, 2, 3};
  const struct {
    std::string file;
    const std::uint8_t* pixels;
    int width, height;
  } cases[] = {
      {folder.file("no folder/x.jpg"), pixel, 1, 1},
      {folder.file("empty.jpg"), pixel, 0, 5},
      {folder.file("null.jpg"), nullptr, 1, 1},
      {folder.file("huge.jpg"), pixel, 70000, 1},
  };
  // Every case must fail. The message names the target path, and no file is left behind, not even
  // a partial one.
  for (const auto& c : cases) {
    const std::string error = writeJpegFile(c.file, c.pixels, c.width, c.height);
    EXPECT_NE(error.find(c.file), std::string::npos) << c.file;
    EXPECT_FALSE(std::filesystem::exists(c.file)) << c.file;
  }
}

class CapturePlanning : public testing::Test {
 protected:
  void SetUp() override { saved_ = userFormats(); }
  void TearDown() override { userFormats() = saved_; }
  UserFormats saved_;
  // The fixed stamp is 7 March 2024 at 14:05:09, which both name tests expect in their text.
  const double stamp_ = encodeDateTime(2024, 3, 7, 14, 5, 9);
};

TEST_F(CapturePlanning, NameAndCaptionCarryTheFullMonth) {
  const CapturePlan plan = planScreenCapture("/data/run", "/opt/vantrel/", stamp_, "25.013");
  EXPECT_EQ(plan.fileName, "/data/run Screen Capture 2024 March 07 14 05 09.jpg");
  EXPECT_EQ(plan.caption, "   07/March/2024 14:05:09  Reference: 25.013");
}

// With an empty base, the name starts from the program folder plus "TEST", and the caption says
// "None" even though a reference text is passed.
TEST_F(CapturePlanning, WithoutABaseTheProgramFolderAndNoReference) {
  const CapturePlan plan = planScreenCapture("", "/opt/vantrel/", stamp_, "25.013");
  EXPECT_EQ(plan.fileName, "/opt/vantrel/TEST Screen Capture 2024 March 07 14 05 09.jpg");
  EXPECT_EQ(plan.caption, "   07/March/2024 14:05:09  Reference: None");
}

TEST_F(CapturePlanning, CaptionUsesTheUsersSeparators) {
  // The user's separators replace '/' and ':' in the pattern, while "mmmm" still gives the full
  // month name.
  userFormats().shortDateFormat = "dd.mm.yyyy";
  userFormats().longTimeFormat = "hh.nn.ss";
  EXPECT_EQ(formatCaptureTime("dd/mmmm/yyyy hh:nn:ss", encodeDateTime(2023, 12, 31, 23, 59, 58)),
            "31.December.2023 23.59.58");
  EXPECT_EQ(formatCaptureTime("yyyy mmmm dd", encodeDateTime(2025, 1, 2)), "2025 January 02");
}

}  // namespace
}  // namespace vantrel
