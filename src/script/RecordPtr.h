#pragma once

#include <memory>

// A world record owned by the game data. The deleter comes from the code that
// made the record, where its type is complete.
template <class Record>
using RecordPtr = std::unique_ptr<Record, void (*)(Record*)>;

template <class Record>
RecordPtr<Record> MakeRecordPtr(Record* record) {
  return RecordPtr<Record>(record, [](Record* r) { delete r; });
}
