#pragma once
// The battle display's state: floating numbers, the message, names from a
// string table, the effect lists, and the flight of played cards (tick section 3).
#include "core/darray.h"

#include <QString>

namespace mf {

using StringTable = DArray<QString, 0, 10000>;

void AddDmgPop(int side, const QString& text, int ptype);
void UpdateBmsg(const QString& text);
QString GetETypeName(int etype, const StringTable& table);
QString GetETypeDesc(int etype, const StringTable& table);
QString GetEClassName(int etype, const StringTable& table);
void fillefflist();
void MoveUsedCards(double dt);

} // namespace mf
