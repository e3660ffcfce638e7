/*
 * Reads and writes the per-record content files through the shared line buffer Memo1. Each loader
 * fills Memo1 from a file or device; a FromLines helper then maps fixed line numbers to fields,
 * applies that format's own fallback for unreadable lines and, except for characters, checks the
 * table ids. Each saver checks the ids first, clears Memo1 and appends the fields in the reader's
 * line order before writing the buffer out. Name overrides are looked up under the language's
 * overrides folder by file base name for cards and by id for items.
 */
#include "core/contentfiles.h"

#include "core/errors.h"
#include "core/linebuffer.h"
#include "core/paths.h"

namespace mf {

namespace {


// An id that indexes a table must lie within it. Out of range, the file
// does not load.
void checkId(const QString& file, int line, const char* field, int32_t v, const IdRange& range)
{
    // kConsumedItemRange holds -1 and 1000 but not -2 or 1001. A rejected 1001 throws "consumed
    // item 1001 is outside -1 or 0..1000", with the file and line.
    if (range.holds(v))
        return;
    throw GameError(file, line,
                    QStringLiteral("%1 %2 is outside %3").arg(QLatin1String(field)).arg(v).arg(range.text()));
}

// Reads an optional line: an unreadable one takes the default.
int32_t readintOr(int n, int32_t dflt)
{
    // Catches only GameError. It is used for the trailing lines a file may not have.
    try {
        return readint(n);
    } catch (const GameError&) {
        return dflt;
    }
}

// The file-name part of a path up to its first ".".
QString baseName(const QString& fn)
{
    QString name = fn;
    // The later of the last "/" and the last "\" wins, so both separators work:
    // "data\spells/fire.ice.crd" gives "fire".
    const int slash = int(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))));
    if (slash >= 0)
        name = name.mid(slash + 1);
    const int dot = int(name.indexOf(QLatin1Char('.')));
    return dot >= 0 ? name.left(dot) : name;
}

void checkCardIds(const card& c, const QString& fn)
{
    // Each line number passed is the line the field is read from, so the error points at that
    // line.
    checkId(fn, 8, "effect type", c.addeffect, kEffectTypeRange);
    checkId(fn, 17, "consumed item", c.consumes, kConsumedItemRange);
}

void checkPerkIds(const perk& p, const QString& fn)
{
    checkId(fn, 10, "required perk", p.recperk, kRequiredPerkRange);
    checkId(fn, 19, "coded effect", p.addcoded, kCodedEffectRange);
    checkId(fn, 21, "granted card", p.addcard, kGrantedCardRange);
}

void checkLootIds(const loot& l, const QString& fn)
{
    checkId(fn, 1, "item id", l.id, kItemIdRange);
    checkId(fn, 12, "taught card", l.lb_crd, kTaughtCardRange);
    checkId(fn, 15, "first crafting item", l.crf1, kCraftingItemRange);
    checkId(fn, 16, "second crafting item", l.crf2, kCraftingItemRange);
}

} // namespace

QString IdRange::text() const
{
    // Built apart: a digit right after a placeholder would make it another one.
    return (noneAllowed ? QStringLiteral("-1 or 0..") : QStringLiteral("0..")) + QString::number(hi);
}

std::optional<QString> ReadNameOverride(const QString& kind, const QString& lang, const QString& base)
{
    requireSafeName(lang, QStringLiteral("language"));
    const QString path =
        gamePath(QStringLiteral("text/") + lang + QStringLiteral("/overrides/") + kind + QLatin1Char('/') + base +
                 QStringLiteral(".txt"));
    if (!fileExists(path))
        return std::nullopt;
    Memo1().loadFromFile(path);
    return readstr(0);
}

QString NameInGameLanguage(const QString& kind, const QString& base, const QString& own)
{
    const QString& lang = G().lang;
    // An unsafe language gives the record's own name here, where ReadNameOverride would throw.
    if (!isSafeName(lang))
        return own;
    return ReadNameOverride(kind, lang, base).value_or(own);
}

// ---------------------------------------------------------------- cards

namespace {

card cardFromLines(const QString& fn, const QString& loc)
{
    card c;
    c.name = readstr(0);
    c.active = readbool(1);
    c.mc = readint(2);
    c.hpc = readint(3);
    c.dmgph = readint(4);
    c.dmgperc = readint(5);
    c.addhp = readint(6);
    c.addmp = readint(7);
    c.addeffect = readint(8);
    c.efflgth = readint(9);
    c.govskill = readint(10);
    c.bont = readint(11);
    c.bonam = readint(12);
    c.accum = readbool(13);
    c.monly = readbool(14);
    c.effstrgth = readintOr(15, 0);
    c.effdir = readintOr(16, 0);
    c.consumes = readintOr(17, -1);
    c.mindam = readintOr(18, c.dmgph);
    checkCardIds(c, fn);
    c.enabled = true;
    // The override is looked up only after every line has been read, because loading it replaces
    // the card's lines in Memo1.
    if (auto name = ReadNameOverride(QStringLiteral("spells"), loc, baseName(fn)))
        c.name = *name;
    return c;
}

} // namespace

card LoadCard(const QString& fn, const QString& loc)
{
    Memo1().loadFromFile(fn);
    return cardFromLines(fn, loc);
}

card LoadCardFrom(QIODevice& dev, const QString& fn, const QString& loc)
{
    Memo1().loadFromDevice(dev, fn);
    return cardFromLines(fn, loc);
}

void SaveCard(const card& cts, const QString& fn)
{
    checkCardIds(cts, fn); // never write a file the reader would refuse
    Memo1().clear();
    // The name as the reader gives it back, so a load and a save keep the file.
    addstr(savedText(cts.name));
    addbool(cts.active);
    addint(cts.mc);
    addint(cts.hpc);
    addint(cts.dmgph);
    addint(cts.dmgperc);
    addint(cts.addhp);
    addint(cts.addmp);
    addint(cts.addeffect);
    addint(cts.efflgth);
    addint(cts.govskill);
    addint(cts.bont);
    addint(cts.bonam);
    addbool(cts.accum);
    addbool(cts.monly);
    addint(cts.effstrgth);
    addint(cts.effdir);
    addint(cts.consumes);
    addint(cts.mindam);
    Memo1().saveToFile(fn);
}

// ---------------------------------------------------------------- perks

namespace {

perk perkFromLines(const QString& fn)
{
    perk p;
    bool complete = false;
    try {
        p.enabled = readbool(0);
        p.name = readstr(1);
        p.recst = readint(2);
        p.recagi = readint(3);
        p.recin = readint(4);
        p.recend = readint(5);
        p.recsw = readint(6);
        p.recbw = readint(7);
        p.recar = readint(8);
        p.recmg = readint(9);
        p.recperk = readint(10);
        p.addst = readint(11);
        p.addagi = readint(12);
        p.addin = readint(13);
        p.addend = readint(14);
        p.addsw = readint(15);
        p.addbw = readint(16);
        p.addar = readint(17);
        p.addmg = readint(18);
        p.addcoded = readint(19);
        complete = true;
    } catch (const GameError&) {
        // A perk with an unreadable number counts as absent.
        p.enabled = false;
    }
    if (complete) {
        p.recrace = readintOr(20, -1);
        p.addcard = readintOr(21, -1);
    }
    // The ids are checked even for a perk that failed to read, using the fields filled so far and
    // the defaults of the rest.
    checkPerkIds(p, fn);
    return p;
}

} // namespace

perk LoadPerk(int pid, const QString& fn)
{
    Memo1().loadFromFile(fn);
    return perkFromLines(fn);
}

perk LoadPerkFrom(int pid, QIODevice& dev, const QString& fn)
{
    Memo1().loadFromDevice(dev, fn);
    return perkFromLines(fn);
}

void SavePerk(int pid, const QString& fn)
{
    // A pid of 101 throws before Memo1 or the file is touched.
    if (!DArray<perk, 0, 100>::inRange(pid))
        throw GameError(QStringLiteral("%1: perk %2 is outside 0..100").arg(fn, QString::number(pid)));
    const perk& p = G().bperks[pid];
    checkPerkIds(p, fn);
    Memo1().clear();
    addbool(p.enabled);
    addstr(savedText(p.name));
    addint(p.recst);
    addint(p.recagi);
    addint(p.recin);
    addint(p.recend);
    addint(p.recsw);
    addint(p.recbw);
    addint(p.recar);
    addint(p.recmg);
    addint(p.recperk);
    addint(p.addst);
    addint(p.addagi);
    addint(p.addin);
    addint(p.addend);
    addint(p.addsw);
    addint(p.addbw);
    addint(p.addar);
    addint(p.addmg);
    addint(p.addcoded);
    addint(p.recrace);
    addint(p.addcard);
    Memo1().saveToFile(fn);
}

// ---------------------------------------------------------------- characters

namespace {
constexpr int kSpellbookLine = 11;
constexpr int kSpecLine = 1012;
constexpr int kPerksLine = 1013;
} // namespace

void readCharLines(character& c)
{
    c.name = readstr(0);
    c.oname = c.name;
    c.lvl = readint(1);
    c.boss = readbool(2);
    c.strength = readint(3);
    c.intelligence = readint(4);
    c.speed = readint(5);
    c.endurance = readint(6);
    c.sword = readint(7);
    c.bow = readint(8);
    c.magic = readint(9);
    c.armor = readint(10);
    for (int k = 0; k <= 1000; ++k)
        c.spellbook[k] = readbool(kSpellbookLine + k);
    c.spec = readint(kSpecLine);
    for (int k = 0; k <= 100; ++k)
        c.perks[k] = readbool(kPerksLine + k);
}

namespace {

character charFromLines()
{
    character c;
    try {
        // A file cut short leaves the remaining fields at their defaults instead of failing the
        // load. No id check follows for characters.
        readCharLines(c);
    } catch (const GameError&) {
        // The first number that does not read ends the reading; what was
        // read stays.
    }
    return c;
}

} // namespace

character LoadChar(const QString& fn)
{
    Memo1().loadFromFile(fn);
    return charFromLines();
}

character LoadCharFrom(QIODevice& dev, const QString& fn)
{
    Memo1().loadFromDevice(dev, fn);
    return charFromLines();
}

namespace {

void charLines(const character& cts)
{
    // Writes the same 1114 lines in readCharLines' order, so a saved character reads back field
    // for field.
    Memo1().clear();
    addstr(savedText(cts.name));
    addint(cts.lvl);
    addbool(cts.boss);
    addint(cts.strength);
    addint(cts.intelligence);
    addint(cts.speed);
    addint(cts.endurance);
    addint(cts.sword);
    addint(cts.bow);
    addint(cts.magic);
    addint(cts.armor);
    for (int k = 0; k <= 1000; ++k)
        addbool(cts.spellbook[k]);
    addint(cts.spec);
    for (int k = 0; k <= 100; ++k)
        addbool(cts.perks[k]);
}

} // namespace

void SaveChar(const character& cts, const QString& fn)
{
    charLines(cts);
    Memo1().saveToFile(fn);
}

void SaveChar(const character& cts, QIODevice& dev, const QString& fn)
{
    charLines(cts);
    Memo1().saveToDevice(dev, fn);
}

// ---------------------------------------------------------------- items

namespace {

loot lootFromLines(const QString& fn)
{
    loot l;
    bool complete = false;
    try {
        l.name = readstr(0);
        l.id = readint(1);
        l.count = readint(2);
        l.p = readint(3);
        l.lb_str = readint(4);
        l.lb_int = readint(5);
        l.lb_spd = readint(6);
        l.lb_end = readint(7);
        l.lb_sw = readint(8);
        l.lb_mg = readint(9);
        l.lb_bw = readint(10);
        l.lb_ar = readint(11);
        l.lb_crd = readint(12);
        complete = true;
    } catch (const GameError&) {
        // Reading stops at the first number that does not read.
    }
    if (complete) {
        l.itmtype = readintOr(13, 0);
        l.l_armor = readintOr(14, 0);
        l.crf1 = readintOr(15, -1);
        l.crf2 = readintOr(16, -1);
    }
    // The ids are checked even after a short read, using the defaults of the fields not reached.
    checkLootIds(l, fn);
    // The lookup runs after every line has been read, since an override replaces Memo1's contents.
    // It is keyed by the item id, not the file's base name. An override that cannot be read falls
    // back to the item's own name instead of failing the item.
    try {
        l.overridename = NameInGameLanguage(QStringLiteral("items"), QString::number(l.id), l.name);
    } catch (const GameError&) {
        l.overridename = l.name;
    }
    return l;
}

} // namespace

loot LoadLoot(const QString& fn)
{
    Memo1().loadFromFile(fn);
    return lootFromLines(fn);
}

loot LoadLootFrom(QIODevice& dev, const QString& fn)
{
    Memo1().loadFromDevice(dev, fn);
    return lootFromLines(fn);
}

void SaveLoot(const loot& lts, const QString& fn)
{
    checkLootIds(lts, fn);
    Memo1().clear();
    addstr(savedText(lts.name));
    addint(lts.id);
    addint(lts.count);
    addint(lts.p);
    addint(lts.lb_str);
    addint(lts.lb_int);
    addint(lts.lb_spd);
    addint(lts.lb_end);
    addint(lts.lb_sw);
    addint(lts.lb_mg);
    addint(lts.lb_bw);
    addint(lts.lb_ar);
    addint(lts.lb_crd);
    addint(lts.itmtype);
    addint(lts.l_armor);
    addint(lts.crf1);
    addint(lts.crf2);
    Memo1().saveToFile(fn);
}

} // namespace mf
