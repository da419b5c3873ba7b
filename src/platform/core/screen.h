#pragma once
// The reference screen: the layout is made at this size and scaled to the window with letterboxing.
namespace zw {
constexpr int kReferenceWidth = 720;
constexpr int kReferenceHeight = 1280;
}  // namespace zw
