// The exact file form of the frame pictures: every committed file passes the
// strict reader (that they are what the drawing program writes, byte for
// byte, the drawn-files test shows); the encoder puts rows and
// bits where the format says; the reader names the file and field it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "committed_files.h"
#include "tools/bmp/frame_bitmap.h"

namespace quorvane::pictures {
namespace {

// Checks encodeBmp and the two readers from both ends. Encoded bytes are compared with literal
// offsets and values, so a mistake shared by encoder and decoder still shows, and a last
// comparison decodes them back into a picture. The refusal tests start from the encoder's own
// output and spoil one thing, so they rely on that output being accepted. le32 joins four bytes,
// lowest first, and does not check its range, so each caller first asserts the full size.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(CommittedPictureFiles, AllPassTheStrictReader) {
  for (int holder = 1; holder <= 36; ++holder) {
    const auto file = testing::committedPicture(holder);
    SCOPED_TRACE(file.string());
    const std::vector<std::uint8_t> bytes = testing::fileBytes(file);
    // 260 pixels need 33 bytes, padded to 36 a row; 310 rows make 11160, and 62 bytes of headers
    // and palette bring it to 11222. A file that cannot be read comes back empty and stops here.
    ASSERT_EQ(bytes.size(), 11222u);
    const FrameBitmap picture = readBmpFile(file);
    EXPECT_GT(picture.blackCount(), 1000) << "a drawing, not a blank page";
  }
}

TEST(EncodeBmp, WritesTheFixedHeadersAndPalette) {
  const std::vector<std::uint8_t> b = encodeBmp(FrameBitmap{});
  ASSERT_EQ(b.size(), 11222u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(le32(b, 2), 11222u);
  EXPECT_EQ(le32(b, 6), 0u);
  EXPECT_EQ(le32(b, 10), 62u);
  EXPECT_EQ(le32(b, 14), 40u);
  EXPECT_EQ(le32(b, 18), 260u);
  EXPECT_EQ(le32(b, 22), 310u);
  // Two 16-bit fields read as one number: offset 26 is the low half and offset 28 the high half.
  EXPECT_EQ(le32(b, 26), 1u | 1u << 16);  // one plane, one bit per pixel
  for (std::size_t at : {30u, 38u, 42u, 46u, 50u}) EXPECT_EQ(le32(b, at), 0u) << "offset " << at;
  EXPECT_EQ(le32(b, 34), 11160u);
  // Palette index 0 is black and index 1 white, so a black pixel is a cleared bit and a blank row
  // is all ones apart from its padding.
  EXPECT_EQ(le32(b, 54), 0x00000000u);
  EXPECT_EQ(le32(b, 58), 0x00FFFFFFu);
}

TEST(EncodeBmp, StoresRowsBottomUpWithTheLeftPixelInTheTopBitAndZeroPadding) {
  FrameBitmap picture;
  picture.setBlack(0, 0);      // top-left: last stored row, byte 0, bit 7
  picture.setBlack(259, 309);  // bottom-right: first stored row, byte 32, bit 4
  picture.setBlack(9, 1);      // second row from the top, byte 1, bit 6
  const std::vector<std::uint8_t> b = encodeBmp(picture);
  const std::size_t firstRow = 62;
  const std::size_t lastRow = 62 + 309 * 36;
  EXPECT_EQ(b[lastRow], 0x7F);
  // Column 259 is 32 * 8 + 3, hence bit 7 - 3 = 4. Columns 256 to 259 fill the upper half of the
  // byte, 0xF0 when white, and clearing bit 4 leaves 0xE0.
  EXPECT_EQ(b[firstRow + 32], 0xE0);
  EXPECT_EQ(b[lastRow - 36 + 1], 0xBF);
  for (std::size_t row = 0; row < 310; ++row) {
    const std::size_t at = 62 + row * 36;
    EXPECT_EQ(b[at + 32] & 0x0F, 0) << "row " << row;
    EXPECT_EQ(b[at + 33] | b[at + 34] | b[at + 35], 0) << "row " << row;
  }
  EXPECT_EQ(decodeBmp(b, "round trip"), picture);
}

TEST(DecodeBmp, RefusesEveryDeviationNamingTheFileAndTheField) {
  struct Damage {
    std::size_t offset;
    std::uint8_t value;
    const char* field;
  };
  // Each value must differ from the good byte at its offset, or the decoder rightly accepts the
  // file. Width 260 is 0x0104, for instance, so 0x05 in its low byte makes 261.
  const Damage damages[] = {
      {0, 'X', "signature"},
      {2, 0x00, "file size"},
      {6, 1, "first reserved"},
      {10, 0x3E + 4, "pixel data offset"},
      {14, 12, "information header size"},
      {18, 0x05, "width"},
      {25, 0xFF, "height"},  // negative height: rows stored top-down
      {26, 2, "colour planes"},
      {28, 4, "bits per pixel"},
      {30, 1, "compression"},
      {34, 0, "pixel data size"},
      {38, 0x13, "horizontal resolution"},
      {42, 0x13, "vertical resolution"},
      {46, 2, "colours used"},
      {50, 2, "important colours"},
      {55, 0x80, "palette entry 0"},
      {59, 0x00, "palette entry 1"},
      {62 + 32, 0x01, "padding of picture row 309"},
      {62 + 309 * 36 + 35, 0x80, "padding of picture row 0"},
  };
  const std::vector<std::uint8_t> good = encodeBmp(FrameBitmap{});
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.field);
    // A fresh copy each round keeps the damage to one byte, so the field named in the message can
    // only come from this entry.
    std::vector<std::uint8_t> bad = good;
    bad[d.offset] = d.value;
    try {
      decodeBmp(bad, "image07.bmp");
      ADD_FAILURE() << "accepted";
    } catch (const BmpFormatError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("image07.bmp"), std::string::npos) << message;
      EXPECT_NE(message.find(d.field), std::string::npos) << message;
    }
  }
}

TEST(DecodeBmp, RefusesAFileOfTheWrongLength) {
  std::vector<std::uint8_t> bytes = encodeBmp(FrameBitmap{});
  bytes.pop_back();
  EXPECT_THROW(decodeBmp(bytes, "short.bmp"), BmpFormatError);
  // From 11221 bytes this adds two zeros. The first replaces the popped padding byte, so the
  // length is the only thing wrong.
  bytes.resize(11223, 0);
  EXPECT_THROW(decodeBmp(bytes, "long.bmp"), BmpFormatError);
}

TEST(ReadBmpFile, NamesAMissingFile) {
  const auto missing = testing::sourceDir() / "pictures" / "image99.bmp";
  try {
    readBmpFile(missing);
    ADD_FAILURE() << "read a file that does not exist";
  } catch (const BmpFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("image99.bmp"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace quorvane::pictures
