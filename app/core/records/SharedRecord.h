#pragma once

#include <QTypeInfo>
#include <memory>

// Records are shared by std::shared_ptr, and their lists run to 100,000
// rows. A shared_ptr is two plain pointers that nothing points back at, so a
// list may move it as bytes; QList would otherwise move each one by its move
// constructor, and an insertion in the middle of a long list would cost a
// loop over half of it. Said right after the record's own declaration, so
// that every list of it, in every source, is made the same way.
#define NILAR_SHARED_RECORD(Record) Q_DECLARE_TYPEINFO(std::shared_ptr<Record>, Q_RELOCATABLE_TYPE)
