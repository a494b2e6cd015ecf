#pragma once

// What a layer above installs for a lower one to call: a whole interface
// (Installed<T>) or a single callable (Hook<Signature>). Until it is
// installed an interface answers with its "nothing there" default and a
// hook is empty. Each has a name, given where it is declared, and joins a
// registry for as long as it lives, so that a check of the program's
// set-up can ask which of them are still at their default at the moment
// they should be set.

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class InstalledSlot {
 public:
  virtual ~InstalledSlot();
  InstalledSlot(const InstalledSlot&) = delete;
  InstalledSlot& operator=(const InstalledSlot&) = delete;

  const char* Name() const { return name_; }
  virtual bool AtDefault() const = 0;

 protected:
  // The name lives as long as the program (a string literal).
  explicit InstalledSlot(const char* name);

 private:
  const char* name_;
};

// The names of the living slots and hooks still at their default, in the
// order they were made.
std::vector<std::string> SlotsAtDefault();

// T (and Default) need only be complete where the slot is made and set.
template <class T, class Default = T>
class Installed final : public InstalledSlot {
 public:
  // Named by a string literal, "Owner::member": a slot without a name
  // does not compile.
  template <std::size_t N>
  explicit Installed(const char (&name)[N])
      : InstalledSlot(name), current_(&Nothing()), default_(current_) {
    static_assert(N > 1, "an installed slot needs a name");
  }

  // Null puts the default back.
  void Set(T* installed) { current_ = installed != nullptr ? installed : &Nothing(); }
  T& operator*() const { return *current_; }
  T* operator->() const { return current_; }
  T* Get() const { return current_; }
  bool AtDefault() const override { return current_ == default_; }

 private:
  static T& Nothing() {
    static Default none;
    return none;
  }

  T* current_;
  const T* default_;
};

template <class Signature>
class Hook;

// A callable another layer installs; empty (and at its default) until then.
// It is assigned and called like the std::function it holds. A copy
// answers as the original does and joins the registry under the same
// name; assigning one hook to another hands on only the callable.
template <class R, class... Args>
class Hook<R(Args...)> final : public InstalledSlot {
 public:
  using Function = std::function<R(Args...)>;

  // Named by a string literal, "Owner::member": a hook without a name
  // does not compile.
  template <std::size_t N>
  explicit Hook(const char (&name)[N]) : InstalledSlot(name) {
    static_assert(N > 1, "a hook needs a name");
  }
  template <std::size_t N>
  Hook(const char (&name)[N], Function function) : Hook(name) {
    function_ = std::move(function);
  }
  Hook(const Hook& other) : InstalledSlot(other.Name()), function_(other.function_) {}
  Hook& operator=(const Hook& other) {
    function_ = other.function_;
    return *this;
  }
  // A callable, or nullptr to empty the hook.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Hook>>>
  Hook& operator=(F&& function) {
    function_ = std::forward<F>(function);
    return *this;
  }

  explicit operator bool() const { return static_cast<bool>(function_); }
  // Calling an empty hook throws std::bad_function_call, as the
  // std::function would.
  R operator()(Args... args) const { return function_(std::forward<Args>(args)...); }
  const Function& Get() const { return function_; }
  bool AtDefault() const override { return !function_; }

 private:
  Function function_;
};
