#pragma once

// The outline a charstring's path makes, counted as the library builds it,
// so that the weighing's points and contours can be compared with the
// library's own loading.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::charstring {

// The outline the library builds from the path, counted: contours that
// end on their first point lose the last one, one-point contours go.
class Outline {
 public:
  struct Point {
    std::int64_t x, y;
    bool on;
  };

  void Clear() {
    points_.clear();
    ends_.clear();
    begun_ = false;
    length_ = 0;
  }
  void MoveTo() {
    Close();
    begun_ = false;
  }
  void LineTo(const Point& from, const Point& to) {
    Start(from);
    points_.push_back(to);
    length_ += Leg(from, to);
  }
  void CubeTo(const Point& from, const Point& c1, const Point& c2, const Point& to) {
    Start(from);
    points_.push_back(c1);
    points_.push_back(c2);
    points_.push_back(to);
    length_ += Leg(from, c1) + Leg(c1, c2) + Leg(c2, to);
  }
  void Close() {
    const auto count = static_cast<std::int64_t>(points_.size());
    const auto contours = static_cast<std::int64_t>(ends_.size());
    const std::int64_t first = contours <= 1 ? 0 : ends_[contours - 2] + 1;
    if (contours > 0 && first == count) {
      ends_.pop_back();
      return;
    }
    if (count > 1) {
      const Point& a = points_[first];
      const Point& b = points_.back();
      if (a.x == b.x && a.y == b.y && b.on) points_.pop_back();
    }
    if (contours > 0) {
      if (first == static_cast<std::int64_t>(points_.size()) - 1) {
        ends_.pop_back();
        points_.pop_back();
      } else {
        ends_.back() = static_cast<std::int64_t>(points_.size()) - 1;
      }
    }
  }
  std::size_t Points() const { return points_.size(); }
  std::size_t Contours() const { return ends_.size(); }
  // The path's length in font units: |dx| + |dy| over every line and every
  // leg of a curve's control polygon, which bounds the curve. The path
  // closes each contour itself, so this is what the rasterizer walks.
  std::uint64_t Length() const { return length_; }

 private:
  static std::uint64_t Leg(const Point& a, const Point& b) {
    // Coordinates are 16.16 values scaled down, far from overflowing here.
    return static_cast<std::uint64_t>((a.x < b.x ? b.x - a.x : a.x - b.x) +
                                      (a.y < b.y ? b.y - a.y : a.y - b.y));
  }

  void Start(const Point& at) {
    if (begun_) return;
    begun_ = true;
    if (!ends_.empty()) ends_.back() = static_cast<std::int64_t>(points_.size()) - 1;
    ends_.push_back(-1);
    points_.push_back(at);
  }

  std::vector<Point> points_;
  std::vector<std::int64_t> ends_;
  bool begun_ = false;
  std::uint64_t length_ = 0;
};

}  // namespace platform::charstring
