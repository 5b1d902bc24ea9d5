#pragma once
// Fixed geometry of the updater window's face (window coordinates, pixels).
namespace steward::skin {

inline constexpr int kFaceWidth = 222, kFaceHeight = 181;
inline constexpr int kLogoWidth = 229, kLogoHeight = 60;
inline constexpr int kBandTop = 39, kBandHeight = 47;
inline constexpr int kPieceWidth = 45, kPieceTop = 33, kPieceHeight = 60;
inline constexpr int kFrameWidth = 92, kFrameLeft = 64, kFrameTop = 33;
inline constexpr int kFrameSourceA = 45, kFrameSourceB = 137;
inline constexpr int kTextLeft = 32, kTextTop = 96, kTextRight = 191, kTextBottom = 126;
inline constexpr int kCancelLeft = 66, kCancelTop = 153, kCancelRight = 156, kCancelBottom = 180;

inline constexpr int ClampProgress(int v) { return v < 0 ? 0 : v > 100 ? 100 : v; }

// Left edge of the left piece; the right one sits at 176 - a. The factor is the double just above 0.7.
inline int PieceOffset(int v) { return static_cast<int>(static_cast<long double>(v) * static_cast<long double>(0.7000000000000001)); }

}  // namespace steward::skin
