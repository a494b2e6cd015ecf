#pragma once

// Which registered face a family name finds. Each copy of a font file (the
// files of the same copy, links or the same bytes, give its names once)
// adds every name its faces give, its ASCII letters folded to lower case,
// to one index, a tree of the names; a name holds the copies that give it,
// ordered by the latest registration of each. A look-up folds the name
// asked for, finds it in the tree, and takes the copy registered last: it
// costs the name's letters times the tree's depth (at most twice the
// logarithm of the names registered, whatever they are: a hash table's
// buckets could be filled by names made to collide), however many files,
// faces and names are registered. The work is done at registration
// instead: adding a copy costs its names' letters times the depth,
// registering a file of a copy known already a step for each of the
// copy's names (kMostFamilyNames a face, kMostFontFaces a copy).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class FontNameIndex {
 public:
  FontNameIndex() = default;
  // The tree's order counts into this index's own tally.
  FontNameIndex(const FontNameIndex&) = delete;
  FontNameIndex& operator=(const FontNameIndex&) = delete;

  // What the index keeps for each name of a copy besides its letters.
  static constexpr std::uint64_t kEntryBytes = 128;

  // A copy and its faces' names (UTF-8), face by face; latest: the order of
  // its latest registration, greater than every order given before.
  // Returns what the copy's entries hold.
  std::uint64_t Add(std::uint64_t copy, std::uint64_t latest,
                    const std::vector<const std::vector<std::string>*>& faceNames);
  // The copy's latest registration is now latest (a later or an earlier one).
  void Move(std::uint64_t copy, std::uint64_t latest);
  void Remove(std::uint64_t copy);
  void Clear();

  struct Found {
    std::uint64_t copy = 0;
    std::uint32_t face = 0;  // the first of the copy's faces giving the name
  };
  std::optional<Found> Find(std::string_view name) const;

  // How many times two names were compared (looking up, adding,
  // removing), ever.
  std::uint64_t Compared() const { return compared_; }

 private:
  struct Holder {
    std::uint64_t copy = 0;
    std::uint32_t face = 0;
  };
  // The copies giving a name, by their latest registration. A name given
  // by one copy alone keeps the order it was added with (which no other
  // is compared against): moving a copy walks its names but changes only
  // those that others give too.
  using Holders = std::map<std::uint64_t, Holder>;
  struct Less {
    std::uint64_t* compared;
    bool operator()(const std::string& a, const std::string& b) const {
      ++*compared;
      return a < b;
    }
  };
  using Names = std::map<std::string, Holders, Less>;
  struct Held {
    std::uint64_t latest = 0;
    std::vector<Names::iterator> names;
  };

  static std::string Folded(std::string_view name);
  void Rekey(Holders& holders, std::uint64_t from, std::uint64_t to);

  // Mutable: a look-up counts its comparisons.
  mutable std::uint64_t compared_ = 0;
  Names names_{Less{&compared_}};
  std::unordered_map<std::uint64_t, Held> copies_;
};

}  // namespace platform
