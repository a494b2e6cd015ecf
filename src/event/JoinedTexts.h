#pragma once

// The texts of several lists read in place, walked as one row. A view of
// the engine's own rather than a joined range, which not every compiler
// the engine builds with accepts over a vector of spans.

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "event/LocalVariables.h"

class JoinedTexts {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string*;
    using reference = const std::string&;

    Iterator() = default;
    Iterator(const std::vector<TextView>* lists, std::size_t list) : lists_(lists), list_(list) {
      SkipEmpty();
    }
    reference operator*() const { return (*lists_)[list_][text_]; }
    pointer operator->() const { return &**this; }
    Iterator& operator++() {
      if (++text_ == (*lists_)[list_].size()) {
        ++list_;
        text_ = 0;
        SkipEmpty();
      }
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const {
      return list_ == other.list_ && text_ == other.text_;
    }

   private:
    void SkipEmpty() {
      while (list_ < lists_->size() && (*lists_)[list_].empty()) ++list_;
    }
    const std::vector<TextView>* lists_ = nullptr;
    std::size_t list_ = 0;
    std::size_t text_ = 0;
  };

  explicit JoinedTexts(std::vector<TextView> lists) : lists_(std::move(lists)) {}
  // Holds the lists it walks: copying it would leave iterators pointing
  // into the copy's source.
  JoinedTexts(const JoinedTexts&) = delete;
  JoinedTexts& operator=(const JoinedTexts&) = delete;
  JoinedTexts(JoinedTexts&&) = default;

  Iterator begin() const { return Iterator(&lists_, 0); }
  Iterator end() const { return Iterator(&lists_, lists_.size()); }
  bool empty() const { return begin() == end(); }
  // The texts of all the lists.
  std::size_t size() const {
    std::size_t count = 0;
    for (const TextView list : lists_) count += list.size();
    return count;
  }

 private:
  std::vector<TextView> lists_;
};
