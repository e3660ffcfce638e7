#pragma once
// The parts of the content builder and what they tell each other.
#include "pack.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace pack {

// What the tables hold, so that levels and scripts can be checked against it.
struct ContentIndex {
    int cards = 0, monsters = 0, items = 0; // ids 0..n-1 exist
    QSet<int> perks;
    QSet<int> texts;          // txt_<n> written for every language
    QSet<QString> captions;   // choice captions written for every language
    QSet<int> eventLists;     // scripts/scr_<n>.txt
    QSet<QString> choiceScripts;
};

// The languages every text and name exists in.
const QStringList& packLanguages();

// cards, monsters, items, perks and their name overrides, the loot list.
void buildTables(const Options& o, ContentIndex& idx);
// Message texts and choice captions of every language.
void buildMessages(const Options& o, ContentIndex& idx);
// Levels, their folders, cell scripts, event lists and choice scripts.
void buildLevels(const Options& o, ContentIndex& idx);

} // namespace pack
