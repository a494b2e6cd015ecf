#pragma once

// Which form a statement takes, fixed by its word (the part before any "@").
// The 57 words of this table are reserved: a statement written with one of
// them is always read in that form, never as a command, except "cutin",
// which is also the event command that shows a picture cut-in: followed by
// "(" it is read as that command.

#include <string_view>

enum class StatementForm {
  If,  // if, rif
  While,
  Battle,
  Text,            // «text = words ... ;»
  ValueList,       // «skill = a, b»
  RepeatedList,    // «member = soldier*3, captain»
  NameSet,         // «friend = a, b» (ordered, each once)
  CountedList,     // «consti = hp*10, mp»
  CountedValue,    // «brave = 5», «poi = 毒*1»
  TerminatedList,  // «power = a, b ;» over any number of lines
};

// The form of a handler key; false when the key is not in the table.
bool FindStatementForm(std::string_view handlerKey, StatementForm& form);

// Whether the key, followed by "(", is read as a command (only "cutin").
bool IsAlsoCommand(std::string_view handlerKey);

// The handler key of a statement word: the word up to its first "@".
std::string_view HandlerKey(std::string_view word);
