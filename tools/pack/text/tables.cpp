// Content tables: one readable table per kind (a header row, then one record a
// line, cells separated by "|"), written out in the game's line-per-value files.
#include "contentbuild.h"
#include "contentio.h"

#include "core/contentfiles.h"
#include "core/gamestate.h"
#include "core/paths.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <map>

namespace pack {

// Languages that name overrides are written for, in order. The list is built once, on the first
// call, and shared by reference. writeOverrides reads name_en for "en" and name_ru for every other
// entry.
const QStringList& packLanguages()
{
    static const QStringList langs{QStringLiteral("en"), QStringLiteral("ru")};
    return langs;
}

namespace {

// One data record. line is its index into the source lines and is passed to sourceError so that
// errors point at the record. cells holds its trimmed "|"-separated fields in header order.
struct Row {
    int line = 0;
    QStringList cells;
};

// Parses one "|"-separated table and gives typed, range-checked access to its cells by column
// name; every check reports through sourceError with the file and the record's line.
class Table {
public:
    Table(const QString& path, const QStringList& columns) : file_(path), cols_(columns)
    {
        const QStringList lines = readSource(path);
        bool header = false;
        for (int n = 0; n < lines.size(); ++n) {
            const QString t = lines[n].trimmed();
            // The test uses the trimmed text, so blank lines and indented "#" lines are skipped
            // too; the first remaining line is taken as the header.
            if (t.isEmpty() || t.startsWith(QLatin1Char('#')))
                continue;
            // Cells are split on "|" and then trimmed, so a cell can never hold "|" and padding is
            // ignored: "3 | Fire bolt | x" gives ["3", "Fire bolt", "x"].
            QStringList cells = lines[n].split(QLatin1Char('|'));
            for (QString& c : cells)
                c = c.trimmed();
            if (!header) {
                // The header is compared cell by cell in order, so columns cannot be reordered,
                // renamed or added in the source file.
                if (cells != cols_)
                    sourceError(file_, n, QStringLiteral("the header must read: %1").arg(cols_.join(QLatin1String(" | "))));
                header = true;
                continue;
            }
            // Every record must have exactly as many cells as the header; an empty trailing cell
            // still counts, so "1 | a |" has three cells.
            if (cells.size() != cols_.size())
                sourceError(file_, n, QStringLiteral("%1 cells, expected %2").arg(cells.size()).arg(cols_.size()));
            rows_.push_back({n, cells});
        }
        // A file with only blank or comment lines has no header, and it is reported here rather
        // than read as an empty table.
        if (!header)
            sourceError(file_, 0, QStringLiteral("no header row"));
    }
    const std::vector<Row>& rows() const { return rows_; }
    const QString& file() const { return file_; }
    // Returns the trimmed cell text unparsed; a column name that is not in the header is reported
    // by index.
    QString str(const Row& r, const char* col) const { return r.cells[index(r, col)]; }
    int num(const Row& r, const char* col) const
    {
        return toInt(r.cells[index(r, col)], file_, r.line, QString::fromLatin1(col));
    }
    // The bounds are inclusive: with lo -1 and hi 1000, both -1 and 1000 pass and 1001 is
    // reported.
    int num(const Row& r, const char* col, int lo, int hi) const
    {
        const int v = num(r, col);
        if (v < lo || v > hi)
            sourceError(file_, r.line, QStringLiteral("%1 %2 is outside %3..%4").arg(QString::fromLatin1(col)).arg(v).arg(lo).arg(hi));
        return v;
    }
    // Only 0 and 1 are accepted; any other value fails the range check in num.
    bool flag(const Row& r, const char* col) const { return num(r, col, 0, 1) != 0; }
    // Reads a space-separated list of integers from one cell. Repeated spaces are skipped and an
    // empty cell yields an empty list, so "4  9 12" gives [4, 9, 12], with each value checked
    // against lo..hi.
    QList<int> list(const Row& r, const char* col, int lo, int hi) const
    {
        QList<int> out;
        for (const QString& w : str(r, col).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const int v = toInt(w, file_, r.line, QString::fromLatin1(col));
            if (v < lo || v > hi)
                sourceError(file_, r.line, QStringLiteral("%1: %2 is outside %3..%4").arg(QString::fromLatin1(col)).arg(v).arg(lo).arg(hi));
            out.push_back(v);
        }
        return out;
    }
    // Reports an error at the record's line and is marked noreturn, so callers continue only when
    // their check passed.
    [[noreturn]] void fail(const Row& r, const QString& what) const { sourceError(file_, r.line, what); }

    // Ids must run 0, 1, 2 ... without gaps: the game stops at the first missing file.
    void requireDense(const char* what) const
    {
        // Row order in the file matters: ids 0, 1, 3 fail on the third record with "expected 2",
        // and ids 1, 0 fail on the first.
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (num(rows_[i], "id") != int(i))
                fail(rows_[i], QStringLiteral("%1 ids must run from 0 without gaps; expected %2").arg(QString::fromLatin1(what)).arg(i));
    }

private:
    // Each access looks the column up by name, with a linear search of the header.
    int index(const Row& r, const char* col) const
    {
        const int i = cols_.indexOf(QString::fromLatin1(col));
        if (i < 0)
            sourceError(file_, r.line, QStringLiteral("no column %1").arg(QString::fromLatin1(col)));
        return i;
    }
    QString file_;
    QStringList cols_;
    std::vector<Row> rows_;
};

// Splits a column spec on spaces. The multi-line specs below are adjacent literals that the
// compiler joins, so every chunk except the last ends with a space to keep the names on either
// side of the join apart.
QStringList cols(const char* spec) { return QString::fromLatin1(spec).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Cells are trimmed when parsed, so a name made only of spaces also counts as empty here.
void requireName(const Table& t, const Row& r, const QString& name)
{
    if (name.isEmpty())
        t.fail(r, QStringLiteral("empty name"));
}

// Line 0 of text/<lang>/overrides/<kind>/<id>.txt is the name in that language.
void writeOverrides(const Options& o, const Table& t, const Row& r, const QString& kind, int id)
{
    // Writes one single-line file per language, so id 5 of kind "spells" in "ru" goes to
    // text/ru/overrides/spells/5.txt. An empty name in any language is reported at this record.
    for (const QString& lang : packLanguages()) {
        const QString name = t.str(r, lang == QLatin1String("en") ? "name_en" : "name_ru");
        requireName(t, r, name);
        writeLines(o.outDir + QStringLiteral("/text/%1/overrides/%2/%3.txt").arg(lang, kind).arg(id), {name});
    }
}

// items is the item count from buildItems, used to check each card's consumes value; idx.cards is
// set only after every row has been written.
void buildCards(const Options& o, ContentIndex& idx, int items)
{
    const Table t(o.contentDir + QStringLiteral("/data/cards.txt"),
                  cols("id name_en name_ru mc hpc mindam dmgph dmgperc addhp addmp addeffect efflgth effstrgth effdir "
                       "accum govskill bont bonam monly consumes"));
    t.requireDense("card");
    // Because the ids are dense, the row count is the highest id plus one, so 1001 rows allow ids
    // 0..1000.
    if (t.rows().size() > 1001)
        t.fail(t.rows().back(), QStringLiteral("more cards than the deck holds (1001)"));
    for (const Row& r : t.rows()) {
        const int id = t.num(r, "id");
        const int mindam = t.num(r, "mindam", 0, 100000), dmgph = t.num(r, "dmgph", 0, 100000);
        if (mindam > dmgph)
            t.fail(r, QStringLiteral("mindam above dmgph"));
        // -1 is accepted and also passes the item check below; any value from the item count up to
        // 1000 is reported as a missing item.
        const int consumes = t.num(r, "consumes", -1, 1000);
        if (consumes >= items)
            t.fail(r, QStringLiteral("consumes item %1, which does not exist").arg(consumes));
        mf::card c;
        c.name = t.str(r, "name_en");
        // Every card written from the table is marked active.
        c.active = true;
        c.mc = t.num(r, "mc", 0, 100000);
        c.hpc = t.num(r, "hpc", 0, 100000);
        c.dmgph = dmgph;
        c.mindam = mindam;
        c.dmgperc = t.num(r, "dmgperc", 0, 100);
        c.addhp = t.num(r, "addhp", 0, 100000);
        c.addmp = t.num(r, "addmp", 0, 100000);
        c.addeffect = t.num(r, "addeffect", 0, 100);
        c.efflgth = t.num(r, "efflgth", 0, 1000);
        c.effstrgth = t.num(r, "effstrgth", 0, 1000);
        c.effdir = t.num(r, "effdir", 0, 1);
        c.accum = t.flag(r, "accum");
        c.govskill = t.num(r, "govskill", 0, 3);
        c.bont = t.num(r, "bont", 0, 3);
        c.bonam = t.num(r, "bonam", -100, 1000);
        c.monly = t.flag(r, "monly");
        c.consumes = consumes;
        // The binary card goes to cards/<id>.crd, and its names go to the "spells" overrides.
        mf::SaveCard(c, o.outDir + QStringLiteral("/cards/%1.crd").arg(id));
        writeOverrides(o, t, r, QStringLiteral("spells"), id);
    }
    idx.cards = int(t.rows().size());
}

// Builds the items; returns their table so that the cards they teach can be
// checked once the deck is known.
Table buildItems(const Options& o, ContentIndex& idx)
{
    Table t(o.contentDir + QStringLiteral("/data/items.txt"),
            cols("id name_en name_ru itmtype lb_str lb_int lb_spd lb_end lb_sw lb_mg lb_bw lb_ar lb_crd l_armor "
                 "crf1 crf2"));
    t.requireDense("item");
    // The count is stored before the loop because it bounds the recipe columns crf1 and crf2: with
    // 10 items they accept -1..9.
    idx.items = int(t.rows().size());
    for (const Row& r : t.rows()) {
        const int id = t.num(r, "id");
        mf::loot l;
        l.name = t.str(r, "name_en");
        l.id = id;
        l.count = 0; // a new character's items are given by the game itself
        l.lb_str = t.num(r, "lb_str", -100, 100);
        l.lb_int = t.num(r, "lb_int", -100, 100);
        l.lb_spd = t.num(r, "lb_spd", -100, 100);
        l.lb_end = t.num(r, "lb_end", -100, 100);
        l.lb_sw = t.num(r, "lb_sw", -100, 100);
        l.lb_mg = t.num(r, "lb_mg", -100, 100);
        l.lb_bw = t.num(r, "lb_bw", -100, 100);
        l.lb_ar = t.num(r, "lb_ar", -100, 100);
        l.lb_crd = t.num(r, "lb_crd", -1, 1000); // checked against the deck below
        l.itmtype = t.num(r, "itmtype", 0, 3);
        l.l_armor = t.num(r, "l_armor", 0, 100);
        l.crf1 = t.num(r, "crf1", -1, idx.items - 1);
        l.crf2 = t.num(r, "crf2", -1, idx.items - 1);
        // A recipe lists either no ingredients (both negative) or two; a row with one negative and
        // one set ingredient is reported.
        if ((l.crf1 < 0) != (l.crf2 < 0))
            t.fail(r, QStringLiteral("a recipe needs both ingredients"));
        mf::SaveLoot(l, o.outDir + QStringLiteral("/items/%1.lot").arg(id));
        writeOverrides(o, t, r, QStringLiteral("items"), id);
    }
    // The table is returned rather than checked here because lb_crd can only be tested after
    // buildCards has counted the cards.
    return t;
}

// Needs idx.cards from buildCards. lb_crd was range-checked to -1..1000 on the first pass, so here
// only values at or above the card count are reported, and -1 passes.
void checkItemCards(const Table& t, const ContentIndex& idx)
{
    for (const Row& r : t.rows())
        if (t.num(r, "lb_crd") >= idx.cards)
            t.fail(r, QStringLiteral("teaches card %1, which does not exist").arg(t.num(r, "lb_crd")));
}

// Needs idx.cards and idx.perks filled in, since each monster's cards and perks are checked
// against them; idx.monsters is set after all rows are written.
void buildMonsters(const Options& o, ContentIndex& idx)
{
    const Table t(o.contentDir + QStringLiteral("/data/monsters.txt"),
                  cols("id name name_en name_ru lvl boss strength intelligence speed endurance sword bow magic armor "
                       "spec cards perks"));
    t.requireDense("monster");
    if (t.rows().size() > 100) // one slot stays "none" for the count the game keeps
        t.fail(t.rows().back(), QStringLiteral("more monsters than the table holds"));
    for (const Row& r : t.rows()) {
        const int id = t.num(r, "id");
        // The name column holds the file name and is separate from the display names in name_en
        // and name_ru.
        const QString name = t.str(r, "name");
        // The file name is also the monster's own track name in sounds/music.
        if (!mf::isSafeName(name))
            t.fail(r, QStringLiteral("the file name \"%1\" must be a plain name (letters, digits, _ - .)").arg(name));
        if (name == QLatin1String("none"))
            t.fail(r, QStringLiteral("\"none\" marks an empty monster slot"));
        mf::character m;
        m.name = m.oname = name;
        m.lvl = t.num(r, "lvl", 0, 1000);
        m.boss = t.flag(r, "boss");
        m.strength = t.num(r, "strength", 0, 10000);
        m.intelligence = t.num(r, "intelligence", 0, 10000);
        m.speed = t.num(r, "speed", 0, 10000);
        m.endurance = t.num(r, "endurance", 0, 10000);
        m.sword = t.num(r, "sword", 0, 10000);
        m.bow = t.num(r, "bow", 0, 10000);
        m.magic = t.num(r, "magic", 0, 10000);
        m.armor = t.num(r, "armor", 0, 10000);
        // Combined with the range 0..10000 above, endurance must be 1..10000.
        if (m.endurance <= 0)
            t.fail(r, QStringLiteral("a monster without endurance has no hit points"));
        // Card ids are bounded by the deck size, so with 50 cards "0 12 49" passes and "50" is
        // reported.
        const QList<int> cards = t.list(r, "cards", 0, idx.cards - 1);
        if (cards.isEmpty())
            t.fail(r, QStringLiteral("a monster must know at least one card"));
        // A card or perk id listed twice just sets the same entry again.
        for (int k : cards)
            m.spellbook[k] = true;
        m.spec = t.num(r, "spec", 0, 3);
        for (int p : t.list(r, "perks", 0, 100)) {
            if (!idx.perks.contains(p))
                t.fail(r, QStringLiteral("perk %1 does not exist").arg(p));
            m.perks[p] = true;
        }
        mf::SaveChar(m, o.outDir + QStringLiteral("/monsters/%1.mon").arg(id));
        writeOverrides(o, t, r, QStringLiteral("monsters"), id);
    }
    idx.monsters = int(t.rows().size());
}

// Unlike the other tables, perk ids need not be dense or in order, only unique within 0..100.
void buildPerks(const Options& o, ContentIndex& idx, int cards)
{
    const Table t(o.contentDir + QStringLiteral("/data/perks.txt"),
                  cols("id name_en name_ru recst recagi recin recend recsw recbw recmg recar recperk recrace addst "
                       "addagi addin addend addsw addbw addmg addar addcoded addcard"));
    // All ids are collected first, so that recperk can name a perk defined on a later row.
    for (const Row& r : t.rows()) {
        const int id = t.num(r, "id", 0, 100);
        if (idx.perks.contains(id))
            t.fail(r, QStringLiteral("perk %1 is defined twice").arg(id));
        idx.perks.insert(id);
    }
    for (const Row& r : t.rows()) {
        const int id = t.num(r, "id");
        const int recperk = t.num(r, "recperk", -1, 100);
        if (recperk >= 0 && !idx.perks.contains(recperk))
            t.fail(r, QStringLiteral("requires perk %1, which does not exist").arg(recperk));
        const int addcard = t.num(r, "addcard", -1, 1000);
        // cards is the deck size from buildCards; -1 passes, and any id from the deck size up to
        // 1000 is reported.
        if (addcard >= cards)
            t.fail(r, QStringLiteral("grants card %1, which does not exist").arg(addcard));
        mf::perk p;
        p.enabled = true;
        p.name = t.str(r, "name_en");
        p.recst = t.num(r, "recst", 0, 10000);
        p.recagi = t.num(r, "recagi", 0, 10000);
        p.recin = t.num(r, "recin", 0, 10000);
        p.recend = t.num(r, "recend", 0, 10000);
        p.recsw = t.num(r, "recsw", 0, 10000);
        p.recbw = t.num(r, "recbw", 0, 10000);
        p.recmg = t.num(r, "recmg", 0, 10000);
        p.recar = t.num(r, "recar", 0, 10000);
        p.recperk = recperk;
        p.recrace = t.num(r, "recrace", -1, 3);
        p.addst = t.num(r, "addst", -100, 100);
        p.addagi = t.num(r, "addagi", -100, 100);
        p.addin = t.num(r, "addin", -100, 100);
        p.addend = t.num(r, "addend", -100, 100);
        p.addsw = t.num(r, "addsw", -100, 100);
        p.addbw = t.num(r, "addbw", -100, 100);
        p.addmg = t.num(r, "addmg", -100, 100);
        p.addar = t.num(r, "addar", -100, 100);
        p.addcoded = t.num(r, "addcoded", 0, 15);
        p.addcard = addcard;
        mf::G().bperks[id] = p; // the perk writer writes the live table entry
        // SavePerk is given only the id, so the assignment just above has to come first.
        mf::SavePerk(id, o.outDir + QStringLiteral("/perks/p_%1.prk").arg(id));
        writeOverrides(o, t, r, QStringLiteral("perks"), id);
    }
}

// Reads a plain list with one item id per non-blank, non-comment line instead of the "|" table
// format; an id that appears twice is kept as two lines.
void buildLootList(const Options& o, const ContentIndex& idx)
{
    const QString src = o.contentDir + QStringLiteral("/data/lootlist.txt");
    QStringList out;
    const QStringList lines = readSource(src);
    for (int n = 0; n < lines.size(); ++n) {
        const QString t = lines[n].trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char('#')))
            continue;
        const int id = toInt(t, src, n, QStringLiteral("item id"));
        if (id < 0 || id >= idx.items)
            sourceError(src, n, QStringLiteral("item %1 does not exist").arg(id));
        // The output line is written from the parsed number, so it holds only ids that passed the
        // check above.
        out << QString::number(id);
    }
    // A chest draws a line of this list; an empty list would fail every such chest.
    if (out.isEmpty())
        sourceError(src, 0, QStringLiteral("the loot list is empty"));
    // Written to items/lootlist.txt, beside the item files.
    writeLines(o.outDir + QStringLiteral("/items/lootlist.txt"), out);
}

} // namespace

// Order matters. Items set idx.items for the cards' consumes check. Cards set idx.cards, which the
// items' lb_crd check, perks and monsters all need. Perks fill idx.perks before monsters check
// their perk lists. The loot list needs only the item count.
void buildTables(const Options& o, ContentIndex& idx)
{
    const Table items = buildItems(o, idx);
    buildCards(o, idx, idx.items);
    checkItemCards(items, idx);
    buildPerks(o, idx, idx.cards);
    buildMonsters(o, idx);
    buildLootList(o, idx);
}

} // namespace pack
