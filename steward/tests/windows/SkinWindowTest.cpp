// The updater window, read back pixel by pixel from its device context, and its region.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "SkinGeometry.h"
#include "SkinWindow.h"
#include "StewardResources.h"

namespace steward {
namespace {

using namespace steward::skin;

struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> p;  // 0x00RRGGBB, top row first
  std::uint32_t at(int x, int y) const { return p[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; }
  std::uint32_t& at(int x, int y) { return p[static_cast<std::size_t>(y) * width + x]; }
};

constexpr std::uint32_t kMagenta = 0xFF00FF;

Pixels Capture(HDC source, int width, int height) {
  Pixels out{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
  GdiFlush();
  std::memcpy(out.p.data(), bits, out.p.size() * 4);
  for (auto& v : out.p) v &= 0xFFFFFF;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
  return out;
}

Pixels Resource(const char* name, int width, int height) {
  auto bitmap = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  EXPECT_NE(bitmap, nullptr) << name;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  Pixels out = Capture(dc, width, height);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return out;
}

class SkinWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(window_.CreateModeless(), nullptr);
    SetWindowPos(window_.Handle(), HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    Settle();
  }
  void Settle() {
    UpdateWindow(window_.Handle());
    for (int i = 0; i < 20; ++i) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      Sleep(10);
    }
  }
  Pixels Shown() {
    HDC dc = GetDC(window_.Handle());
    Pixels p = Capture(dc, kFaceWidth, kFaceHeight);
    ReleaseDC(window_.Handle(), dc);
    return p;
  }
  // The band as it must look: the face with the two pieces drawn over it, magenta left out.
  Pixels ExpectedWithPieces(int v) {
    Pixels expected = face_;
    const int a = PieceOffset(v);
    for (int left : {a, 176 - a})
      for (int y = 0; y < kPieceHeight; ++y)
        for (int x = 0; x < kPieceWidth; ++x)
          if (logo_.at(x, y) != kMagenta && left + x < kFaceWidth) expected.at(left + x, kPieceTop + y) = logo_.at(x, y);
    return expected;
  }
  Pixels ExpectedWithFrame(int sourceX) {
    Pixels expected = face_;
    for (int y = 0; y < kPieceHeight; ++y)
      for (int x = 0; x < kFrameWidth; ++x) expected.at(kFrameLeft + x, kFrameTop + y) = logo_.at(sourceX + x, y);
    return expected;
  }
  // Compares the progress band (the rows every redraw restores).
  void ExpectBand(const Pixels& expected, const char* what) {
    const Pixels shown = Shown();
    int wrong = 0;
    for (int y = kBandTop; y < kBandTop + kBandHeight; ++y)
      for (int x = 0; x < kFaceWidth; ++x)
        if (shown.at(x, y) != expected.at(x, y) && wrong++ < 3)
          ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << shown.at(x, y) << ", not "
                        << expected.at(x, y);
    EXPECT_EQ(wrong, 0) << what;
  }

  SkinWindow window_{GetModuleHandleA(nullptr), {}};
  const Pixels face_ = Resource("IDB_MAIN", kFaceWidth, kFaceHeight);
  const Pixels logo_ = Resource("IDB_LOGO", kLogoWidth, kLogoHeight);
};

TEST_F(SkinWindowTest, ArtworkHasItsSizesAndTransparentCorners) {
  BITMAP info;
  HBITMAP main = LoadBitmapA(GetModuleHandleA(nullptr), "IDB_MAIN");
  ASSERT_TRUE(GetObjectA(main, sizeof info, &info));
  EXPECT_EQ(info.bmWidth, kFaceWidth);
  EXPECT_EQ(info.bmHeight, kFaceHeight);
  DeleteObject(main);
  EXPECT_EQ(face_.at(0, 0), kMagenta);
  EXPECT_EQ(face_.at(kFaceWidth - 1, kFaceHeight - 1), kMagenta);
  EXPECT_NE(face_.at(kFaceWidth / 2, kFaceHeight / 2), kMagenta);
  EXPECT_EQ(logo_.at(0, 0), kMagenta);
}

TEST_F(SkinWindowTest, RegionIsEveryPixelThatIsNotMagenta) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(window_.Handle(), region), ERROR);
  int wrong = 0;
  for (int y = 0; y < kFaceHeight; ++y)
    for (int x = 0; x < kFaceWidth; ++x)
      if (PtInRegion(region, x, y) == (face_.at(x, y) == kMagenta) && wrong++ < 3)
        ADD_FAILURE() << "(" << x << ", " << y << ")";
  EXPECT_EQ(wrong, 0);
  DeleteObject(region);

  // A click on a magenta pixel does not reach the window.
  RECT r;
  GetWindowRect(window_.Handle(), &r);
  EXPECT_NE(WindowFromPoint(POINT{r.left + 1, r.top + 1}), window_.Handle());
  EXPECT_EQ(WindowFromPoint(POINT{r.left + kFaceWidth / 2, r.top + 70}), window_.Handle());
}

TEST_F(SkinWindowTest, CancelAreaIsClientEverythingElseCaption) {
  RECT r;
  GetWindowRect(window_.Handle(), &r);
  const struct {
    int x, y;
    LRESULT hit;
  } cases[] = {
      {kCancelLeft, kCancelTop, HTCLIENT},          {kCancelRight - 1, kCancelBottom - 1, HTCLIENT},
      {(kCancelLeft + kCancelRight) / 2, 165, HTCLIENT}, {kCancelLeft - 1, 165, HTCAPTION},
      {kCancelRight, 165, HTCAPTION},               {111, kCancelTop - 1, HTCAPTION},
      {111, 60, HTCAPTION},                         {100, 110, HTCAPTION},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SendMessageA(window_.Handle(), WM_NCHITTEST, 0, MAKELPARAM(r.left + c.x, r.top + c.y)), c.hit)
        << c.x << ", " << c.y;
}

TEST_F(SkinWindowTest, ProgressPiecesMoveTowardEachOther) {
  ExpectBand(ExpectedWithPieces(0), "at 0");
  for (int v : {20, 57, 99}) {
    window_.SetProgressValue(v);
    ExpectBand(ExpectedWithPieces(v), ("at " + std::to_string(v)).c_str());
  }
  // 99 puts the pieces at x 69 and x 107: their middles show the piece, their transparent edges the face.
  const Pixels shown = Shown();
  const int y = kPieceTop + 30;
  ASSERT_EQ(logo_.at(4, 30), kMagenta);
  ASSERT_EQ(logo_.at(40, 30), kMagenta);
  EXPECT_EQ(shown.at(69 + 22, y), logo_.at(22, 30));
  EXPECT_EQ(shown.at(107 + 22, y), logo_.at(22, 30));
  EXPECT_EQ(shown.at(69 + 4, y), face_.at(69 + 4, y));
  EXPECT_EQ(shown.at(107 + 40, y), face_.at(107 + 40, y));
  window_.SetProgressValue(-40);  // clamped to 0
  EXPECT_EQ(window_.ProgressValue(), 0);
  ExpectBand(ExpectedWithPieces(0), "clamped to 0");
}

TEST_F(SkinWindowTest, CompletionFramesAlternateAndSameValueDrawsOnce) {
  const Pixels frameA = ExpectedWithFrame(kFrameSourceA), frameB = ExpectedWithFrame(kFrameSourceB);
  window_.SetProgressValue(100);
  ExpectBand(frameA, "first draw at 100");
  window_.SetProgressValue(100);  // unchanged: no redraw, so the frame does not flip
  window_.SetProgressValue(250);  // clamped to 100: unchanged too
  ExpectBand(frameA, "same value again");
  RedrawWindow(window_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ExpectBand(frameB, "next redraw");
  RedrawWindow(window_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ExpectBand(frameA, "and the one after");
}

TEST_F(SkinWindowTest, TextBoxShowsOneOrTwoLines) {
  auto litRows = [&] {
    const Pixels shown = Shown();
    std::vector<bool> rows(kTextBottom - kTextTop);
    for (int y = kTextTop; y < kTextBottom; ++y)
      for (int x = kTextLeft; x < kTextRight; ++x)
        if ((shown.at(x, y) & 0xFF) > 0x80) rows[y - kTextTop] = true;
    return rows;
  };
  auto count = [](const std::vector<bool>& rows, int from, int to) {
    int n = 0;
    for (int i = from; i < to; ++i) n += rows[i];
    return n;
  };
  window_.SetStatus(IDS_LOOKING_FOR_SERVER);
  std::vector<bool> rows = litRows();
  EXPECT_GT(count(rows, 9, 21), 0);  // one line, centred in the whole box
  EXPECT_EQ(count(rows, 0, 6) + count(rows, 24, 30), 0);
  window_.SetProgressLine(0, "12,345 bytes of 50,000");
  window_.SetProgressLine(1, "Remaining: 00:00:32");
  rows = litRows();
  EXPECT_GT(count(rows, 0, 8), 0);  // upper line in the upper half, lower line low in the lower half
  EXPECT_GT(count(rows, 22, 30), 0);
  // A status replaces the first line only: the second stays below it.
  window_.SetStatus(IDS_APPLYING);
  rows = litRows();
  EXPECT_GT(count(rows, 0, 8), 0);  // upper line in the upper half, lower line low in the lower half
  EXPECT_GT(count(rows, 22, 30), 0);
}

TEST_F(SkinWindowTest, TooLongLineEndsWithAnEllipsis) {
  // Upright strokes fill the text to its full height; the dots of an ellipsis sit on the base line only.
  window_.SetProgressLine(0, std::string(300, 'l'));
  const Pixels shown = Shown();
  int top = kTextBottom, bottom = kTextTop, right = kTextLeft, rightInUpperHalf = kTextLeft;
  auto lit = [&](int x, int y) { return (shown.at(x, y) & 0xFF) > 0x40; };
  for (int y = kTextTop; y < kTextBottom; ++y)
    for (int x = kTextLeft; x < kTextRight; ++x)
      if (lit(x, y)) top = std::min(top, y), bottom = std::max(bottom, y), right = std::max(right, x);
  ASSERT_LT(top, bottom);
  for (int y = top; y < (top + bottom) / 2; ++y)
    for (int x = kTextLeft; x < kTextRight; ++x)
      if (lit(x, y)) rightInUpperHalf = std::max(rightInUpperHalf, x);
  EXPECT_GE(right - rightInUpperHalf, 3) << "strokes run to x " << rightInUpperHalf << ", last lit pixel at " << right;
}

}  // namespace
}  // namespace steward
