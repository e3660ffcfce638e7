#pragma once
// Content files: one small line-per-value file per card (.crd), perk (.prk),
// character or monster (.mon, also the saved player) and item (.lot), and the
// per-language name overrides. Each reader has its own rule for a line that
// does not read: a card fails, a perk counts as absent, a character and an
// item stop and keep what they read. An id that points outside its table
// fails the read in every format. A name is written as its reader gives it
// back (one line of at most 4096 units), so a save of what was loaded keeps
// the file. Paths are full paths (see gamePath).
#include "core/gamestate.h"

#include <QString>
#include <optional>

class QIODevice;

namespace mf {

// A field of a content file that indexes a table: 0..hi, and -1 ("none")
// where the field has that sentinel. The readers and writers check these,
// and the editors refuse a typed value by the same ranges.
struct IdRange {
    int32_t hi;
    bool noneAllowed;
    bool holds(int32_t v) const { return (v >= 0 && v <= hi) || (noneAllowed && v == -1); }
    QString text() const; // "0..100", "-1 or 0..1000"
};

inline constexpr IdRange kEffectTypeRange{100, false};  // card: added effect
inline constexpr IdRange kConsumedItemRange{1000, true}; // card: item used up
inline constexpr IdRange kRequiredPerkRange{100, true};  // perk
inline constexpr IdRange kCodedEffectRange{100, true};   // perk (-1: no choice in the list)
inline constexpr IdRange kGrantedCardRange{1000, true};  // perk
inline constexpr IdRange kItemIdRange{1000, false};      // item: its own id
inline constexpr IdRange kTaughtCardRange{1000, true};   // item
inline constexpr IdRange kCraftingItemRange{1000, true}; // item: either ingredient

card LoadCard(const QString& fn, const QString& loc);
// Each reader also reads from an open device; fn then only names the file in
// messages and gives the base name its name override is looked up by.
card LoadCardFrom(QIODevice& dev, const QString& fn, const QString& loc);
void SaveCard(const card& cts, const QString& fn);

// pid is accepted and not used; the result's id stays 0.
perk LoadPerk(int pid, const QString& fn);
perk LoadPerkFrom(int pid, QIODevice& dev, const QString& fn);
// Writes the live table entry bperks[pid].
void SavePerk(int pid, const QString& fn);

character LoadChar(const QString& fn);
character LoadCharFrom(QIODevice& dev, const QString& fn);
// The character in Memo1's lines, field by field; throws a GameError at the
// first number that does not read, with the fields before it filled.
void readCharLines(character& c);
void SaveChar(const character& cts, const QString& fn);
// The same bytes to an open device; fn names the file in messages.
void SaveChar(const character& cts, QIODevice& dev, const QString& fn);

loot LoadLoot(const QString& fn);
loot LoadLootFrom(QIODevice& dev, const QString& fn);
void SaveLoot(const loot& lts, const QString& fn);

// The name a content item takes in a language: line 0 of
// text/<lang>/overrides/<kind>/<base>.txt, kind one of "spells", "items",
// "monsters", "perks". Nothing when the file does not exist; throws when the
// language is not a plain folder name or the file cannot be read.
std::optional<QString> ReadNameOverride(const QString& kind, const QString& lang, const QString& base);

// The name the game shows for a content item: its override in the game's
// language (lang) where one exists, else its own name. Start-up fills the
// live tables with it, and every editor action that puts a record into one
// takes it too, so a table never mixes two languages. A language that is no
// plain folder name has no overrides; throws when the override file cannot
// be read.
QString NameInGameLanguage(const QString& kind, const QString& base, const QString& own);

} // namespace mf
