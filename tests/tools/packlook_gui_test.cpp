// The built pack as a player reads it at 1024 x 768: every text of both string
// tables and every message text fits the place that shows it, measured with
// the game's own fonts, and every picture a message form draws its text on is
// opaque there and dark or light enough for the text's colour. Pictures of
// things a player must tell apart differ in the lamp's light.
#include "core/config.h"
#include "core/contentfiles.h"
#include "core/gamestate.h"
#include "platform/scene/fonts.h"
#include "platform/scene/imagefile.h"
#include "support/packdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace mf;
using scene::HudFont;

namespace {

const int W = 1024, H = 768;
const QStringList kLangs{QStringLiteral("en"), QStringLiteral("ru")};

QString gameDir() { return QStringLiteral(MF_GAME_DIR); }

const scene::FontMetrics& metrics()
{
    static scene::QtFontMetrics m;
    return m;
}
int widthOf(HudFont f, const QString& s) { return metrics().textWidth(f, s); }
int lineHeight(HudFont f) { return metrics().lineHeight(f); }

// The texts of one language as the game reads them.
struct Texts {
    StringTable s;
    QStringList cpe;
    QString longestItem, longestCard; // widest name overrides, in the small font
    QString lang;
};

QString widestName(const QString& folder)
{
    QString best;
    for (const QFileInfo& fi : QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files)) {
        const QString name = mf::test::readTextFile(fi.filePath()).split(QRegularExpression(QStringLiteral("[\r\n]"))).value(0);
        if (widthOf(HudFont::Small, name) > widthOf(HudFont::Small, best))
            best = name;
    }
    return best;
}

Texts loadTexts(const QString& lang)
{
    resetGameState();
    GameState& g = G();
    g.gameexe = gameDir();
    g.lang = lang;
    Texts t;
    t.lang = lang;
    fillstrarr(lang, t.s);
    getcpeids();
    for (int i = 0; i <= 100; ++i)
        t.cpe << g.cpeids[i];
    const QString ov = gameDir() + QStringLiteral("/text/") + lang + QStringLiteral("/overrides/");
    t.longestItem = widestName(ov + QStringLiteral("items"));
    t.longestCard = widestName(ov + QStringLiteral("spells"));
    resetGameState();
    return t;
}

// Collects every line that leaves its place, so one run names them all.
struct Fit {
    QStringList faults;
    void check(const QString& lang, const char* place, HudFont f, int room, const QString& text)
    {
        for (const QString& line : scene::splitTextLines(text)) {
            const int w = widthOf(f, line);
            if (w > room)
                faults << QStringLiteral("%1, %2: \"%3\" is %4 px, the place holds %5").arg(lang, place, line).arg(w).arg(room);
        }
    }
};

// ------------------------------------------------------------- message forms

enum class FormKind { Notice, Scroll, Picture, Choice };

// A message form laid out as the game lays it out at 1024 x 768.
struct FormBox {
    int w = 0, h = 0;
    QString picture;   // its material
    bool darkText = false;
};

FormBox layoutForm(FormKind kind, const QString& body, const QString& picture = {})
{
    FormBox b;
    int baseW = 400, baseH = 200;
    b.picture = QStringLiteral("ui_bg");
    if (kind == FormKind::Scroll) {
        baseW = 500;
        baseH = 700;
        b.picture = QStringLiteral("rf_scrollbg");
        b.darkText = true;
    }
    // The panel is as wide as the body's line of most characters, plus 80.
    QString longest;
    for (const QString& line : body.split(QRegularExpression(QStringLiteral("\r|\n"))))
        if (line.size() > longest.size())
            longest = line;
    b.w = std::clamp(widthOf(HudFont::Small, longest) + 80, baseW, W);
    b.h = std::min(baseH, H - 100);
    if (kind == FormKind::Picture) {
        b.h = H - 50;
        b.w = int(std::nearbyint(b.h / 600.0 * 800));
        b.picture = picture;
        b.darkText = true;
    }
    return b;
}

// Title, body lines and where each stands inside the panel.
struct TextRun {
    QRect box;
    HudFont font;
};

std::vector<TextRun> formRuns(const QString& title, const QString& body)
{
    std::vector<TextRun> runs;
    runs.push_back({QRect(20, 20, widthOf(HudFont::Large, title), lineHeight(HudFont::Large)), HudFont::Large});
    int y = 60;
    for (const QString& line : scene::splitTextLines(body)) {
        runs.push_back({QRect(40, y, widthOf(HudFont::Small, line), lineHeight(HudFont::Small)), HudFont::Small});
        y += lineHeight(HudFont::Small);
    }
    return runs;
}

void checkForm(Fit& fit, const QString& lang, const char* place, FormKind kind, const QString& title, const QString& body,
               const QString& picture = {})
{
    const FormBox b = layoutForm(kind, body, picture);
    fit.check(lang, place, HudFont::Large, b.w - 40, title);
    fit.check(lang, place, HudFont::Small, b.w - 50, body);
    // The OK button stands on the panel's bottom edge.
    const int bottom = formRuns(title, body).back().box.bottom();
    if (bottom > b.h - 18)
        fit.faults << QStringLiteral("%1, %2: \"%3\" runs %4 px down a panel %5 px high")
                          .arg(lang, place, title).arg(bottom).arg(b.h);
}

// Message texts and how the pack's levels show them.
struct Message {
    int id;
    QString title, body;
};

std::vector<Message> messages(const QString& lang)
{
    std::vector<Message> out;
    const QString dir = gameDir() + QStringLiteral("/text/") + lang + QStringLiteral("/");
    for (int id = 0; id <= 1000; ++id) {
        if (!QFile::exists(dir + QStringLiteral("txt_%1.txt").arg(id)))
            continue;
        out.push_back({id, mf::test::readTextFile(dir + QStringLiteral("txt_%1_h.txt").arg(id)), mf::test::readTextFile(dir + QStringLiteral("txt_%1.txt").arg(id))});
    }
    return out;
}

struct Shown {
    QMap<int, FormKind> kind;
    QMap<int, QString> picture;
};

Shown howShown()
{
    Shown s;
    QString all;
    for (const QFileInfo& fi : QDir(QStringLiteral(MF_SOURCE_DIR "/content/levels")).entryInfoList({QStringLiteral("*.lvl")}))
        all += mf::test::readTextFile(fi.filePath());
    auto scan = [&](const char* re, FormKind k) {
        auto it = QRegularExpression(QLatin1String(re)).globalMatch(all);
        while (it.hasNext()) {
            const auto m = it.next();
            s.kind[m.captured(1).toInt()] = k;
            if (k == FormKind::Picture)
                s.picture[m.captured(1).toInt()] = m.captured(2);
        }
    };
    scan(R"(ShowScroll\s+(\d+))", FormKind::Scroll);
    scan(R"(event=10,(\d+))", FormKind::Scroll);
    scan(R"((?:^|\n)\s*10\s*,\s*(\d+)\s*,)", FormKind::Scroll);
    scan(R"(ShowImg\s+(\d+)\s*,\s*(\w+))", FormKind::Picture);
    scan(R"(ShowChoice\s+(\d+))", FormKind::Choice);
    return s;
}

// WCAG relative luminance and contrast.
double luminance(QRgb c)
{
    auto ch = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * ch(qRed(c)) + 0.7152 * ch(qGreen(c)) + 0.0722 * ch(qBlue(c));
}
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

QImage formPicture(const QString& material)
{
    return scene::decodeImageFile(gameDir() + QStringLiteral("/textures/lq/") + material + QStringLiteral(".tga"));
}

// Under every run of text the picture, stretched over the panel, is opaque,
// and the text's colour stands out from it by 4.5 to 1 on all but the odd
// pixel (one in a hundred), so no rod, frame or shadow runs under a line. A
// picture made to let the view show through (behind == 0 demands it opaque)
// is taken over the brightest view it can have, grey level `behind`.
void checkPicture(QStringList& faults, const QString& what, const FormBox& b, const std::vector<TextRun>& runs,
                  int behind = 0)
{
    const bool opaque = behind == 0;
    const QImage pic = formPicture(b.picture);
    ASSERT_FALSE(pic.isNull()) << b.picture.toStdString();
    const double sx = double(pic.width()) / b.w, sy = double(pic.height()) / b.h;
    const double text = b.darkText ? 0.0 : 1.0;
    for (const TextRun& r : runs) {
        if (r.box.width() <= 0)
            continue;
        std::vector<double> ratios;
        int seeThrough = 0;
        for (int y = r.box.top(); y <= r.box.bottom(); ++y)
            for (int x = r.box.left(); x <= r.box.right(); ++x) {
                QRgb c = pic.pixel(std::min(pic.width() - 1, int(x * sx)), std::min(pic.height() - 1, int(y * sy)));
                seeThrough += qAlpha(c) < 250;
                if (!opaque) {
                    auto over = [a = qAlpha(c), behind](int v) { return (v * a + behind * (255 - a)) / 255; };
                    c = qRgb(over(qRed(c)), over(qGreen(c)), over(qBlue(c)));
                }
                ratios.push_back(contrast(luminance(c), text));
            }
        std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 100, ratios.end());
        const double ratio = ratios[ratios.size() / 100];
        if (opaque && seeThrough > 0)
            faults << QStringLiteral("%1: %2 of %3 pixels under the text are see-through on %4")
                          .arg(what).arg(seeThrough).arg(ratios.size()).arg(b.picture);
        if (ratio < 4.5)
            faults << QStringLiteral("%1: contrast %2 on %3 at (%4, %5)")
                          .arg(what).arg(ratio, 0, 'f', 2).arg(b.picture).arg(r.box.x()).arg(r.box.y());
    }
}

// ------------------------------------------------------------------- places

class PackLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFile::exists(gameDir() + QStringLiteral("/text/en/strings.txt")))
            GTEST_SKIP() << "the content pack is not built";
    }
};

TEST_F(PackLook, EveryTextFitsThePlaceThatShowsIt)
{
    Fit fit;
    for (const QString& lang : kLangs) {
        const Texts t = loadTexts(lang);
        const StringTable& s = t.s;
        auto check = [&](const char* place, HudFont f, int room, const QString& text) { fit.check(lang, place, f, room, text); };

        // Game buttons: the caption starts a twentieth in and keeps a twentieth clear.
        const struct {
            std::vector<QString> captions;
            int w;
        } buttons[] = {
            {{s[0]}, 90},
            {{s[5], s[6]}, 60},
            {{s[8], s[62], s[206], s[127] + QStringLiteral(" (100%)"), s[117], s[176]}, 120},
            {{s[174] + QStringLiteral(" (10)"), s[191], s[209]}, 135},
            {{s[2]}, 250},
            {{s[3], s[4], s[108], s[338]}, 200},
            {{s[90], s[1]}, 140},
            {{s[145]}, 25},
        };
        for (const auto& b : buttons)
            for (const QString& c : b.captions)
                check("button", HudFont::Small, int(b.w * 0.9), c);

        // The character sheet (left edge 25, right edge 535): attribute lines end
        // before the "+" buttons at x 287, the point and experience lines before
        // the list buttons at x 380, the name line before the OK button at x 440.
        for (int n = 36; n <= 43; ++n)
            check("sheet line", HudFont::Large, 287 - 55 - 4, s[n] + QStringLiteral(": 99 +99"));
        for (int sp = 91; sp <= 94; ++sp)
            check("sheet name", HudFont::Large, 440 - 45 - 4, QStringLiteral("Character (") + s[sp] + QLatin1Char(' ') + s[95] + QStringLiteral(" 10)"));
        check("sheet points", HudFont::Large, 380 - 55 - 4, s[44] + QStringLiteral(": 10"));
        check("sheet experience", HudFont::Large, 380 - 55 - 4, s[45] + QStringLiteral(": 16000/16000"));
        check("sheet effects", HudFont::Large, 535 - 55 - 10, s[236]);
        for (int k : {53, 54, 55, 56, 57, 58, 59, 60, 170, 184, 61, 146, 195, 244, 246, 252, 253, 254, 255, 260, 281, 332})
            check("sheet effects", HudFont::Large, 535 - 55 - 10, QStringLiteral(" - ") + s[k]);
        // The enemy view: the spell book's title stands at x 385, left of the
        // monster's picture, which begins at x 530.
        check("enemy view", HudFont::Large, 530 - 385 - 4, s[169]);

        // The perk panel (x 555, 469 wide): labels up to the value column at +200.
        for (int n : {36, 37, 38, 39, 40, 41, 42, 43, 194, 179, 182, 177})
            check("perk label", HudFont::Small, 180 - 6, s[n] + QStringLiteral(": "));
        check("perk value", HudFont::Small, 469 - 200 - 15, s[172] + QLatin1Char('/') + s[173]);
        for (int n = 0; n < t.cpe.size(); ++n)
            check("perk value", HudFont::Small, 469 - 200 - 15, t.cpe[n]);
        for (int sp = 91; sp <= 94; ++sp)
            check("perk value", HudFont::Small, 469 - 200 - 15, s[sp]);

        // Exploration and battle lines.
        check("hit points line", HudFont::Small, 230 - 5 - 5, s[48] + QStringLiteral(": 999 ") + s[49] + QStringLiteral(": 999"));
        for (int n : {48, 49})
            check("battle hit points", HudFont::Small, 192 - 32 - 8, s[n] + QStringLiteral(":999/999"));

        // The battle: the monster's line over its picture, 398 wide at 1024 x 768,
        // with the hit points a danger factor of 1 doubles.
        for (int m = 0; QFile::exists(gameDir() + QStringLiteral("/monsters/%1.mon").arg(m)); ++m) {
            const character c = LoadChar(gameDir() + QStringLiteral("/monsters/%1.mon").arg(m));
            const QString ov = gameDir() + QStringLiteral("/text/") + lang + QStringLiteral("/overrides/monsters/%1.txt").arg(m);
            const QString name = QFile::exists(ov) ? mf::test::readTextFile(ov).split(QRegularExpression(QStringLiteral("[\r\n]"))).value(0) : c.name;
            const QString hp = QString::number(2 * 5 * c.endurance);
            check("monster name", HudFont::Large, 398,
                  name + QStringLiteral(" - ") + s[91 + c.spec] + QStringLiteral(" (") + s[48] + QStringLiteral(": ") + hp +
                      QLatin1Char('/') + hp + QLatin1Char(')'));
        }

        // The item and spell lists: the title over the grid, up to the close
        // button; the description panel's text from x 784 to the screen edge.
        check("list title", HudFont::Large, 686 - 180 - 4, s[191] + QStringLiteral(" (") + s[192] + QStringLiteral(" 10/10)"));
        const int desc = W - 784 - 8;
        auto d = [&](const QString& text) { check("description", HudFont::Small, desc, text); };
        for (int n : {205, 203, 204, 7})
            d(s[200] + QStringLiteral(": ") + s[n]);
        d(s[201]);
        d(s[312] + QStringLiteral(": 99"));
        for (int n = 36; n <= 43; ++n)
            d(s[n] + QStringLiteral(": 10"));
        d(s[202] + QStringLiteral(": ") + t.longestCard);
        for (int n : {334, 335, 336, 337, 212, 220})
            d(s[n]);
        for (int n : {40, 41, 42, 43})
            d(s[210] + QStringLiteral(": ") + s[n]);
        d(s[213] + QStringLiteral(": 10 - 15"));
        d(s[216] + QStringLiteral(": 20%"));
        d(s[218] + QStringLiteral(": 15 ") + s[214]);
        d(s[219] + QStringLiteral(": 10 ") + s[215]);
        for (int k : {53, 54, 55, 56, 57, 58, 59, 60, 170, 184, 61, 146, 195, 244, 246, 252, 253, 254, 255, 260, 281, 332})
            d(s[211] + QStringLiteral(": ") + s[k] + QStringLiteral(" (10 ") + s[217] + QLatin1Char(')'));
        for (int k : {221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 245, 247, 256, 257, 258, 259, 261, 282, 333})
            d(s[k]);
        for (int n : {268, 269})
            d(s[270] + QStringLiteral(":  ") + s[n]);
        d(s[271] + QLatin1Char('.'));
        d(s[311] + QStringLiteral(": ") + t.longestItem);
        for (int sp = 91; sp <= 94; ++sp)
            d(s[234] + QStringLiteral(": ") + s[sp] + QStringLiteral(" (+100%)"));
        d(s[215] + QStringLiteral(": 10"));
        d(s[214] + QStringLiteral(": 10"));

        // Notices of the string table, as title and body.
        const QString item = t.longestItem;
        std::vector<std::pair<QString, QString>> notices = {
            {s[9], s[10]},   {s[19], s[20]},  {s[19], s[23]},  {s[21], s[22]},  {s[21], s[24]},  {s[75], s[76]},
            {s[75], s[77]},  {s[128], s[129]}, {s[183], s[175]}, {s[283], s[284]}, {s[305], s[306]}, {s[320], s[321]},
            {s[318], s[319]}, {s[89], QString()}, {s[303], item}, {s[304], item}, {s[315], s[316] + QStringLiteral(": ") + item},
            {s[313], s[313] + QStringLiteral(": ") + item + QStringLiteral(". ") + s[314] + QStringLiteral(": 99")},
            {s[248], s[250] + QStringLiteral(": 99. ") + s[251] + QStringLiteral(": 99")},
            {s[46], QStringLiteral("Character") + s[47] + QStringLiteral("10")},
            {s[106], s[104] + QStringLiteral(": 99999")}, {s[107], s[104] + QStringLiteral(": 99999")},
            {s[25], s[33]},
        };
        for (int n = 11; n <= 17; n += 2)
            notices.emplace_back(s[n], s[n + 1]);
        for (int n = 26; n <= 32; ++n)
            notices.emplace_back(s[25], s[n]);
        for (int n = 80; n <= 88; ++n)
            notices.emplace_back(s[79], s[n]);
        for (int n = 322; n <= 331; ++n)
            notices.emplace_back(s[79], s[n]);
        for (int n : {97, 99, 100, 101, 102})
            notices.emplace_back(s[98], s[n]);
        for (int n = 40; n <= 43; ++n)
            notices.emplace_back(s[105] + QStringLiteral(": ") + s[n],
                                 s[104] + QStringLiteral(": 999\n\r") + s[n] + QStringLiteral(": 99"));
        for (const auto& [title, body] : notices)
            checkForm(fit, lang, "notice", FormKind::Notice, title, body);

        // Message texts in the form each level shows them in, and choice captions.
        const Shown shown = howShown();
        for (const Message& m : messages(lang)) {
            const FormKind k = shown.kind.value(m.id, FormKind::Notice);
            checkForm(fit, lang, k == FormKind::Scroll ? "scroll" : k == FormKind::Picture ? "picture" : "message", k,
                      m.title, m.body, shown.picture.value(m.id));
        }
        const QString dir = gameDir() + QStringLiteral("/text/") + lang;
        for (const QFileInfo& fi : QDir(dir).entryInfoList({QStringLiteral("ch_*.txt")}, QDir::Files))
            check("choice button", HudFont::Small, int(600 * 0.9), mf::test::readTextFile(fi.filePath()).trimmed());
    }
    EXPECT_TRUE(fit.faults.isEmpty()) << fit.faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PackLook, FormPicturesAreOpaqueAndReadableUnderTheirText)
{
    QStringList faults;
    const Shown shown = howShown();
    for (const QString& lang : kLangs) {
        for (const Message& m : messages(lang)) {
            const FormKind k = shown.kind.value(m.id, FormKind::Notice);
            const FormBox b = layoutForm(k, m.body, shown.picture.value(m.id));
            // The plain panel is made see-through, over the darkening that
            // lets at most 105 of 255 of a white view through.
            checkPicture(faults, QStringLiteral("%1 txt_%2").arg(lang).arg(m.id), b, formRuns(m.title, m.body),
                         b.picture == QLatin1String("ui_bg") ? 105 : 0);
        }
    }
    // The hit-point line on the bottom-left corner ornament, at (5, H - 20).
    for (const QString& lang : kLangs) {
        const Texts t = loadTexts(lang);
        const QString line = t.s[48] + QStringLiteral(": 999 ") + t.s[49] + QStringLiteral(": 999");
        FormBox corner;
        corner.w = 230;
        corner.h = 250;
        corner.picture = QStringLiteral("corner_bl");
        const QRect box(5, corner.h - 20, widthOf(HudFont::Small, line), lineHeight(HudFont::Small));
        checkPicture(faults, lang + QStringLiteral(" hit-point line"), corner, {{box, HudFont::Small}}, 255);
        // Only the dark plate stands there: no gilding, no gem.
        const QImage pic = formPicture(corner.picture);
        int ornament = 0;
        for (int y = box.top(); y <= std::min(box.bottom(), pic.height() - 1); ++y)
            for (int x = box.left(); x <= std::min(box.right(), pic.width() - 1); ++x) {
                const QRgb c = pic.pixel(x, y);
                ornament += qAlpha(c) > 60 && std::max({qRed(c), qGreen(c), qBlue(c)}) > 80;
            }
        if (ornament > 0)
            faults << QStringLiteral("%1 hit-point line: %2 pixels of ornament under it").arg(lang).arg(ornament);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// ------------------------------------------------------- in the lamp's light

// A picture as the start map's lamp shows it one cell away: the material's
// ambient 0.2 under a scene ambient of 0.5, plus its diffuse 0.8 under the
// lamp's warm colour (255, 228, 190) at attenuation 0.5 + 0.01 d + 0.01 d^2.
QImage lampLit(const QImage& pic)
{
    const double d = 20, att = 1 / (0.5 + 0.01 * d + 0.01 * d * d);
    const double lamp[3] = {1.0, 228 / 255.0, 190 / 255.0};
    double f[3];
    for (int c = 0; c < 3; ++c)
        f[c] = std::min(1.0, 0.2 * 0.5 + 0.8 * att * lamp[c]);
    QImage out = pic.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qRgba(int(qRed(line[x]) * f[0]), int(qGreen(line[x]) * f[1]), int(qBlue(line[x]) * f[2]), qAlpha(line[x]));
    }
    return out;
}

// CIE L*a*b* of an sRGB colour.
std::array<double, 3> lab(QRgb c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double r = lin(qRed(c)), g = lin(qGreen(c)), b = lin(qBlue(c));
    const double xyz[3] = {(0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, 0.2126 * r + 0.7152 * g + 0.0722 * b,
                           (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883};
    double f[3];
    for (int i = 0; i < 3; ++i)
        f[i] = xyz[i] > 0.008856 ? std::cbrt(xyz[i]) : 7.787 * xyz[i] + 16.0 / 116;
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

// The share of the pictures' drawn area over which the two, lit by the lamp,
// differ by a colour difference a player sees at a glance; or, for an
// emblem, over which one is drawn and the other is not.
double shareThatDiffers(const QString& a, const QString& b, bool outlineOnly)
{
    const QImage pa = lampLit(formPicture(a)), pb = lampLit(formPicture(b)).scaled(pa.size());
    int drawn = 0, differ = 0;
    for (int y = 0; y < pa.height(); ++y)
        for (int x = 0; x < pa.width(); ++x) {
            const QRgb ca = pa.pixel(x, y), cb = pb.pixel(x, y);
            if (qAlpha(ca) < 128 && qAlpha(cb) < 128)
                continue;
            ++drawn;
            if (std::abs(qAlpha(ca) - qAlpha(cb)) >= 128) {
                ++differ;
                continue;
            }
            if (outlineOnly)
                continue;
            const auto la = lab(ca), lb = lab(cb);
            differ += std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]) >= 10;
        }
    return drawn ? double(differ) / drawn : 0;
}

TEST_F(PackLook, PicturesOfDifferentThingsDifferInTheLampsLight)
{
    struct Row {
        QString a, b;
        double least; // share of the drawn area
        bool outlineOnly = false;
    };
    std::vector<Row> rows;
    for (int set = 0; set < 4; ++set) {
        auto env = [set](int v) { return QStringLiteral("%1/tex_%2").arg(set).arg(v); };
        // Doors with no lock, a silver lock and a gold lock; chests the same.
        for (auto [a, b] : {std::pair{3, 5}, std::pair{3, 6}, std::pair{5, 6}, std::pair{4, 7}, std::pair{4, 8}, std::pair{7, 8}})
            rows.push_back({env(a), env(b), 0.05});
    }
    // The three species altars, and the altar of silence.
    for (auto [a, b] : {std::pair{"spr_ang_alt", "spr_dem_alt"}, std::pair{"spr_ang_alt", "spr_und_alt"},
                        std::pair{"spr_dem_alt", "spr_und_alt"}, std::pair{"spr_dem_alt", "spr_altarsilence"}})
        rows.push_back({QLatin1String(a), QLatin1String(b), 0.1});
    // The mire against the floor round it.
    rows.push_back({QStringLiteral("floor_mire"), QStringLiteral("0/tex_1"), 0.3});
    // The crank is no key: its outline differs from the interface's key emblem.
    rows.push_back({QStringLiteral("items/1"), QStringLiteral("keys_silver"), 0.3, true});
    QStringList faults;
    for (const Row& r : rows) {
        const double share = shareThatDiffers(r.a, r.b, r.outlineOnly);
        if (share < r.least)
            faults << QStringLiteral("%1 and %2 differ over %3 of their area, less than %4").arg(r.a, r.b).arg(share, 0, 'f', 3).arg(r.least);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The angels' altar shines: in the lamp's light most of it is as light as the
// lamp shows any picture (white comes to about L* 29 there), where the demons'
// and the undead's altars are mostly dark, so it is told from them at a glance.
TEST_F(PackLook, TheAngelsAltarShinesInTheLampsLight)
{
    auto lightShare = [](const QString& material) {
        const QImage lit = lampLit(formPicture(material));
        int drawn = 0, light = 0;
        for (int y = 0; y < lit.height(); ++y)
            for (int x = 0; x < lit.width(); ++x) {
                const QRgb c = lit.pixel(x, y);
                if (qAlpha(c) < 128)
                    continue;
                ++drawn;
                light += lab(c)[0] >= 20;
            }
        return drawn ? double(light) / drawn : 0;
    };
    const double angels = lightShare(QStringLiteral("spr_ang_alt"));
    EXPECT_GE(angels, 0.7);
    for (const char* other : {"spr_dem_alt", "spr_und_alt"})
        EXPECT_GE(angels, 2 * lightShare(QLatin1String(other))) << other;
}

} // namespace

