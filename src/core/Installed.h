#pragma once

// An interface some layer above installs, or its "nothing there" default
// while none is: callers always have an object to call. A named one joins
// a registry for as long as it lives, so that a check of the program's
// set-up can ask which of them are still at their default.

#include <string>
#include <vector>

class InstalledSlot {
 public:
  // Unnamed slots stay out of the registry.
  explicit InstalledSlot(const char* name);
  virtual ~InstalledSlot();
  InstalledSlot(const InstalledSlot&) = delete;
  InstalledSlot& operator=(const InstalledSlot&) = delete;

  const char* Name() const { return name_; }
  bool AtDefault() const { return Current() == default_; }

 protected:
  virtual const void* Current() const = 0;
  const void* default_ = nullptr;

 private:
  const char* name_;
};

// The names of the living named slots still at their default, in the order
// they were made.
std::vector<std::string> SlotsAtDefault();

// T (and Default) need only be complete where the slot is made and set.
template <class T, class Default = T>
class Installed final : public InstalledSlot {
 public:
  explicit Installed(const char* name = nullptr) : InstalledSlot(name), current_(&Nothing()) {
    default_ = current_;
  }

  // Null puts the default back.
  void Set(T* installed) { current_ = installed != nullptr ? installed : &Nothing(); }
  T& operator*() const { return *current_; }
  T* operator->() const { return current_; }
  T* Get() const { return current_; }

 private:
  static T& Nothing() {
    static Default none;
    return none;
  }
  const void* Current() const override { return current_; }

  T* current_;
};
