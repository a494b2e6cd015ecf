#pragma once

// Reads the arguments of a command statement or a condition-function call
// by the shared rules: an argument beyond the last raises std::out_of_range,
// a node of the wrong kind std::bad_cast. The caller turns both into its
// script error.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "event/JoinedTexts.h"
#include "event/LocalVariables.h"

class EventRunner;
class ExpresElement;

class ScriptArgs {
 public:
  using Nodes = std::vector<std::unique_ptr<ExpresElement>>;

  ScriptArgs(const EventRunner& runner, const Nodes& nodes, std::string_view name = {})
      : runner_(runner), nodes_(nodes), name_(name) {}

  // The command's name as written (empty for a condition function).
  std::string_view Name() const { return name_; }

  std::size_t Count() const { return nodes_.size(); }
  const ExpresElement& Node(std::size_t i) const { return *nodes_.at(i); }
  bool IsWord(std::size_t i) const;

  // A text, "@x" giving the local x's first text.
  std::string Text(std::size_t i) const;
  // A text as written.
  const std::string& Literal(std::size_t i) const;
  // A local's name as written, without its "@".
  std::string Local(std::size_t i) const;
  // A number literal.
  std::int32_t Number(std::size_t i) const;
  // A number literal or the number of the script variable a word names.
  std::int32_t Int(std::size_t i) const;
  // "@x" a copy of the whole local x; a bare word a list of itself.
  TextList List(std::size_t i) const;
  // The same read in place: valid while the event-local lists stay as they
  // are, so a command that changes them reads its lists first.
  TextView ListView(std::size_t i) const;
  // ListView of every argument from the index on.
  std::vector<TextView> ListViews(std::size_t from) const;
  // Their texts in a row, read in place.
  JoinedTexts ListTexts(std::size_t from) const { return JoinedTexts(ListViews(from)); }
  // The texts of every argument from the index on.
  TextList Texts(std::size_t from) const;

 private:
  const EventRunner& runner_;
  const Nodes& nodes_;
  std::string_view name_;
};
