#include "SkinWindow.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ResourceText.h"
#include "SkinGeometry.h"
#include "StewardResources.h"

namespace steward {
namespace {

constexpr std::uint32_t kMagenta = 0x00FF00FF;  // BGRX in a 32-bit section
constexpr COLORREF kMagentaRef = RGB(255, 0, 255);
constexpr std::size_t kRectsGrowBy = 100;
constexpr std::size_t kRectsPerBatch = 2000;

HFONT MakeFont(HDC dc, int points) {
  return CreateFontA(-MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, "Microsoft Sans Serif");
}

HRGN CombineBatch(HRGN into, const std::vector<RECT>& rects, std::size_t first, std::size_t count) {
  std::vector<std::uint8_t> buffer(sizeof(RGNDATAHEADER) + count * sizeof(RECT));
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  data->rdh.dwSize = sizeof(RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = static_cast<DWORD>(count);
  data->rdh.nRgnSize = static_cast<DWORD>(count * sizeof(RECT));
  SetRect(&data->rdh.rcBound, 0, 0, 0, 0);
  std::memcpy(data->Buffer, rects.data() + first, count * sizeof(RECT));
  for (std::size_t i = first; i < first + count; ++i) UnionRect(&data->rdh.rcBound, &data->rdh.rcBound, &rects[i]);
  HRGN batch = ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), data);
  if (!batch) return into;
  if (!into) return batch;
  CombineRgn(into, into, batch, RGN_OR);
  DeleteObject(batch);
  return into;
}

}  // namespace

HRGN RegionFromPixels(const std::uint32_t* pixels, int width, int height) {
  std::vector<RECT> rects;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width;) {
      while (x < width && (row[x] & 0x00FFFFFF) == kMagenta) ++x;
      const int start = x;
      while (x < width && (row[x] & 0x00FFFFFF) != kMagenta) ++x;
      if (x > start) {
        if (rects.size() == rects.capacity()) rects.reserve(rects.size() + kRectsGrowBy);
        rects.push_back(RECT{start, y, x, y + 1});
      }
    }
  }
  HRGN region = nullptr;
  for (std::size_t first = 0; first < rects.size(); first += kRectsPerBatch)
    region = CombineBatch(region, rects, first, std::min(kRectsPerBatch, rects.size() - first));
  return region ? region : CreateRectRgn(0, 0, 0, 0);
}

SkinWindow::SkinWindow(HINSTANCE module, SkinWindowActions actions) : module_(module), actions_(std::move(actions)) {}

SkinWindow::~SkinWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
  if (bigIcon_) DestroyIcon(bigIcon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
}

INT_PTR SkinWindow::RunModal() {
  return DialogBoxParamA(module_, MAKEINTRESOURCEA(IDD_MAIN), nullptr, &SkinWindow::Proc, reinterpret_cast<LPARAM>(this));
}

HWND SkinWindow::CreateModeless() {
  CreateDialogParamA(module_, MAKEINTRESOURCEA(IDD_MAIN), nullptr, &SkinWindow::Proc, reinterpret_cast<LPARAM>(this));
  if (hwnd_) ShowWindow(hwnd_, SW_SHOW);
  return hwnd_;
}

bool SkinWindow::LoadArtwork() {
  auto main = static_cast<HBITMAP>(LoadImageA(module_, "IDB_MAIN", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  auto logo = static_cast<HBITMAP>(LoadImageA(module_, "IDB_LOGO", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!main || !logo) {
    if (main) DeleteObject(main);
    if (logo) DeleteObject(logo);
    return false;
  }
  // The face in a 32-bit section gives the region its pixels in a known layout.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = skin::kFaceWidth;
  info.bmiHeader.biHeight = -skin::kFaceHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP face32 = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!face32 || !face_.Attach(face32)) {
    DeleteObject(main);
    DeleteObject(logo);
    return false;
  }
  {
    MemoryCanvas source;
    source.Attach(main);
    BitBlt(face_.dc(), 0, 0, skin::kFaceWidth, skin::kFaceHeight, source.dc(), 0, 0, SRCCOPY);
  }
  GdiFlush();
  region_.Reset(RegionFromPixels(static_cast<const std::uint32_t*>(bits), skin::kFaceWidth, skin::kFaceHeight));
  return logo_.Attach(logo);
}

INT_PTR CALLBACK SkinWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  SkinWindow* self;
  if (msg == WM_INITDIALOG) {
    self = reinterpret_cast<SkinWindow*>(lParam);
    SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
    self->hwnd_ = hwnd;
  } else {
    self = reinterpret_cast<SkinWindow*>(GetWindowLongPtrA(hwnd, DWLP_USER));
  }
  if (!self) return FALSE;
  const INT_PTR r = self->OnMessage(msg, wParam, lParam);
  if (msg == WM_NCDESTROY) self->hwnd_ = nullptr;
  return r;
}

void SkinWindow::Initialise() {
  if (!LoadArtwork()) {
    EndDialog(hwnd_, IDABORT);
    return;
  }
  SetWindowTextA(hwnd_, "Steward");  // for the task bar; the window has no caption
  SetWindowPos(hwnd_, nullptr, 0, 0, skin::kFaceWidth, skin::kFaceHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (SetWindowRgn(hwnd_, region_.get(), TRUE)) region_.release();
  const std::string about = LoadText(module_, IDS_ABOUT_ITEM);
  if (HMENU menu = GetSystemMenu(hwnd_, FALSE); menu && !about.empty()) {
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, IDM_ABOUT, about.c_str());
  }
  bigIcon_ = static_cast<HICON>(LoadImageA(module_, MAKEINTRESOURCEA(IDI_STEWARD), IMAGE_ICON, 32, 32, 0));
  smallIcon_ = static_cast<HICON>(LoadImageA(module_, MAKEINTRESOURCEA(IDI_STEWARD), IMAGE_ICON, 16, 16, 0));
  SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
  SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
  timer_ = SetTimer(hwnd_, STEWARD_START_TIMER, 2000, nullptr);
  hand_ = LoadCursorA(module_, MAKEINTRESOURCEA(IDC_STEWARD_HAND));
  arrow_ = LoadCursorA(nullptr, IDC_ARROW);
}

bool SkinWindow::InCancelArea(POINT p) const {
  return p.x >= skin::kCancelLeft && p.x < skin::kCancelRight && p.y >= skin::kCancelTop && p.y < skin::kCancelBottom;
}

INT_PTR SkinWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      Initialise();
      return TRUE;
    case WM_TIMER:
      if (wParam == STEWARD_START_TIMER && timer_) {
        KillTimer(hwnd_, timer_);
        timer_ = 0;
        if (actions_.start) actions_.start();
      }
      return TRUE;
    case WM_ERASEBKGND:
      SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, 1);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      Paint(dc);
      EndPaint(hwnd_, &ps);
      return TRUE;
    }
    case WM_NCHITTEST: {
      POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ScreenToClient(hwnd_, &p);
      SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, InCancelArea(p) ? HTCLIENT : HTCAPTION);
      return TRUE;
    }
    case WM_SETCURSOR: {
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(hwnd_, &p);
      SetCursor(LOWORD(lParam) == HTCLIENT && InCancelArea(p) ? hand_ : arrow_);
      SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, TRUE);
      return TRUE;
    }
    case WM_LBUTTONDOWN: {
      POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (InCancelArea(p)) Cancel();
      return TRUE;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == IDM_ABOUT) {
        ShowAbout(module_, hwnd_);
        return TRUE;
      }
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) return TRUE;  // Escape does not end the updater
      return FALSE;
    case WM_DESTROY:
      if (timer_) KillTimer(hwnd_, timer_);
      timer_ = 0;
      face_.Reset();
      logo_.Reset();
      return FALSE;
    default:
      return FALSE;
  }
}

void SkinWindow::Cancel() {
  const std::string text = LoadText(module_, IDS_REALLY_CANCEL);
  const std::string caption = LoadText(module_, IDS_CANCEL);
  if (MessageBoxA(hwnd_, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  if (actions_.cancel) actions_.cancel();
}

void SkinWindow::Paint(HDC dc) {
  if (IsIconic(hwnd_)) {
    RECT r;
    GetClientRect(hwnd_, &r);
    DrawIcon(dc, (r.right - GetSystemMetrics(SM_CXICON) + 1) / 2, (r.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2,
             bigIcon_);
    return;
  }
  if (!face_.dc()) return;
  BitBlt(dc, 0, 0, skin::kFaceWidth, skin::kFaceHeight, face_.dc(), 0, 0, SRCCOPY);
  DrawProgress(dc);
  DrawCancel(dc);
  DrawTextBox(dc);
}

void SkinWindow::DrawPiece(HDC dc, int x) {
  using namespace skin;
  // One-bit mask of the piece's magenta pixels: set where the destination shows through.
  HDC maskDc = CreateCompatibleDC(dc);
  HDC work = CreateCompatibleDC(dc);
  HDC piece = CreateCompatibleDC(dc);
  GdiObject<HBITMAP> mask(CreateBitmap(kPieceWidth, kPieceHeight, 1, 1, nullptr));
  GdiObject<HBITMAP> workBitmap(CreateCompatibleBitmap(dc, kPieceWidth, kPieceHeight));
  GdiObject<HBITMAP> pieceBitmap(CreateCompatibleBitmap(dc, kPieceWidth, kPieceHeight));
  HGDIOBJ oldMask = SelectObject(maskDc, mask.get());
  HGDIOBJ oldWork = SelectObject(work, workBitmap.get());
  HGDIOBJ oldPiece = SelectObject(piece, pieceBitmap.get());

  SetBkColor(logo_.dc(), kMagentaRef);
  BitBlt(maskDc, 0, 0, kPieceWidth, kPieceHeight, logo_.dc(), 0, 0, SRCCOPY);
  // The piece with its magenta turned black.
  BitBlt(piece, 0, 0, kPieceWidth, kPieceHeight, logo_.dc(), 0, 0, SRCCOPY);
  SetBkColor(piece, RGB(0, 0, 0));
  SetTextColor(piece, RGB(255, 255, 255));
  BitBlt(piece, 0, 0, kPieceWidth, kPieceHeight, maskDc, 0, 0, SRCAND);
  // The destination with the piece's opaque pixels turned black, the piece combined in, copied back.
  BitBlt(work, 0, 0, kPieceWidth, kPieceHeight, dc, x, kPieceTop, SRCCOPY);
  SetBkColor(work, RGB(255, 255, 255));
  SetTextColor(work, RGB(0, 0, 0));
  BitBlt(work, 0, 0, kPieceWidth, kPieceHeight, maskDc, 0, 0, SRCAND);
  BitBlt(work, 0, 0, kPieceWidth, kPieceHeight, piece, 0, 0, SRCPAINT);
  BitBlt(dc, x, kPieceTop, kPieceWidth, kPieceHeight, work, 0, 0, SRCCOPY);

  SelectObject(maskDc, oldMask);
  SelectObject(work, oldWork);
  SelectObject(piece, oldPiece);
  DeleteDC(maskDc);
  DeleteDC(work);
  DeleteDC(piece);
}

void SkinWindow::DrawProgress(HDC dc) {
  using namespace skin;
  if (!face_.dc()) return;
  BitBlt(dc, 0, kBandTop, kFaceWidth, kBandHeight, face_.dc(), 0, kBandTop, SRCCOPY);
  if (value_ == 100) {
    BitBlt(dc, kFrameLeft, kFrameTop, kFrameWidth, kPieceHeight, logo_.dc(), secondFrame_ ? kFrameSourceB : kFrameSourceA,
           0, SRCCOPY);
    secondFrame_ = !secondFrame_;
    return;
  }
  const int a = PieceOffset(value_);
  DrawPiece(dc, a);
  DrawPiece(dc, 176 - a);
}

void SkinWindow::DrawCancel(HDC dc) {
  GdiObject<HFONT> font(MakeFont(dc, 8));
  HGDIOBJ old = SelectObject(dc, font.get());
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  RECT r{skin::kCancelLeft, skin::kCancelTop, skin::kCancelRight, skin::kCancelBottom};
  const std::string text = LoadText(module_, IDS_CANCEL);
  DrawTextA(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, old);
}

void SkinWindow::DrawTextBox(HDC dc) {
  using namespace skin;
  RECT box{kTextLeft, kTextTop, kTextRight, kTextBottom};
  FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  GdiObject<HFONT> font(MakeFont(dc, 7));
  HGDIOBJ old = SelectObject(dc, font.get());
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
  if (lines_[1].empty()) {
    DrawTextA(dc, lines_[0].c_str(), -1, &box, kFormat);
  } else {
    const int middle = (kTextTop + kTextBottom + 1) / 2;
    RECT upper{kTextLeft, kTextTop, kTextRight, middle};
    RECT lower{kTextLeft, middle, kTextRight, kTextBottom};
    DrawTextA(dc, lines_[0].c_str(), -1, &upper, kFormat);
    DrawTextA(dc, lines_[1].c_str(), -1, &lower, kFormat);
  }
  SelectObject(dc, old);
}

void SkinWindow::SetStatus(UINT stringId) {
  lines_[0] = LoadText(module_, stringId);
  if (!hwnd_) return;
  HDC dc = GetDC(hwnd_);
  DrawTextBox(dc);
  ReleaseDC(hwnd_, dc);
}

void SkinWindow::SetProgressLine(int line, const std::string& text) {
  if (line < 0 || line > 1) return;
  lines_[line] = text;
  if (!hwnd_) return;
  HDC dc = GetDC(hwnd_);
  DrawTextBox(dc);
  ReleaseDC(hwnd_, dc);
}

void SkinWindow::SetProgressValue(int value) {
  value = skin::ClampProgress(value);
  if (value == value_) return;
  value_ = value;
  if (!hwnd_) return;
  HDC dc = GetDC(hwnd_);
  DrawProgress(dc);
  ReleaseDC(hwnd_, dc);
}

namespace {

INT_PTR CALLBACK ProblemProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    SetDlgItemTextA(dialog, IDC_PROBLEM_TEXT, reinterpret_cast<const char*>(lParam));
    return TRUE;
  }
  if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// Dialogs 130 and 100: the warning icon goes into control 1001 where there is one.
INT_PTR CALLBACK SimpleDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) {
    if (GetDlgItem(dialog, IDC_WARNING_ICON))
      SendDlgItemMessageA(dialog, IDC_WARNING_ICON, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_EXCLAMATION)), 0);
    return TRUE;
  }
  if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

INT_PTR SkinWindow::ShowProblem(HINSTANCE module, HWND owner, const std::string& problemText) {
  return DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_PROBLEM), owner, ProblemProc,
                         reinterpret_cast<LPARAM>(problemText.c_str()));
}

void SkinWindow::ShowOldVersionWarning(HINSTANCE module, HWND owner) {
  DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_OLD_VERSION), owner, SimpleDialogProc, 0);
}

void SkinWindow::ShowAbout(HINSTANCE module, HWND owner) {
  DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_ABOUT), owner, SimpleDialogProc, 0);
}

}  // namespace steward
